#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiParticleSystem.h"
#include "framework/ui/views/Popup.h"
#include "player/model/WeeklyChallengeData.h"

namespace Assets::Scripts {

class WeeklyChallengeController;
class PowerUpController;

// Where a filled weekly objective is claimed: its reward sparkles under a pulsing "tap to claim";
// Next claims it (once), the reward flies up and fades, the next objective's reward pops in for a
// moment and the page closes. After the week's last objective, or for a reward without a widget, the
// page closes a little after the claim.
class WeeklyChallengeRewardPage : public Page {
public:
    static constexpr double kOpenStart = 0.1;
    static constexpr double kLabelFadeIn = 0.25;
    static constexpr double kLabelPunch = 0.65;
    static constexpr double kClaimDuration = 0.35;
    static constexpr float kClaimRise = 55.0f;
    static constexpr double kNewRewardParticlesAt = 0.25;
    static constexpr double kNewRewardScaleAt = 0.55;
    static constexpr double kNewRewardScale = 0.25;
    static constexpr double kNewRewardHold = 1.75;
    static constexpr double kCloseDelay = 1.2;

    engine::Handle<engine::Label> _tapToClaimText;
    engine::Handle<engine::Button> _nextButton;
    engine::Handle<engine::GameObject> _rewardParent;
    engine::Handle<engine::CanvasGroup> _rewardParentCanvasGroup;
    // Sparkles around the reward while it waits; bursts as it shows, as it is claimed and as the next
    // objective's reward pops in.
    engine::Handle<engine::UiParticleSystem> _rewardSparklesParticle, _showCurrentRewardParticle,
        _claimParticle, _showNewRewardParticle;

    void ArrangePage(const std::shared_ptr<PageArgs>& pageArgs) override;
    void OnNextButtonClicked();
    // Each kills its sequence where it stands and forgets it.
    void StopPageOpenSequence();
    void StopClaimSequence();
    void StopShowNewRewardSequence();

    engine::GameObject* RewardUI() const { return _rewardUI.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ArrangeAppropriateUI();
    void SpawnRewardUI(const VornGames::Common::Scripts::WeeklyChallengeReward& reward);
    void DespawnRewardUI();
    void StartPageOpenSequence();
    void StartClaimSequence(std::function<void()> onComplete);
    void StartShowNewRewardSequence(std::function<void()> onComplete);
    void AfterClaim();
    void CloseAfterDelay();
    void Close();
    engine::RectTransform* RewardRect() const;

    engine::Handle<WeeklyChallengeController> _weeklyChallengeController;
    engine::Handle<PowerUpController> _powerUpController;
    std::optional<WeeklyChallengeObjective> _currentWeeklyChallengeObjective;
    std::optional<WeeklyChallengeObjective> _nextWeeklyChallengeObjective;
    std::function<void(const WeeklyChallengeObjective&)> _onClaim;
    Action _onClose;
    engine::Handle<engine::GameObject> _rewardUI;
    engine::Sequence _pageOpenSequence;
    engine::Sequence _claimSequence;
    engine::Sequence _showNewRewardSequence;
    bool _isClaimed = false;
    bool _isClosing = false;
    // Set while the page goes: sequences finished then jump to their ends without calling back in.
    bool _isDestroyed = false;
};

engine::Template WeeklyChallengeRewardPageTemplate();

} // namespace Assets::Scripts
