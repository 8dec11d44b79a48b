#pragma once

#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "gameplay_popups/RevivePopup.h"
#include "gameplay_popups/RewardPopups.h"

namespace Assets::Scripts {
class DailyReviveWithAdController;
}

namespace Assets::VornGames::Game::Scripts {

// What opens a revive popup that pays with a video and with gold side by side.
class RevivePopupLevelReviveWithAdArgs : public BaseRevivePopupArgs {
public:
    RevivePopupLevelReviveWithAdArgs() = default;
    RevivePopupLevelReviveWithAdArgs(bool isInAreYouSureState,
                                     bool isInWeeklyChallengeProgressAreYouSureState,
                                     bool isInStageProgressAreYouSureState,
                                     bool isStageRewardProgressABActive, int reviveTier,
                                     int collectedWeeklyChallengeObjectiveAmount, int stageRewardProgressTier,
                                     ScoreRewardProgressReward loseScoreRewardProgressReward,
                                     engine::Handle<::Assets::Scripts::BaseGoldBarUI> goldBarUI,
                                     Action onReviveWithAd, Action onReviveWithGold, Action onShowStorePage,
                                     Action onPopupOpen, Action onPopupClose)
        : BaseRevivePopupArgs(isInAreYouSureState, isInWeeklyChallengeProgressAreYouSureState,
                              isInStageProgressAreYouSureState, isStageRewardProgressABActive, reviveTier,
                              collectedWeeklyChallengeObjectiveAmount, stageRewardProgressTier,
                              std::move(loseScoreRewardProgressReward), goldBarUI, std::move(onShowStorePage),
                              std::move(onPopupOpen), std::move(onPopupClose)),
          OnReviveWithAd(std::move(onReviveWithAd)), OnReviveWithGold(std::move(onReviveWithGold)) {}

    Action OnReviveWithAd;
    Action OnReviveWithGold;
};

// The same record for the popup that also counts today's video revives.
class RevivePopupDailyReviveWithAdABArgs : public RevivePopupLevelReviveWithAdArgs {
public:
    using RevivePopupLevelReviveWithAdArgs::RevivePopupLevelReviveWithAdArgs;
};

// A revive offer with two buttons at every tier: one for a rewarded video, one for the tier's gold price.
// It sells no end-game offer. No flow of this game opens it; once open, it comes back after the shop.
class RevivePopupLevelReviveWithAd : public BaseRevivePopup {
public:
    RewardedAdButton _reviveWithAdButton;
    engine::Handle<engine::Button> _reviveWithGoldButton;
    engine::Handle<engine::Label> _reviveGoldPriceText;

    void ArrangePopup(const std::shared_ptr<::Assets::Scripts::PopupArgs>& popupArgs) override;
    void OnReviveWithAdButtonClicked();
    void OnReviveWithGoldButtonClicked();

protected:
    void ArrangeReviveButtons() override;
    RewardedAdButton& AdButton() override { return _reviveWithAdButton; }
    void OnRevivedWithAd() override { FinishRevive(_onReviveWithAd); }
    std::function<void()> ReopenAction() const override;
    // The record this popup would be opened with now.
    std::shared_ptr<RevivePopupLevelReviveWithAdArgs> CurrentArgs() const;

    Action _onReviveWithAd, _onReviveWithGold;
};

// The two-button revive offer with a badge for the video revives left today; the badge shows only
// above one, so with one video revive a day it stays hidden. The count changes nothing else.
class RevivePopupDailyReviveWithAdAB : public RevivePopupLevelReviveWithAd {
public:
    engine::Handle<engine::GameObject> _reviveWithAdRemainingUsageCountBadge;
    engine::Handle<engine::Label> _reviveWithAdRemainingUsageCountText;

    void SetReviveWithAdRemainingUsageCountText(const std::string& text);

protected:
    void Awake() override;
    void ArrangeReviveButtons() override;
    std::function<void()> ReopenAction() const override;

private:
    engine::Handle<::Assets::Scripts::DailyReviveWithAdController> _dailyReviveWithAdController;
};

// The checkpoint reward popup whose video multiplier is picked by a marker sweeping across a scale:
// 2.0 in the middle, down to 1.4 at the ends. A claim worth less than one extra gold pays without a
// video; a video that fails starts the sweep again. It shows and pays gold only.
class ScoreRewardPopupGamificationAB : public GoldRewardPopup {
public:
    static constexpr engine::Vector2 kIndicatorStart{380, -32};
    static constexpr float kSweepSeconds = 0.8f;

    engine::Handle<engine::Label> _rewardAmountText, _multiplyAmountText;
    engine::Handle<engine::Button> _closeButton, _continueButton;
    RewardedAdButton _multiplyGoldWithAd;
    engine::Handle<engine::RectTransform> _gamificationIndicator;

    void ArrangePopup(const std::shared_ptr<::Assets::Scripts::PopupArgs>& popupArgs) override;
    void OnCloseButtonClicked() override { OnContinueButtonClicked(); }
    void OnContinueButtonClicked();
    void OnMultiplyGoldWithAdButtonClicked();
    void OnRewardedClosed(bool isSuccessful);

    void StartGamificationSequence();
    void StopGamificationSequence();
    float GetAppropriateClaimMultiplierFromIndicatorPosition() const;
    void SetButtonInteractableStatus(bool status);

    float MultiplyAmount() const { return _multiplyAmount; }
    bool IsSweeping() const { return _gamificationSequence.IsAlive(); }

protected:
    void OnDestroy() override;

private:
    void PayClaim();
    void SetMultiplyAmountText(float multiplier);

    int _earnedGoldAmountX1 = 0, _earnedGoldAmountX2 = 0, _earnedGoldAmountDiff = 0;
    float _multiplyAmount = 2.0f;
    std::function<void()> _onContinue;
    ClaimWithMultiplier _onClaimX2;
    engine::Sequence _gamificationSequence;
};

// The multiplier a sweeping marker at `x` stands on.
float ClaimMultiplierAt(float x);

// A label of how many rewarded videos are left; nothing feeds it, it always reads "0".
class RewardedVideoLimitUI : public engine::Component {
public:
    engine::Handle<engine::Label> _remainingRewardedVideoLimitText;

    void InitializeUI();
    void OnRewardedVideoRemainingLimitChanged(int delta);

protected:
    void Start() override { InitializeUI(); }
};

// A plain score label: "S: " and the score.
class ScoreBarUI : public engine::Component {
public:
    engine::Handle<engine::Label> _scoreText;

    void UpdateScoreText(int score);
    void ResetUI() { UpdateScoreText(0); }

protected:
    void Start() override { ResetUI(); }
};

engine::Template RevivePopupLevelReviveWithAdTemplate();
engine::Template RevivePopupDailyReviveWithAdABTemplate();
engine::Template ScoreRewardPopupGamificationABTemplate();

} // namespace Assets::VornGames::Game::Scripts
