/*
 * Runs the weekly challenge bar of the menu: it shows either a locked or an unlocked face and
 * plays the animated steps that follow a collected objective or a claimed reward.
 * ArrangeAppropriateUI is the one place that picks the face; it runs at start and again whenever
 * the challenge finishes or its online status changes. The animated steps each build a sequence,
 * keep it in a member so that a second call can end the first, and return it with onComplete
 * attached, which leaves the chaining to the caller. Setters inside the tweens check their handle
 * first, because a sequence can still run when its target is gone. The builder at the end creates
 * the node tree and fills the handles the other methods read.
 */
#include "live/MenuWeeklyChallengeBarUI.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <memory>

#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/tween/TweenManager.h"
#include "framework/audio/AudioController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/time/TimeController.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/PopupController.h"
#include "live/EconomyViewParts.h"
#include "live/WeeklyChallengeArgs.h"
#include "live/WeeklyChallengeController.h"
#include "live/WeeklyChallengeRewardUI.h"
#include "player/PowerUpController.h"

namespace Assets::Scripts {

namespace {

using engine::Vector2;
using engine::Vector3;
using PowerUpTypes = VornGames::Common::Scripts::PowerUpTypes;

// Size of the reward on the claim page, relative to its size in the bar: a widget 130 wide shows
// about 234.6 wide. One move ends at this scale and the other starts from it, so both must keep
// using the same value or the reward jumps in size.
constexpr float kClaimPageRewardScale = 1.804606f;

// A tween of one axis of a transform's local position.
engine::Tween MoveAxis(engine::TweenManager& tweens, engine::Handle<engine::GameObject> item, int axis,
                       float to, double duration, engine::Ease ease) {
    // The axes are tweened apart so that x and y can have different easings, which bends the
    // flight path. Axis 0 is x; any other value means y.
    return tweens
        .To<float>(
            [item, axis] {
                // The object may be destroyed while the tween runs, so the getter answers 0 and
                // the setter does nothing once the handle is empty.
                if (!item)
                    return 0.0f;
                const Vector3 p = item->GetTransform().LocalPosition();
                return axis == 0 ? p.x : p.y;
            },
            [item, axis](float v) {
                if (!item)
                    return;
                // The position is read again on each step and just one coordinate is replaced. A
                // position stored at the start would undo what the tween of the other axis has
                // written meanwhile.
                Vector3 p = item->GetTransform().LocalPosition();
                (axis == 0 ? p.x : p.y) = v;
                item->GetTransform().SetLocalPosition(p);
            },
            to, duration)
        .SetEase(ease);
}

// Scales all three axes to the same value. As in MoveAxis, an empty handle is tolerated; the
// getter then reports a scale of one.
engine::Tween ScaleTo(engine::TweenManager& tweens, engine::Handle<engine::GameObject> item, float to,
                      double duration, engine::Ease ease) {
    return tweens
        .To<Vector3>([item] { return item ? item->GetTransform().LocalScale() : Vector3::One(); },
                     [item](Vector3 s) {
                         if (item)
                             item->GetTransform().SetLocalScale(s);
                     },
                     {to, to, to}, duration)
        .SetEase(ease);
}

} // namespace

// Share of the objective reached, used for both the resting bar and the animated one. 3 of 10
// gives 0.3; a negative amount counts as 0, and a requirement of 0 or less gives 0 instead of
// dividing by it. There is no upper limit here: 12 of 10 gives 1.2.
float WeeklyChallengeBarFill(int collectAmount, int requiredCollectAmount) {
    if (requiredCollectAmount <= 0)
        return 0.0f;
    return static_cast<float>(std::max(collectAmount, 0)) / static_cast<float>(requiredCollectAmount);
}

// The controllers are fetched before the first ArrangeAppropriateUI, which reads them. Without a
// registry or a weekly controller the bar shows its locked face and subscribes to nothing.
void MenuWeeklyChallengeBarUI::Start() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _audioController = registry->AudioController;
        _popupController = registry->PopupController;
        _powerUpController = registry->PowerUpController;
        _weeklyChallengeController = registry->WeeklyChallengeController;
    }
    ArrangeAppropriateUI();
    if (WeeklyChallengeController* weekly = _weeklyChallengeController.Get()) {
        // Both callbacks capture the bare this pointer, so the subscriptions are kept in members
        // and OnDestroy resets them.
        _weeklyChallengeFinish =
            weekly->OnWeeklyChallengeFinish.Subscribe([this] { ArrangeAppropriateUI(); });
        _onlineStatusUpdated =
            weekly->OnWeeklyChallengeOnlineStatusUpdated.Subscribe([this](bool) { ArrangeAppropriateUI(); });
    }
}

// Ends what would call back into the bar: the countdown routine and the two subscriptions. The
// animation sequences are not stopped here; their completion callbacks test the bar's life token
// instead.
void MenuWeeklyChallengeBarUI::OnDestroy() {
    StopWeeklyChallengeCountdownCoroutine();
    _weeklyChallengeFinish.Reset();
    _onlineStatusUpdated.Reset();
}

// Gives the bar the places outside its own tree that the flights use. Without a container the
// collect step finishes with no flying item; without a play button the item starts at the
// container's origin; without a menu page the claim move heads for the local origin of the
// reward's parent.
void MenuWeeklyChallengeBarUI::SetFlightAnchors(engine::RectTransform* playButton,
                                                engine::RectTransform* menuPage,
                                                engine::GameObject* flyingItemContainer) {
    _playButton = engine::Handle<engine::RectTransform>(playButton);
    _menuPage = engine::Handle<engine::RectTransform>(menuPage);
    _flyingItemContainer = engine::Handle<engine::GameObject>(flyingItemContainer);
}

// Can be called at any time to bring the whole bar in line with the controller. A missing
// controller counts as locked.
void MenuWeeklyChallengeBarUI::ArrangeAppropriateUI() {
    // The old countdown goes first in every case, so a bar that turns locked keeps none running
    // and an unlocked one starts afresh.
    StopWeeklyChallengeCountdownCoroutine();
    const WeeklyChallengeController* weekly = _weeklyChallengeController.Get();
    const bool unlocked = weekly != nullptr && weekly->IsWeeklyChallengeUnlocked();
    if (_lockedState)
        _lockedState->SetActive(!unlocked);
    if (_unlockedState)
        _unlockedState->SetActive(unlocked);
    if (!unlocked) {
        UpdateLockedState();
        return;
    }
    UpdateUnlockedState();
    // A bar inside a hidden menu gets no countdown from this call. Online status is not tested
    // here: offline, the routine is started as well, while its timer node is hidden.
    if (GetGameObject().ActiveInHierarchy())
        StartWeeklyChallengeCountdownCoroutine();
}

// Fills in the two power-up pictures and the score that unlocks the challenge. A picture with no
// config or an empty sprite name keeps the icon the builder gave it.
void MenuWeeklyChallengeBarUI::UpdateLockedState() {
    if (const PowerUpController* powerUps = _powerUpController.Get()) {
        const std::pair<engine::Image*, PowerUpTypes> images[] = {
            {_lockedStatePowerUp1Image.Get(), PowerUpTypes::Type1},
            {_lockedStatePowerUp2Image.Get(), PowerUpTypes::Type2}};
        for (const auto& [image, type] : images) {
            const auto* config = powerUps->GetAppropriatePowerUpConfigFromType(type);
            if (image != nullptr && config != nullptr && !config->PowerUpSpriteSmall.empty())
                image->SetSprite(engine::SpriteLibrary::Get(config->PowerUpSpriteSmall));
        }
    }
    // The controller's score wins; the class constant stands in when there is no controller, so
    // the text always has a number.
    const int score = _weeklyChallengeController ? _weeklyChallengeController->GetWeeklyChallengeUnlockScore()
                                                 : WeeklyChallengeController::kWeeklyChallengeUnlockScore;
    if (_lockedStateDescriptionText)
        _lockedStateDescriptionText->SetText("UNLOCK AT\nSCORE " + std::to_string(score));
}

// The timer and the offline warning occupy the same rectangle, so exactly one of them is switched
// on. Offline, the button is disabled too, yet the progress is still refreshed.
void MenuWeeklyChallengeBarUI::UpdateUnlockedState() {
    const bool online = _weeklyChallengeController && _weeklyChallengeController->IsWeeklyChallengeOnline();
    if (_timer)
        _timer->SetActive(online);
    if (_offlineWarning)
        _offlineWarning->SetActive(!online);
    if (_barButton)
        _barButton->SetInteractable(online);
    UpdateProgressBar();
}

// Jumps straight to the controller's current icon, amounts and reward, without animation. It also
// replaces the reward widget, so a reward move in progress loses its target.
void MenuWeeklyChallengeBarUI::UpdateProgressBar() {
    const WeeklyChallengeController* weekly = _weeklyChallengeController.Get();
    if (weekly == nullptr)
        return;
    if (engine::Image* icon = _objectiveImage.Get()) {
        const auto sprite = weekly->GetCurrentWeeklyChallengeObjectiveIconWithShadowSprite();
        // With no icon for the objective the image's object is hidden, so that the previous
        // objective's icon does not stay on screen.
        icon->GetGameObject().SetActive(sprite.has_value());
        if (sprite)
            icon->SetSprite(*sprite);
    }
    SetProgressBarText(weekly->GetWeeklyChallengeCurrentObjectiveCollectAmount(),
                       weekly->GetWeeklyChallengeCurrentObjectiveRequiredCollectAmount());
    SetProgressBarFillAmount(weekly->GetWeeklyChallengeCurrentObjectiveCollectAmount(),
                             weekly->GetWeeklyChallengeCurrentObjectiveRequiredCollectAmount());
    UpdateRewardUI();
}

// Negative amounts print as 0, matching the fill, and amounts above the requirement print as they
// are: -1 of 10 reads "0/10", 12 of 10 reads "12/10".
void MenuWeeklyChallengeBarUI::SetProgressBarText(int collectAmount, int requiredCollectAmount) {
    if (_progressText)
        _progressText->SetText(fmt::format("{}/{}", std::max(collectAmount, 0), requiredCollectAmount));
}

void MenuWeeklyChallengeBarUI::SetProgressBarFillAmount(int collectAmount, int requiredCollectAmount) {
    if (_fillImage)
        _fillImage->SetFillAmount(WeeklyChallengeBarFill(collectAmount, requiredCollectAmount));
}

// --- Countdown ------------------------------------------------------------------------------------

void MenuWeeklyChallengeBarUI::StartWeeklyChallengeCountdownCoroutine() {
    // The running check keeps a second call from starting another routine that writes to the same
    // label.
    if (!_countdown.IsRunning())
        _countdown =
            StartRoutine(RunWeeklyChallengeCountdown(GetTime(), _weeklyChallengeController, _timerText));
}

void MenuWeeklyChallengeBarUI::StopWeeklyChallengeCountdownCoroutine() {
    StopRoutine(_countdown);
}

// --- Taps -----------------------------------------------------------------------------------------

void MenuWeeklyChallengeBarUI::OnBarButtonClicked() {
    // Both controllers are needed before anything happens, the click sound included. After that a
    // locked bar opens the info popup, and an unlocked one opens the progress popup if online.
    WeeklyChallengeController* weekly = _weeklyChallengeController.Get();
    PopupController* popups = _popupController.Get();
    if (weekly == nullptr || popups == nullptr)
        return;
    if (AudioController* audio = _audioController.Get())
        audio->PlayButtonClickSound();
    if (!weekly->IsWeeklyChallengeUnlocked()) {
        // The callback may run long after this method has returned, so it holds a handle it can
        // test, not the raw pointer.
        engine::Handle<PopupController> queue(popups);
        popups->ShowWeeklyChallengeInfoPopup(
            std::make_shared<WeeklyChallengeInfoPopupArgs>(Action{}, [queue] {
                if (queue)
                    queue->SetDarkStatus(false);
            }));
        return;
    }
    // Online status is asked again at the tap, since the button's state dates from the last
    // refresh.
    if (weekly->IsWeeklyChallengeOnline())
        popups->ShowWeeklyChallengeProgressPopup(std::make_shared<WeeklyChallengeProgressPopupArgs>());
}

// --- The collect-and-claim steps -------------------------------------------------------------------

Vector3 MenuWeeklyChallengeBarUI::ContainerPoint(engine::RectTransform* anchor, Vector2 offset) const {
    // Turns a point given in the anchor's own space into the container's local space by way of
    // world space, so the two may sit in different branches of the tree. The offset goes through
    // the anchor's transform: with a total scale of 0.5, an offset of 80 is 40 world units. A
    // missing anchor or container gives the zero point.
    engine::GameObject* container = _flyingItemContainer.Get();
    if (anchor == nullptr || container == nullptr)
        return {};
    const Vector3 world = anchor->GetTransform().TransformPoint({offset.x, offset.y, 0.0f});
    return container->GetTransform().InverseTransformPoint(world);
}

engine::Sequence MenuWeeklyChallengeBarUI::StartCollectObjectiveItemSequence(int collectAmount,
                                                                             Callback onComplete) {
    // This must come before the new item is stored: the earlier sequence's kill callback clears
    // _flyingItem, and later it would wipe the new handle.
    _collectItemSequence.Kill(true);
    engine::GameObject* container = _flyingItemContainer.Get();
    const WeeklyChallengeController* weekly = _weeklyChallengeController.Get();
    engine::TweenManager& tweens = GetRuntime().Tweens();
    if (container == nullptr || weekly == nullptr) {
        // Nowhere to fly: the step still ends, so the menu's cycle goes on.
        engine::Sequence empty = tweens.CreateSequence();
        empty.OnComplete(std::move(onComplete));
        return empty;
    }
    auto& collectItem = BuildWeeklyChallengeObjectiveCollectItemUI(*container, {150, 150});
    const auto icon = weekly->GetCurrentWeeklyChallengeObjectiveIconWithShadowSprite();
    // If the controller has no icon for the objective, a star flies in its place.
    collectItem.InitializeUI(icon ? *icon : engine::Sprite::Icon("objective", engine::IconShape::Star),
                             collectAmount);
    // The particle stays off until the sequence's first callback plays it together with the
    // fade-in.
    collectItem.StopCollectParticle();
    engine::GameObject& item = collectItem.GetGameObject();
    _flyingItem = engine::Handle<engine::GameObject>(&item);
    // The path has three points: just above the play button, higher above it, and a spot offset
    // from the objective's anchor. They are computed once, so the flight does not follow an anchor
    // that moves later.
    const Vector3 p0 = ContainerPoint(_playButton.Get(), {0, 80});
    const Vector3 p1 = ContainerPoint(_playButton.Get(), {0, 178});
    const Vector3 p2 = ContainerPoint(_objectiveParent.Get(), {50, -100});
    item.GetTransform().SetLocalPosition(p0);
    item.GetTransform().SetLocalScale({0.9f, 0.9f, 0.9f});

    engine::Handle<engine::GameObject> flying(&item);
    engine::Handle<WeeklyChallengeObjectiveCollectItemUI> collecting(&collectItem);
    _collectItemSequence = tweens.CreateSequence();
    // The flight takes 1.3 s. From 0 the item fades in, rises for 0.4 s and grows from 0.9 to 1 by
    // 0.55 s; it rests until 0.65 s, then flies to the objective for 0.65 s while shrinking to
    // 0.35.
    _collectItemSequence.Insert(0.0, collectItem.DOFade(1.0f, 0.075, engine::Ease::Linear));
    _collectItemSequence.InsertCallback(0.0, [collecting] {
        if (collecting)
            collecting->PlayCollectParticle();
    });
    _collectItemSequence.Insert(0.0, MoveAxis(tweens, flying, 0, p1.x, 0.4, engine::Ease::OutQuart));
    _collectItemSequence.Insert(0.0, MoveAxis(tweens, flying, 1, p1.y, 0.4, engine::Ease::OutQuart));
    _collectItemSequence.Insert(0.0, ScaleTo(tweens, flying, 1.0f, 0.55, engine::Ease::OutBack));
    _collectItemSequence.Insert(0.65, MoveAxis(tweens, flying, 0, p2.x, 0.65, engine::Ease::InQuad));
    // InBack pulls y slightly the wrong way before it heads for the target, while x uses InQuad;
    // the difference curves the path.
    _collectItemSequence.Insert(0.65, MoveAxis(tweens, flying, 1, p2.y, 0.65, engine::Ease::InBack));
    _collectItemSequence.Insert(0.65, ScaleTo(tweens, flying, 0.35f, 0.65, engine::Ease::OutQuad));
    auto life = LifeToken();
    // The item hangs under the container, not under the bar, so it is destroyed here even when the
    // bar is gone. The member is touched only while the bar's life token is valid.
    _collectItemSequence.OnKill([this, life, flying] {
        if (flying)
            engine::Destroy(*flying.Get());
        if (!life.expired())
            _flyingItem = {};
    });
    // On arrival the objective image is punched first, then the caller is told. If the bar has
    // died, neither happens.
    _collectItemSequence.OnComplete([this, life, onComplete = std::move(onComplete)] {
        if (life.expired())
            return;
        StartPunchObjectiveImageSequence();
        if (onComplete)
            onComplete();
    });
    return _collectItemSequence;
}

// The small bump and flash of the objective as the flying item lands. Without an image the old
// particle is still cleared, but nothing new is played.
void MenuWeeklyChallengeBarUI::StartPunchObjectiveImageSequence() {
    // The earlier punch is ended first, so that two of them do not write the image's scale at
    // once.
    _punchSequence.Kill(true);
    EconomyView::StopAndClear(_collectParticle);
    engine::Image* image = _objectiveImage.Get();
    if (image == nullptr)
        return;
    engine::Handle<engine::Image> punched(image);
    engine::TweenManager& tweens = GetRuntime().Tweens();
    _punchSequence = tweens.CreateSequence();
    _punchSequence.InsertCallback(0.0, [particle = _collectParticle] { EconomyView::Replay(particle); });
    _punchSequence.Insert(
        0.0, tweens
                 .Punch<Vector3>(
                     [punched] { return punched ? punched->GetTransform().LocalScale() : Vector3::One(); },
                     [punched](Vector3 s) {
                         if (punched)
                             punched->GetTransform().SetLocalScale(s);
                     },
                     {0.075f, 0.075f, 0.075f}, 0.5, 1, 1.0)
                 .SetEase(engine::Ease::OutSine));
    // Ties the sequence to the bar's life token, as it has no completion callback that could test
    // the token itself.
    _punchSequence.SetLink(LifeToken());
}

engine::Sequence MenuWeeklyChallengeBarUI::StartFillProgressBarSequence(int startCollectAmount,
                                                                        int endCollectAmount,
                                                                        int requiredCollectAmount,
                                                                        Callback onComplete) {
    // Animates the bar and its text from one amount to another. From 2 to 5 of 10, the fill runs
    // from 0.2 to 0.5 and the text from "2/10" to "5/10", both in 0.8 s with the same easing so
    // that they stay in step.
    _fillSequence.Kill(true);
    engine::TweenManager& tweens = GetRuntime().Tweens();
    engine::Handle<engine::Image> fill = _fillImage;
    engine::Handle<engine::Label> text = _progressText;
    // The fill tween reads its starting point from the image, so the image has to be set to the
    // start amount beforehand.
    if (fill)
        fill->SetFillAmount(WeeklyChallengeBarFill(startCollectAmount, requiredCollectAmount));
    // The counter is shared by the getter and setter lambdas, which outlive this method; a local
    // variable would be gone by the time they run.
    auto counter = std::make_shared<int>(startCollectAmount);
    _fillSequence = tweens.CreateSequence();
    _fillSequence.Insert(0.0,
                         tweens
                             .To<float>([fill] { return fill ? fill->FillAmount() : 0.0f; },
                                        [fill](float v) {
                                            if (fill)
                                                fill->SetFillAmount(v);
                                        },
                                        WeeklyChallengeBarFill(endCollectAmount, requiredCollectAmount), 0.8)
                             .SetEase(engine::Ease::InOutQuad));
    _fillSequence.Insert(
        0.0, tweens
                 .To<int>([counter] { return *counter; },
                          [counter, text, requiredCollectAmount](int v) {
                              *counter = v;
                              if (text)
                                  text->SetText(fmt::format("{}/{}", std::max(v, 0), requiredCollectAmount));
                          },
                          endCollectAmount, 0.8)
                 .SetEase(engine::Ease::InOutQuad));
    auto life = LifeToken();
    // The caller's callback is dropped if the bar has died, as it may refer to the menu around it.
    _fillSequence.OnComplete([life, onComplete = std::move(onComplete)] {
        if (!life.expired() && onComplete)
            onComplete();
    });
    return _fillSequence;
}

// Moves the reward from its place in the bar to the claim point on the menu page. With no reward
// widget it returns a default sequence and does not call onComplete, unlike the collect step,
// which still completes when it has nothing to fly.
engine::Sequence MenuWeeklyChallengeBarUI::StartMoveRewardToClaimPageSequence(Callback onComplete) {
    engine::GameObject* widget = _rewardUI.Get();
    if (widget == nullptr)
        return {};
    _moveRewardToClaimPageSequence.Kill(true);
    auto* rect = widget->GetComponent<engine::RectTransform>();
    // Position and scale are reset after the earlier sequence is killed, so each move begins from
    // the same resting pose whatever that sequence wrote last.
    rect->SetAnchoredPosition({0, 0});
    widget->GetTransform().SetLocalScale(Vector3::One());
    Vector3 target{};
    if (_menuPage) {
        // The claim point is 32 units below the page's origin. MoveAxis works in local positions,
        // so the point is converted to the space of the widget's parent; without a parent, local
        // and world are the same. The new reward's move starts from this same point.
        const Vector3 world = _menuPage->GetTransform().TransformPoint({0, -32, 0});
        target = widget->GetTransform().Parent() != nullptr
                     ? widget->GetTransform().Parent()->InverseTransformPoint(world)
                     : world;
    }
    engine::Handle<engine::GameObject> moved(widget);
    engine::TweenManager& tweens = GetRuntime().Tweens();
    _moveRewardToClaimPageSequence = tweens.CreateSequence();
    // The scale reaches the claim size at 0.45 s, ahead of the position at 0.65 s, so the reward
    // is full size before it settles.
    _moveRewardToClaimPageSequence.Insert(
        0.0, ScaleTo(tweens, moved, kClaimPageRewardScale, 0.45, engine::Ease::OutSine));
    _moveRewardToClaimPageSequence.Insert(0.0,
                                          MoveAxis(tweens, moved, 0, target.x, 0.65, engine::Ease::OutQuad));
    _moveRewardToClaimPageSequence.Insert(0.0,
                                          MoveAxis(tweens, moved, 1, target.y, 0.65, engine::Ease::OutBack));
    auto life = LifeToken();
    _moveRewardToClaimPageSequence.OnComplete([life, onComplete = std::move(onComplete)] {
        if (!life.expired() && onComplete)
            onComplete();
    });
    return _moveRewardToClaimPageSequence;
}

// Also fine to call when there is no widget. The handle is cleared at once, so later steps see the
// bar as having no reward.
void MenuWeeklyChallengeBarUI::DespawnRewardUI() {
    if (engine::GameObject* widget = _rewardUI.Get())
        engine::Destroy(*widget);
    _rewardUI = {};
}

// Makes a new widget on each call instead of changing the old one. The old one goes first, so if
// the controller, slot or reward is missing the slot stays empty.
void MenuWeeklyChallengeBarUI::UpdateRewardUI() {
    DespawnRewardUI();
    const WeeklyChallengeController* weekly = _weeklyChallengeController.Get();
    if (weekly == nullptr || !_rewardSlot)
        return;
    if (const auto* reward = weekly->GetWeeklyChallengeCurrentObjectiveReward()) {
        if (engine::GameObject* widget = SpawnWeeklyChallengeRewardUI(*_rewardSlot, *reward, {130, 130},
                                                                      weekly, _powerUpController.Get()))
            _rewardUI = engine::Handle<engine::GameObject>(widget);
    }
}

// The reverse of the claim move: the widget is put on the claim point at claim size, then shrinks
// and returns to the local origin of its parent. It acts on whatever widget _rewardUI holds, so
// the new reward must be spawned beforehand. With none, the result is a default sequence and
// onComplete is not called.
engine::Sequence MenuWeeklyChallengeBarUI::StartMoveNewRewardToBarSequence(Callback onComplete) {
    engine::GameObject* widget = _rewardUI.Get();
    if (widget == nullptr)
        return {};
    _moveNewRewardToBarSequence.Kill(true);
    // Without a menu page the widget starts from where it already stands and only its size is
    // changed beforehand.
    if (_menuPage) {
        const Vector3 world = _menuPage->GetTransform().TransformPoint({0, -32, 0});
        if (engine::Transform* parent = widget->GetTransform().Parent())
            widget->GetTransform().SetLocalPosition(parent->InverseTransformPoint(world));
    }
    widget->GetTransform().SetLocalScale(
        {kClaimPageRewardScale, kClaimPageRewardScale, kClaimPageRewardScale});
    engine::Handle<engine::GameObject> moved(widget);
    engine::TweenManager& tweens = GetRuntime().Tweens();
    _moveNewRewardToBarSequence = tweens.CreateSequence();
    _moveNewRewardToBarSequence.Insert(0.0, ScaleTo(tweens, moved, 1.0f, 0.65, engine::Ease::OutSine));
    _moveNewRewardToBarSequence.Insert(0.0, MoveAxis(tweens, moved, 0, 0.0f, 0.6, engine::Ease::InQuad));
    _moveNewRewardToBarSequence.Insert(0.0, MoveAxis(tweens, moved, 1, 0.0f, 0.6, engine::Ease::InBack));
    // Adds a short rest after the longest tween: 0.65 s plus 0.05 s, so onComplete comes at about
    // 0.7 s.
    _moveNewRewardToBarSequence.AppendInterval(0.05);
    auto life = LifeToken();
    _moveNewRewardToBarSequence.OnComplete([life, onComplete = std::move(onComplete)] {
        if (!life.expired() && onComplete)
            onComplete();
    });
    return _moveNewRewardToBarSequence;
}

// --- Template -------------------------------------------------------------------------------------

MenuWeeklyChallengeBarUI& BuildMenuWeeklyChallengeBarUI(engine::GameObject& parent) {
    // Builds both faces side by side under one root; the bar's Start then decides which is shown.
    // The flight anchors are not set here, so the menu has to pass them through SetFlightAnchors.
    auto& root = Ui::Node(parent, "MenuWeeklyChallengeBarUI", Ui::Place::Fill());
    auto& bar = root.AddComponent<MenuWeeklyChallengeBarUI>();
    Ui::Panel(root, Ui::Place::Fill());
    auto& button = root.AddComponent<engine::Button>();
    // Capturing the bar by reference works because the button sits on the same node as the bar.
    button.OnClick.Add([&bar] { bar.OnBarButtonClicked(); });
    bar._barButton = engine::Handle<engine::Button>(&button);

    auto& locked = Ui::Node(root, "Locked", Ui::Place::Fill());
    bar._lockedState = engine::Handle<engine::GameObject>(&locked);
    bar._lockedStatePowerUp1Image = engine::Handle<engine::Image>(
        &Ui::Icon(locked, {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {40.0f, 0.0f}, {130, 130}},
                  engine::IconShape::Gear, Ui::Hex(0xFFA726)));
    bar._lockedStatePowerUp2Image = engine::Handle<engine::Image>(
        &Ui::Icon(locked, {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {190.0f, 0.0f}, {130, 130}},
                  engine::IconShape::ArrowRight, Ui::Hex(0x4FC3F7)));
    // The text starts empty; UpdateLockedState writes it with the unlock score.
    bar._lockedStateDescriptionText = engine::Handle<engine::Label>(
        &Ui::Text(locked, {{1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {-60.0f, 0.0f}, {520, 170}}, "",
                  Ui::TextStyle::Heading()));
    Ui::Icon(locked, {{1.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-30.0f, -30.0f}, {70, 70}},
             engine::IconShape::Lock, Ui::Palette::TextMuted);

    auto& unlocked = Ui::Node(root, "Unlocked", Ui::Place::Fill());
    bar._unlockedState = engine::Handle<engine::GameObject>(&unlocked);
    auto& objective = Ui::Node(unlocked, "Objective",
                               {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {30.0f, 0.0f}, {170, 170}});
    // This node is the flight's target, while the image inside it is what gets punched and hidden,
    // so hiding the icon leaves the target in place.
    bar._objectiveParent = objective.GetComponent<engine::RectTransform>();
    bar._objectiveImage = engine::Handle<engine::Image>(&SpriteImage(
        objective, Ui::Place::Fill(), engine::Sprite::Icon("objective", engine::IconShape::Star)));
    bar._collectParticle = &EconomyView::Flash(objective, Ui::Place::Center({20, 20}));
    // The inset panel, the fill and the text share this one rectangle, so they stay aligned when
    // it is changed.
    const Ui::Place track{{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {220.0f, 20.0f}, {500, 80}};
    Ui::Panel(unlocked, track, Ui::PanelStyle::Inset());
    auto& fill = Ui::Node(unlocked, "Fill", track).AddComponent<engine::Image>();
    fill.SetSprite(engine::Sprite::RoundedRect("fill", 0.5f));
    fill.SetColor(Ui::Hex(0x4ECB54));
    // Progress is shown through the fill amount, not by resizing the node, hence the Filled type.
    fill.SetImageType(engine::Image::Type::Filled);
    fill.RaycastTarget = false;
    bar._fillImage = engine::Handle<engine::Image>(&fill);
    bar._progressText = engine::Handle<engine::Label>(
        &Ui::Text(unlocked, track, "0/0", {Ui::FontSize::Body, Ui::Palette::Text, true}));
    auto& timer =
        Ui::Node(unlocked, "Timer", {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {220.0f, -60.0f}, {500, 60}});
    bar._timer = engine::Handle<engine::GameObject>(&timer);
    bar._timerText =
        engine::Handle<engine::Label>(&Ui::Text(timer, Ui::Place::Fill(), "", Ui::TextStyle::Caption()));
    // Uses the same rectangle as the timer, which UpdateUnlockedState relies on when it swaps the
    // two; move them together.
    auto& offline = Ui::Node(unlocked, "Offline",
                             {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {220.0f, -60.0f}, {500, 60}});
    Ui::Text(offline, Ui::Place::Fill(), "Offline", {Ui::FontSize::Caption, Ui::Hex(0xFF8A65), true});
    bar._offlineWarning = engine::Handle<engine::GameObject>(&offline);
    // Just an empty holder: UpdateRewardUI spawns the reward into it at 130 by 130, a little
    // smaller than the slot's 150.
    bar._rewardSlot = engine::Handle<engine::GameObject>(&Ui::Node(
        unlocked, "RewardSlot", {{1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {-40.0f, 0.0f}, {150, 150}}));
    return bar;
}

} // namespace Assets::Scripts
