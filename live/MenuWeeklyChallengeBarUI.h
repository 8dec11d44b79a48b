#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParticleSystem.h"

namespace Assets::Scripts {

class AudioController;
class PopupController;
class PowerUpController;
class WeeklyChallengeController;

// The bar's fill of a collected amount: never below empty, empty without a requirement.
float WeeklyChallengeBarFill(int collectAmount, int requiredCollectAmount);

// The weekly challenge's bar in the menu. Locked, it says at which score the challenge opens; unlocked,
// it shows the theme's icon, the current objective's progress and reward and the countdown to the
// week's end (or that the game is offline). A tap opens the info popup (locked) or the ladder (online).
// It keeps itself up to date, and offers the menu the animation steps of the collect-and-claim cycle
// after a game; each returns its sequence so that the menu can wait on it.
class MenuWeeklyChallengeBarUI : public engine::Component {
public:
    using Callback = std::function<void()>;

    engine::Handle<engine::GameObject> _lockedState;
    engine::Handle<engine::GameObject> _unlockedState;
    engine::Handle<engine::Label> _lockedStateDescriptionText;
    engine::Handle<engine::Image> _lockedStatePowerUp1Image;
    engine::Handle<engine::Image> _lockedStatePowerUp2Image;
    engine::Handle<engine::Image> _objectiveImage;
    engine::Handle<engine::RectTransform> _objectiveParent;
    engine::Handle<engine::Image> _fillImage;
    engine::Handle<engine::Label> _progressText;
    engine::Handle<engine::GameObject> _timer;
    engine::Handle<engine::Label> _timerText;
    engine::Handle<engine::GameObject> _offlineWarning;
    engine::Handle<engine::Button> _barButton;
    engine::Handle<engine::GameObject> _rewardSlot;
    // Goes off on the objective icon as the flying item lands in it.
    engine::Handle<engine::UiParticleSystem> _collectParticle;

    // The menu's Play button and page (the flights' anchors) and where flying items are drawn.
    void SetFlightAnchors(engine::RectTransform* playButton, engine::RectTransform* menuPage,
                          engine::GameObject* flyingItemContainer);

    void ArrangeAppropriateUI();

    // The menu's collect-and-claim cycle.
    void SetProgressBarText(int collectAmount, int requiredCollectAmount);
    void SetProgressBarFillAmount(int collectAmount, int requiredCollectAmount);
    // The objective item, showing "+amount", rises from Play and flies into the bar (1.3 s).
    engine::Sequence StartCollectObjectiveItemSequence(int collectAmount, Callback onComplete = {});
    // The bar fills and counts from start to end (0.8 s).
    engine::Sequence StartFillProgressBarSequence(int startCollectAmount, int endCollectAmount,
                                                  int requiredCollectAmount, Callback onComplete = {});
    // The reward widget flies to the claim page (0.65 s); none without a widget.
    engine::Sequence StartMoveRewardToClaimPageSequence(Callback onComplete = {});
    void DespawnRewardUI();
    // The current objective's reward into the slot.
    void UpdateRewardUI();
    // The slot's widget flies in from the claim page (0.65 s); none without a widget.
    engine::Sequence StartMoveNewRewardToBarSequence(Callback onComplete = {});

    void OnBarButtonClicked();
    engine::GameObject* RewardUI() const { return _rewardUI.Get(); }
    engine::GameObject* FlyingItem() const { return _flyingItem.Get(); }
    bool IsCountdownRunning() const { return _countdown.IsRunning(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateUnlockedState();
    void UpdateLockedState();
    void UpdateProgressBar();
    void StartWeeklyChallengeCountdownCoroutine();
    void StopWeeklyChallengeCountdownCoroutine();
    void StartPunchObjectiveImageSequence();
    engine::Vector3 ContainerPoint(engine::RectTransform* anchor, engine::Vector2 offset) const;

    engine::Handle<AudioController> _audioController;
    engine::Handle<PopupController> _popupController;
    engine::Handle<PowerUpController> _powerUpController;
    engine::Handle<WeeklyChallengeController> _weeklyChallengeController;
    engine::Handle<engine::RectTransform> _playButton;
    engine::Handle<engine::RectTransform> _menuPage;
    engine::Handle<engine::GameObject> _flyingItemContainer;
    engine::Handle<engine::GameObject> _rewardUI;
    engine::Handle<engine::GameObject> _flyingItem;
    engine::RoutineHandle _countdown;
    engine::Sequence _collectItemSequence;
    engine::Sequence _punchSequence;
    engine::Sequence _fillSequence;
    engine::Sequence _moveRewardToClaimPageSequence;
    engine::Sequence _moveNewRewardToBarSequence;
    engine::Subscription _weeklyChallengeFinish;
    engine::Subscription _onlineStatusUpdated;
};

// The bar, filling `parent` (about 900 by 170 canvas units).
MenuWeeklyChallengeBarUI& BuildMenuWeeklyChallengeBarUI(engine::GameObject& parent);

} // namespace Assets::Scripts
