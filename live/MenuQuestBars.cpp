/*
 * Builds and drives the star chest and piggy bank bars of the menu. The quest data holds the new
 * total and the session holds the amount last collected; a bar first shows the total without that
 * amount, then its animation flies an item in and fills up the difference. A finished quest turns
 * the bar green through the shared unlock sequence. A claimed reward is stored when it opens, and
 * its gold is sent off when the reward page closes. Tween and wait callbacks hold handles and
 * check them, since the bar may be gone by then.
 */
#include "live/MenuQuestBars.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "framework/registry/ControllerManager.h"
#include "framework/session/SessionDataController.h"
#include "framework/ui/widgets/CollectItems.h"
#include "framework/ui/widgets/GoldBarUI.h"
#include "live/ChestQuestController.h"
#include "live/EconomyViewParts.h"
#include "live/PiggyBankQuestController.h"
#include "player/PowerUpController.h"
#include "player/UserController.h"

namespace Assets::Scripts {

using EconomyView::SetShown;
using engine::Ease;
using VornGames::Common::Scripts::PowerUpTypes;

// --- The shared fill bar ------------------------------------------------------------------------------

float MenuQuestBarBase::CalculateImageFillAmount(int current, int required) const {
    if (required <= 0) {
        return _fillProgressImageStartValue;
    }
    return _fillProgressImageStartValue + static_cast<float>(std::max(current, 0)) /
                                              static_cast<float>(required) * _fillProgressImageMultiplier;
}

// Sets the fill at once, without a tween, for arranging the bar outside an animation.
void MenuQuestBarBase::SetProgressFillAmount(int current, int required) {
    if (engine::Image* image = _progressImage.Get()) {
        image->SetFillAmount(std::clamp(CalculateImageFillAmount(current, required), 0.0f, 1.0f));
    }
}

// Compares the exact colour, so a bar still on its way from yellow to green does not count as
// green yet.
bool MenuQuestBarBase::IsGreen() const {
    engine::Image* image = _progressImage.Get();
    return image != nullptr && image->GetColor() == _progressImageGreenColor;
}

void MenuQuestBarBase::SetYellow() {
    if (engine::Image* image = _progressImage.Get()) {
        image->SetColor(_progressImageYellowColor);
    }
}

// Builds one fill as a sequence that the bar does not store, so it can run alone or be appended as
// a step of a longer sequence. The fill starts after the fade delay, and onComplete is appended
// behind it. Without an image the sequence holds at most the callback, so whoever waits for it
// still gets the call.
engine::Sequence MenuQuestBarBase::MakeFillSequence(float fillAmount, std::function<void()> onComplete) {
    engine::TweenManager& tweens = GetRuntime().Tweens();
    engine::Sequence sequence = tweens.CreateSequence();
    if (engine::Image* image = _progressImage.Get()) {
        sequence.Insert(_fillProgressImageSequenceFadeDelay,
                        EconomyView::FillTo(tweens, *image, std::clamp(fillAmount, 0.0f, 1.0f),
                                            _fillProgressImageSequenceFadeDuration,
                                            _fillProgressImageSequenceFadeEase));
    }
    if (onComplete) {
        sequence.AppendCallback(std::move(onComplete));
    }
    return sequence;
}

// Runs a fill on its own and remembers it in _fillSequence, so that a new fill or StopSequences
// can kill it. A killed fill is replaced here before it could run on against the new one over the
// same image.
engine::Sequence MenuQuestBarBase::StartFillProgressSequence(float fillAmount,
                                                             std::function<void()> onComplete) {
    _fillSequence.Kill();
    engine::Handle<MenuQuestBarBase> self(this);
    // The handle is cleared before onComplete is called, because onComplete may start the next
    // fill; clearing afterwards would lose track of that new sequence. The caller's callback runs
    // even when the bar itself is gone.
    _fillSequence = MakeFillSequence(fillAmount, [self, onComplete = std::move(onComplete)] {
        if (MenuQuestBarBase* bar = self.Get()) {
            bar->_fillSequence = {};
        }
        if (onComplete) {
            onComplete();
        }
    });
    return _fillSequence;
}

// Turns the bar green, then punches its scale, then calls OnUnlockEnded. The punch is inserted at
// the time the colour tween ends, so the two follow each other. If the image or the bar's rect is
// missing, that step is left out and OnUnlockEnded still comes at the end.
void MenuQuestBarBase::StartUnlockProgressSequence() {
    _unlockSequence.Kill();
    engine::TweenManager& tweens = GetRuntime().Tweens();
    _unlockSequence = tweens.CreateSequence();
    // The getters and setters hold this handle rather than a pointer, as the tween can outlive the
    // image.
    engine::Handle<engine::Image> image = _progressImage;
    if (image) {
        _unlockSequence.Insert(
            0.0, tweens
                     .To<engine::Color>([image] { return image ? image->GetColor() : engine::Color{}; },
                                        [image](engine::Color c) {
                                            if (auto* i = image.Get()) {
                                                i->SetColor(c);
                                            }
                                        },
                                        _progressImageGreenColor, _unlockProgressImageColorSequenceDuration)
                     .SetEase(_unlockProgressImageColorSequenceEase));
    }
    if (engine::RectTransform* bar = _barRectTransform.Get()) {
        engine::Handle<engine::RectTransform> rect(bar);
        _unlockSequence.Insert(
            _unlockProgressImageColorSequenceDuration,
            tweens.Punch<engine::Vector3>(
                [rect] {
                    return rect ? rect->GetTransform().LocalScale() : engine::Vector3{1, 1, 1};
                },
                [rect](engine::Vector3 s) {
                    if (auto* r = rect.Get()) {
                        r->GetTransform().SetLocalScale(s);
                    }
                },
                engine::Vector3{0.1f, 0.1f, 0.1f}, _unlockProgressImageScaleSequenceDuration, 1, 1.0));
    }
    // The end step drops the stored sequence before OnUnlockEnded, so whatever that method starts
    // in _unlockSequence is not wiped out afterwards.
    engine::Handle<MenuQuestBarBase> self(this);
    _unlockSequence.AppendCallback([self] {
        if (MenuQuestBarBase* bar = self.Get()) {
            bar->_unlockSequence = {};
            bar->OnUnlockEnded();
        }
    });
}

// Runs an action after a wait in real time, untouched by the game's time scale. The handle goes
// into _waits so that StopSequences can cancel the action; entries stay in the list until then,
// also those whose wait is over.
void MenuQuestBarBase::InvokeActionAfterGivenTime(double waitTime, std::function<void()> actionToInvoke) {
    // The coroutine lambda captures nothing on purpose: its parameters are copied into the
    // coroutine's frame and last through the wait, while captures would die with the lambda object
    // when this method returns.
    auto wait = [](double seconds, std::function<void()> action) -> engine::Routine {
        co_await engine::WaitForSecondsRealtime(seconds);
        if (action) {
            action();
        }
    };
    _waits.push_back(StartRoutine(wait(waitTime, std::move(actionToInvoke))));
}

// Kills what the bar itself keeps: the stored fill, the unlock sequence and the pending waits,
// whose actions then do not run. Sequences handed out by PlayStarAnimations and PlayGoldAnimations
// are not stored here and stay with their caller.
void MenuQuestBarBase::StopSequences() {
    _fillSequence.Kill();
    _unlockSequence.Kill();
    for (engine::RoutineHandle& wait : _waits) {
        StopRoutine(wait);
    }
    _waits.clear();
}

// Puts the flight of a collected item in front of the fill. The item is spawned right away, while
// the sequence is being built, and its flight is appended, so steps the caller appends later wait
// for the landing.
void MenuQuestBarBase::AppendCollectItem(engine::Sequence& sequence, int labelAmount,
                                         engine::RectTransform* target) {
    // Without an item from the menu the flight is left out and the fill plays at once.
    if (!_spawnCollectItem || target == nullptr) {
        return;
    }
    CollectRewardItem* item = _spawnCollectItem(labelAmount, *target);
    if (item == nullptr) {
        return;
    }
    sequence.Append(item->StartCollectSequence({}));
    engine::Handle<CollectRewardItem> handle(item);
    // The despawn function is copied so that the item can be given back even when the bar is
    // destroyed during the flight.
    DespawnCollectItem despawn = _despawnCollectItem;
    sequence.AppendCallback([handle, despawn] {
        if (CollectRewardItem* flown = handle.Get(); flown != nullptr && despawn) {
            despawn(*flown);
        }
    });
}

// --- Star chest bar -----------------------------------------------------------------------------------

void MenuStarChestQuestBarUI::Start() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _chestQuestController = registry->ChestQuestController;
        _sessionDataController = registry->SessionDataController;
        _powerUpController = registry->PowerUpController;
    }
    if (SessionDataController* session = _sessionDataController.Get()) {
        _lastStarChestQuestStarCollectAmount = session->LastStarChestQuestStarCollectAmount();
        _lastStarChestQuestStarCollectTextAmount = session->LastStarChestQuestStarCollectTextAmount();
    }
    // The scales found here are the resting ones; a landing power-up puts the play button back to
    // the one stored below.
    if (_starChestImageRectTransform) {
        _initialStarChestImageScale = _starChestImageRectTransform->GetTransform().LocalScale();
    }
    if (_playButtonRectTransform) {
        _initialPlayButtonScale = _playButtonRectTransform->GetTransform().LocalScale();
    }
    _claimedChestQuestReward.reset();
    if (UserController* user = _userController.Get()) {
        _starChestQuestData = user->GetStarChestQuestData();
    }
    // Without a template there is no pool, and the flag tells CollectPowerUpRoutine to count its
    // items as landed instead of spawning them.
    if (_collectPowerUpItemTemplate.IsValid()) {
        _hasPowerUpPool = true;
        _powerUpPool = engine::ObjectPool(
            _collectPowerUpItemTemplate,
            _collectPowerUpItemContainer ? &_collectPowerUpItemContainer->GetGameObject() : nullptr);
    }
    EconomyView::SetInteractable(_button, false);
    SetYellow();
    // True means the star animation is still to come, so even a finished quest does not start its
    // unlock here; PlayStarAnimations arranges the bar again at its end.
    ArrangeAppropriateUI(true);
    if (ChestQuestController* chest = _chestQuestController.Get()) {
        _chestOpen = chest->OnStarChestQuestRewardChestOpen.Subscribe(
            [this](const ChestQuestReward& reward) { OnStarChestQuestRewardChestOpen(reward); });
        _pageOpen = chest->OnStarChestQuestRewardPageOpen.Subscribe([] {});
        _pageClose =
            chest->OnStarChestQuestRewardPageClose.Subscribe([this] { OnStarChestQuestRewardPageClose(); });
    }
}

// The subscriptions go first, since their handlers hold a bare this pointer and must not be called
// on a destroyed bar. The amount text has a sequence of its own that StopSequences does not cover,
// and flying power-ups are completed rather than left in the air.
void MenuStarChestQuestBarUI::OnDestroy() {
    _chestOpen.Reset();
    _pageOpen.Reset();
    _pageClose.Reset();
    StopSequences();
    _powerUpTextSequence.Kill();
    CompleteCollectPowerUpAnimationsImmediately();
}

// Shows the total without the stars still to be animated: with 30 collected, 5 of them new, and 50
// required, the bar stands at 25 of 50 and the animation has room to grow. A finished quest with
// no animation pending locks the button and starts the unlock 0.2 seconds later; in the other
// cases the button works and the bar is yellow.
void MenuStarChestQuestBarUI::ArrangeAppropriateUI(bool isCollectStarAnimationPlaying) {
    SetProgressFillAmount(_starChestQuestData.CurrentStarCollectAmount - _lastStarChestQuestStarCollectAmount,
                          _starChestQuestData.RequiredStarCollectAmount);
    ChestQuestController* chest = _chestQuestController.Get();
    if (chest != nullptr && chest->IsStarChestQuestFinished() && !isCollectStarAnimationPlaying) {
        EconomyView::SetInteractable(_button, false);
        engine::Handle<MenuStarChestQuestBarUI> self(this);
        InvokeActionAfterGivenTime(0.2, [self] {
            if (MenuStarChestQuestBarUI* bar = self.Get()) {
                bar->StartUnlockProgressSequence();
            }
        });
        return;
    }
    EconomyView::SetInteractable(_button, true);
    SetYellow();
}

// Returns the sequence that brings in the newly collected stars, or nothing when there are none.
// The callback is told which it was: false at once when nothing plays, true after the last step.
// The sequence is not stored by the bar, so its callbacks reach the bar through a handle.
std::optional<engine::Sequence>
MenuStarChestQuestBarUI::PlayStarAnimations(std::function<void(bool)> onPlayStarAnimationsComplete) {
    if (_lastStarChestQuestStarCollectAmount <= 0) {
        if (onPlayStarAnimationsComplete) {
            onPlayStarAnimationsComplete(false);
        }
        return std::nullopt;
    }
    const int required = _starChestQuestData.RequiredStarCollectAmount;
    const int current = std::max(_starChestQuestData.CurrentStarCollectAmount, 0);
    // The number of times the collected stars fill the chest, by whole division: 45 stars at 20
    // per chest give 2. A requirement of 0 counts as no full chest.
    const int full = required > 0 ? current / required : 0;
    engine::TweenManager& tweens = GetRuntime().Tweens();
    engine::Sequence sequence = tweens.CreateSequence();
    AppendCollectItem(sequence, _lastStarChestQuestStarCollectTextAmount, _starChestImageRectTransform.Get());
    // Cleared only after the flying item has taken its label amount. From here on
    // ArrangeAppropriateUI shows the whole total, and a second call finds nothing to play.
    _lastStarChestQuestStarCollectAmount = 0;
    _lastStarChestQuestStarCollectTextAmount = 0;
    engine::Handle<MenuStarChestQuestBarUI> self(this);
    // The fills are steps of this sequence: each one ends before the next step begins.
    if (full == 0) {
        const int left = required > 0 ? current % required : current;
        sequence.Append(MakeFillSequence(CalculateImageFillAmount(left, required), {}));
    } else {
        // One fill for each full chest. With 45 stars at 20 per chest the bar fills, drops to
        // empty, pauses 0.2 seconds, fills again and pauses full. The last fill is not emptied, so
        // the bar is still full when the unlock begins.
        for (int i = 1; i <= full; ++i) {
            // Each full chest fills to the image's top, not to the 94 % of a just-full chest.
            sequence.Append(MakeFillSequence(1.0f, {}));
            if (i < full) {
                sequence.AppendCallback([self] {
                    if (MenuStarChestQuestBarUI* bar = self.Get(); bar != nullptr && bar->_progressImage) {
                        bar->_progressImage->SetFillAmount(0.0f);
                    }
                });
            }
            sequence.AppendInterval(0.2);
        }
    }
    // Arranging comes before the caller's callback, so the caller finds the bar in its final
    // state, with the button locked if the unlock is due.
    sequence.AppendCallback([self, onPlayStarAnimationsComplete] {
        if (MenuStarChestQuestBarUI* bar = self.Get()) {
            bar->ArrangeAppropriateUI(false);
        }
        if (onPlayStarAnimationsComplete) {
            onPlayStarAnimationsComplete(true);
        }
    });
    return sequence;
}

// The click sounds in any case; whether the info popup opens is the quest controller's decision.
void MenuStarChestQuestBarUI::OnStarChestQuestButtonClicked() {
    EconomyView::PlayClickSound();
    ChestQuestController* chest = _chestQuestController.Get();
    if (chest != nullptr && chest->ShouldShowStarChestQuestInfoPopup()) {
        chest->ShowStarChestQuestInfoPopup();
    }
}

// Takes the quest data as it stands once the chest is opened, and keeps the reward, because its
// gold and power-ups fly only after the reward page closes. The gold bar is frozen only for a
// reward with gold, the same condition under which the page's close calls CollectGold.
void MenuStarChestQuestBarUI::OnStarChestQuestRewardChestOpen(const ChestQuestReward& reward) {
    if (UserController* user = _userController.Get()) {
        _starChestQuestData = user->GetStarChestQuestData();
    }
    _claimedChestQuestReward = reward;
    if (reward.GoldRewardAmount > 0) {
        if (BaseGoldBarUI* bar = _goldBarUI.Get()) {
            bar->SetGoldBarFreezeStatus(true);
        }
    }
}

// Chains the reward's flights: first the gold, then, 0.2 seconds after the gold reports its end,
// the power-ups. Without a gold bar the second part is started directly.
void MenuStarChestQuestBarUI::OnStarChestQuestRewardPageClose() {
    ArrangeAppropriateUI(false);
    if (!_claimedChestQuestReward || _claimedChestQuestReward->GoldRewardAmount <= 0) {
        return;
    }
    // A copy, so that the delayed steps keep this reward even if another chest is opened before
    // they run.
    const ChestQuestReward reward = *_claimedChestQuestReward;
    engine::Handle<MenuStarChestQuestBarUI> self(this);
    auto afterGold = [self, reward] {
        MenuStarChestQuestBarUI* bar = self.Get();
        if (bar == nullptr || reward.PowerUpReward.PowerUpAmount < 1) {
            return;
        }
        bar->InvokeActionAfterGivenTime(0.2, [self, reward] {
            if (MenuStarChestQuestBarUI* later = self.Get()) {
                later->CollectPowerUp(reward.PowerUpReward.PowerUpType, reward.PowerUpReward.PowerUpAmount,
                                      true, {});
            }
        });
    };
    if (BaseGoldBarUI* gold = _goldBarUI.Get()) {
        gold->CollectGold(reward.GoldRewardAmount, true, {0, 0}, afterGold);
    } else {
        afterGold();
    }
}

// Flies power-ups to the play button. An amount below 1 completes at once. Otherwise the flights
// begin one fixed time step after the container is shown, and the amount text, if wanted, starts
// with them.
void MenuStarChestQuestBarUI::CollectPowerUp(PowerUpTypes powerUpType, int powerUpAmount,
                                             bool showCollectAmountText,
                                             std::function<void()> onCollectComplete) {
    if (powerUpAmount < 1) {
        if (onCollectComplete) {
            onCollectComplete();
        }
        return;
    }
    // Earlier flights must be finished before the container is shown: the last item to land hides
    // the container, and in the other order that would hide it for the new flights.
    CompleteCollectPowerUpAnimationsImmediately();
    SetShown(_collectPowerUpItemContainer, true);
    engine::Handle<MenuStarChestQuestBarUI> self(this);
    InvokeActionAfterGivenTime(
        GetRuntime().GetTime().FixedDeltaTime(),
        [self, powerUpType, powerUpAmount, showCollectAmountText, onCollectComplete] {
            MenuStarChestQuestBarUI* bar = self.Get();
            if (bar == nullptr) {
                return;
            }
            // Kept so that the routine can be stopped before it spawns further items.
            bar->_collectPowerUpCoroutine =
                bar->StartRoutine(bar->CollectPowerUpRoutine(powerUpType, powerUpAmount, onCollectComplete));
            if (showCollectAmountText) {
                bar->ShowPowerUpAmountText(powerUpAmount);
            }
        });
}

// Stops the spawning first, so that no new item joins, then ends the flights in the air.
void MenuStarChestQuestBarUI::CompleteCollectPowerUpAnimationsImmediately() {
    StopRoutine(_collectPowerUpCoroutine);
    // The list is moved out before the walk. A landing item erases itself from
    // _collectingPowerUps, which would otherwise change the vector under this loop.
    std::vector<FlyingItem> flying = std::move(_collectingPowerUps);
    _collectingPowerUps.clear();
    for (FlyingItem& item : flying) {
        item.flight.Complete();
    }
}

// Spawns the items one after another and lets each fly on its own sequence; the last one to land
// hides the container and calls onComplete.
engine::Routine MenuStarChestQuestBarUI::CollectPowerUpRoutine(PowerUpTypes type, int amount,
                                                               std::function<void()> onComplete) {
    // At most five items fly, whatever the amount: for 12 power-ups five icons are seen while the
    // text says +12.
    const int items = std::min(amount, 5);
    // Shared by the landing callbacks of this run, which can outlive the routine's own frame; a
    // new run gets a new count.
    auto arrived = std::make_shared<int>(0);
    engine::TweenManager& tweens = GetRuntime().Tweens();
    engine::Random& random = GetRuntime().GetRandom();
    engine::Handle<MenuStarChestQuestBarUI> self(this);
    for (int i = 0; i < items; ++i) {
        // Ends one item's flight: drops it from the list, returns it to the pool, puts the play
        // button at its resting scale and counts it. An empty handle stands for an item that was
        // never spawned, and it is counted all the same so that the run can finish.
        auto land = [self, arrived, items, onComplete](engine::Handle<engine::GameObject> item) {
            MenuStarChestQuestBarUI* bar = self.Get();
            if (bar == nullptr) {
                return;
            }
            std::erase_if(bar->_collectingPowerUps, [&](const FlyingItem& f) { return f.item == item; });
            if (engine::GameObject* object = item.Get()) {
                bar->_powerUpPool.Despawn(*object);
            }
            if (engine::RectTransform* play = bar->_playButtonRectTransform.Get()) {
                play->GetTransform().SetLocalScale(bar->_initialPlayButtonScale);
            }
            if (++*arrived == items) {
                SetShown(bar->_collectPowerUpItemContainer, false);
                if (onComplete) {
                    onComplete();
                }
            }
        };
        if (!_hasPowerUpPool || !_playButtonRectTransform) {
            land({});
            continue;
        }
        engine::GameObject& item = _powerUpPool.Spawn(
            _collectPowerUpItemContainer ? &_collectPowerUpItemContainer->GetGameObject() : nullptr);
        engine::Handle<engine::GameObject> handle(&item);
        if (auto* image = item.GetComponent<engine::Image>()) {
            image->SetSprite(EconomyView::PowerUpSprite(type));
        }
        auto* rect = item.GetComponent<engine::RectTransform>();
        // Each item starts at a random spot and at scale 0, so it appears by growing. A pooled
        // item may still have its last flight's position and scale, which this overwrites.
        EconomyView::Place(*rect,
                           {random.Range(_collectPowerUpRandomMinX, _collectPowerUpRandomMaxX),
                            random.Range(_collectPowerUpRandomMinY, _collectPowerUpRandomMaxY)},
                           0.0f);
        // The two scale steps last 0.15 + 0.8 = 0.95 seconds and set the length of the flight. The
        // move starts with them and takes 0.7, so an item reaches the button and shrinks there for
        // another 0.25 seconds before it lands.
        engine::Sequence flight = tweens.CreateSequence();
        flight.Append(EconomyView::ScaleTo(tweens, *rect, 1.75f, 0.15, Ease::OutQuad))
            .Append(EconomyView::ScaleTo(tweens, *rect, 1.25f, 0.8, Ease::OutQuad));
        // Read once at the spawn; an item does not follow a button that moves during the flight.
        const engine::Vector3 target = _playButtonRectTransform->GetTransform().Position();
        flight.Insert(
            0.0, tweens
                     .To<engine::Vector3>(
                         [handle] { return handle ? handle->GetTransform().Position() : engine::Vector3{}; },
                         [handle](engine::Vector3 p) {
                             if (auto* o = handle.Get()) {
                                 o->GetTransform().SetPosition(p);
                             }
                         },
                         target, 0.7)
                     .SetEase(Ease::InBack, 1.0));
        // Real time, like the waits between the items, so that flights and spawning stay in step
        // when the game's time is slowed or stopped.
        flight.SetTimeMode(engine::TimeMode::Unscaled);
        flight.OnComplete([land, handle] { land(handle); });
        _collectingPowerUps.push_back({handle, flight});
        co_await engine::WaitForSecondsRealtime(0.05);
    }
    // Keeps the routine running past the last landing: five items start within 0.2 seconds and the
    // last lands at about 1.15, while the routine ends at about 1.25.
    co_await engine::WaitForSecondsRealtime(1.0);
}

// Shows the whole amount, not the number of flying icons. A text still moving from an earlier
// reward is killed first, so two sequences never pull at the same label.
void MenuStarChestQuestBarUI::ShowPowerUpAmountText(int amount) {
    engine::Label* label = _collectPowerUpAmountText.Get();
    auto* rect = label != nullptr ? label->GetComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr) {
        return;
    }
    _powerUpTextSequence.Kill();
    label->SetText("+" + std::to_string(amount));
    engine::Color color = label->GetColor();
    // The previous showing faded the label to 0, so its opacity has to be restored, along with its
    // place and scale below.
    color.a = 1.0f;
    label->SetColor(color);
    EconomyView::Place(*rect, {0, 0}, 0.0f);
    label->GetGameObject().SetActive(true);
    // Grows in, rises by 50 and fades out, on real time.
    engine::TweenManager& tweens = GetRuntime().Tweens();
    engine::Handle<engine::Label> handle(label);
    _powerUpTextSequence = tweens.CreateSequence();
    _powerUpTextSequence.Insert(0.0, EconomyView::ScaleTo(tweens, *rect, 1.0f, 0.2, Ease::OutQuad));
    _powerUpTextSequence.Insert(
        0.0,
        EconomyView::MoveTo(tweens, *rect, {0, 50}, _powerUpCollectAmountTextMoveUpDuration, Ease::InCubic));
    // Only the alpha is tweened: the setter reads the label's present colour and changes nothing
    // else in it.
    _powerUpTextSequence.Insert(_powerUpCollectAmountTextFadeOutDelay,
                                tweens
                                    .To<float>([handle] { return handle ? handle->GetColor().a : 0.0f; },
                                               [handle](float a) {
                                                   if (engine::Label* shown = handle.Get()) {
                                                       engine::Color c = shown->GetColor();
                                                       c.a = a;
                                                       shown->SetColor(c);
                                                   }
                                               },
                                               0.0f, 0.25)
                                    .SetEase(Ease::InCubic));
    // Appended, so the label is switched off after the longest of the overlapping steps.
    _powerUpTextSequence.AppendCallback([handle] {
        if (engine::Label* shown = handle.Get()) {
            shown->GetGameObject().SetActive(false);
        }
    });
    _powerUpTextSequence.SetTimeMode(engine::TimeMode::Unscaled);
}

// --- Piggy bank bar -----------------------------------------------------------------------------------

void MenuPiggyBankQuestBarUI::Start() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _piggyBankQuestController = registry->PiggyBankQuestController;
        _sessionDataController = registry->SessionDataController;
    }
    if (SessionDataController* session = _sessionDataController.Get()) {
        _lastPiggyBankQuestGoldCollectAmount = session->LastPiggyBankQuestGoldCollectAmount();
        _lastPiggyBankQuestGoldCollectTextAmount = session->LastPiggyBankQuestGoldCollectTextAmount();
    }
    if (_piggyBankImageRectTransform) {
        _initialPiggyBankImageScale = _piggyBankImageRectTransform->GetTransform().LocalScale();
    }
    _claimedPiggyBankQuestReward.reset();
    if (UserController* user = _userController.Get()) {
        _piggyBankQuestData = user->GetPiggyBankQuestData();
    }
    SetYellow();
    ArrangeAppropriateUI();
    if (PiggyBankQuestController* piggy = _piggyBankQuestController.Get()) {
        _bankOpen = piggy->OnPiggyBankQuestRewardPiggyBankOpen.Subscribe(
            [this](const PiggyBankQuestReward& reward) { OnPiggyBankQuestRewardPiggyBankOpen(reward); });
        _pageOpen = piggy->OnPiggyBankQuestRewardPageOpen.Subscribe([] {});
        _pageClose =
            piggy->OnPiggyBankQuestRewardPageClose.Subscribe([this] { OnPiggyBankQuestRewardPageClose(); });
    }
}

// The reward handlers hold a bare this pointer, so they are released before the bar's sequences
// and waits are stopped.
void MenuPiggyBankQuestBarUI::OnDestroy() {
    _bankOpen.Reset();
    _pageOpen.Reset();
    _pageClose.Reset();
    StopSequences();
}

// The bar counts as full only when the quest is finished and no gold is left to animate. With 500
// of 500 collected, 200 of it new, it shows 300 in yellow with its caption; once the pending
// amount is 0 it turns green and shows the claim button and the dust in place of the caption.
void MenuPiggyBankQuestBarUI::ArrangeAppropriateUI() {
    SetProgressFillAmount(_piggyBankQuestData.CurrentGoldCollectAmount - _lastPiggyBankQuestGoldCollectAmount,
                          _piggyBankQuestData.RequiredGoldCollectAmount);
    PiggyBankQuestController* piggy = _piggyBankQuestController.Get();
    const bool full =
        piggy != nullptr && piggy->IsPiggyBankQuestFinished() && _lastPiggyBankQuestGoldCollectAmount <= 0;
    if (full) {
        if (engine::Image* image = _progressImage.Get()) {
            image->SetColor(_progressImageGreenColor);
        }
    } else {
        SetYellow();
    }
    SetShown(_piggyBankTextRectTransform, !full);
    SetShown(_claimButtonRectTransform, full);
    SetShown(_piggyBankMagicDustUIParticle, full);
}

// Works like the star bar's animation, with the same true or false for the callback, but makes a
// single fill: a total above the requirement stops at the full image and does not start over.
std::optional<engine::Sequence>
MenuPiggyBankQuestBarUI::PlayGoldAnimations(std::function<void(bool)> onPlayGoldAnimationsComplete) {
    if (_lastPiggyBankQuestGoldCollectAmount <= 0) {
        if (onPlayGoldAnimationsComplete) {
            onPlayGoldAnimationsComplete(false);
        }
        return std::nullopt;
    }
    const int required = _piggyBankQuestData.RequiredGoldCollectAmount;
    const int current = std::max(_piggyBankQuestData.CurrentGoldCollectAmount, 0);
    engine::Sequence sequence = GetRuntime().Tweens().CreateSequence();
    AppendCollectItem(sequence, _lastPiggyBankQuestGoldCollectTextAmount, _piggyBankImageRectTransform.Get());
    // Cleared after the item has its label amount, so the same gold is not played twice and later
    // arranging shows the whole total.
    _lastPiggyBankQuestGoldCollectAmount = 0;
    _lastPiggyBankQuestGoldCollectTextAmount = 0;
    engine::Handle<MenuPiggyBankQuestBarUI> self(this);
    sequence.Append(MakeFillSequence(CalculateImageFillAmount(current, required), {}));
    // The quest is asked whether it is finished when the fill ends, not when the sequence is
    // built. The unlock follows 0.2 seconds later, and the caller's callback does not wait for it.
    sequence.AppendCallback([self, onPlayGoldAnimationsComplete] {
        MenuPiggyBankQuestBarUI* bar = self.Get();
        if (bar != nullptr && bar->_piggyBankQuestController &&
            bar->_piggyBankQuestController->IsPiggyBankQuestFinished()) {
            bar->InvokeActionAfterGivenTime(0.2, [self] {
                if (MenuPiggyBankQuestBarUI* later = self.Get()) {
                    later->StartUnlockProgressSequence();
                }
            });
        }
        if (onPlayGoldAnimationsComplete) {
            onPlayGoldAnimationsComplete(true);
        }
    });
    return sequence;
}

void MenuPiggyBankQuestBarUI::OnPiggyBankQuestButtonClicked() {
    EconomyView::PlayClickSound();
    PiggyBankQuestController* piggy = _piggyBankQuestController.Get();
    if (piggy != nullptr && piggy->ShouldShowPiggyBankQuestInfoPopup()) {
        piggy->ShowPiggyBankQuestInfoPopup();
    }
}

// Stores the reward for the page's close. The bar is not rearranged yet, so it keeps its look
// until then; the gold bar is frozen only when gold is going to be collected.
void MenuPiggyBankQuestBarUI::OnPiggyBankQuestRewardPiggyBankOpen(const PiggyBankQuestReward& reward) {
    if (UserController* user = _userController.Get()) {
        _piggyBankQuestData = user->GetPiggyBankQuestData();
    }
    _claimedPiggyBankQuestReward = reward;
    if (reward.GoldRewardAmount > 0) {
        if (BaseGoldBarUI* bar = _goldBarUI.Get()) {
            bar->SetGoldBarFreezeStatus(true);
        }
    }
}

// Reads the quest data again before arranging, so the bar shows the state after the claim. Gold is
// the only part of this reward that flies from here.
void MenuPiggyBankQuestBarUI::OnPiggyBankQuestRewardPageClose() {
    if (UserController* user = _userController.Get()) {
        _piggyBankQuestData = user->GetPiggyBankQuestData();
    }
    ArrangeAppropriateUI();
    if (_claimedPiggyBankQuestReward && _claimedPiggyBankQuestReward->GoldRewardAmount > 0) {
        if (BaseGoldBarUI* gold = _goldBarUI.Get()) {
            gold->CollectGold(_claimedPiggyBankQuestReward->GoldRewardAmount, true, {0, 0}, {});
        }
    }
}

// --- Builders -----------------------------------------------------------------------------------------

namespace {
// Builds the sunken well and the image inside it whose fill amount the bar animates. The image has
// to be of the filled type for that amount to show, and it takes no raycasts, so taps on it go to
// the bar's button.
engine::Image& FillBar(engine::GameObject& parent, engine::Color color) {
    auto& well =
        Ui::Panel(parent, Ui::Place::Center({150, 44}, {0, -38}), Ui::PanelStyle::Inset()).GetGameObject();
    auto& fill = Ui::Node(well, "Progress", Ui::Place::Fill(6)).AddComponent<engine::Image>();
    fill.SetSprite(engine::Sprite::RoundedRect("progress", 0.5f));
    fill.SetColor(color);
    fill.SetImageType(engine::Image::Type::Filled);
    fill.RaycastTarget = false;
    return fill;
}
} // namespace

// Builds the bar on the object of a text button without a caption, so the whole bar can be
// pressed. The handles set here have to be in place before Start, which reads the chest's and the
// play button's scale and makes the pool from the template. The functions that spawn and despawn
// the collect item are not set here; without them the star animation goes straight to the fill.
MenuStarChestQuestBarUI& BuildMenuStarChestQuestBar(engine::GameObject& parent, const Ui::Place& place,
                                                    engine::Handle<BaseGoldBarUI> goldBarUI,
                                                    engine::Handle<engine::RectTransform> playButton) {
    auto& body = Ui::TextButton(parent, place, "", Ui::ButtonStyle::Secondary, {});
    engine::GameObject& node = body.GetGameObject();
    node.SetName("MenuStarChestQuestBarUI");
    auto& bar = node.AddComponent<MenuStarChestQuestBarUI>();
    // Added after the button is made, because the bar it calls does not exist earlier. The
    // reference holds since button and bar are components of one object.
    body.OnClick.Add([&bar] { bar.OnStarChestQuestButtonClicked(); });
    bar._button = &body;
    bar._barRectTransform = node.GetComponent<engine::RectTransform>();
    bar._goldBarUI = goldBarUI;
    bar._playButtonRectTransform = playButton;
    auto& chest =
        Ui::Icon(node, Ui::Place::Center({100, 100}, {0, 36}), engine::IconShape::Star, Ui::Palette::Star);
    bar._starChestImageRectTransform = chest.GetComponent<engine::RectTransform>();
    bar._progressImage = &FillBar(node, bar._progressImageYellowColor);
    auto& items = Ui::Node(node, "PowerUpItems", Ui::Place::Center({10, 10}));
    bar._collectPowerUpItemContainer = items.GetComponent<engine::RectTransform>();
    // Hidden until CollectPowerUp shows it; the last item to land hides it again.
    items.SetActive(false);
    bar._collectPowerUpAmountText =
        &Ui::Text(node, Ui::Place::Center({160, 70}, {0, 130}), "", Ui::TextStyle::Amount());
    bar._collectPowerUpAmountText->GetGameObject().SetActive(false);
    // Each pooled item needs both components: the routine places and scales the rect and gives the
    // image its power-up icon. The image ignores raycasts, so flying items do not block taps.
    bar._collectPowerUpItemTemplate = {"CollectPowerUpItem", [](engine::GameObject& item) {
                                           item.AddComponent<engine::RectTransform>().SetSizeDelta({70, 70});
                                           auto& image = item.AddComponent<engine::Image>();
                                           image.RaycastTarget = false;
                                       }};
    return bar;
}

// Builds the piggy bank bar in the same way, with the caption, the claim mark and the dust that
// ArrangeAppropriateUI switches. They are all created active, and Start's first arranging hides
// those that do not fit the quest's state.
MenuPiggyBankQuestBarUI& BuildMenuPiggyBankQuestBar(engine::GameObject& parent, const Ui::Place& place,
                                                    engine::Handle<BaseGoldBarUI> goldBarUI) {
    auto& body = Ui::TextButton(parent, place, "", Ui::ButtonStyle::Secondary, {});
    engine::GameObject& node = body.GetGameObject();
    node.SetName("MenuPiggyBankQuestBarUI");
    auto& bar = node.AddComponent<MenuPiggyBankQuestBarUI>();
    body.OnClick.Add([&bar] { bar.OnPiggyBankQuestButtonClicked(); });
    bar._button = &body;
    bar._barRectTransform = node.GetComponent<engine::RectTransform>();
    bar._goldBarUI = goldBarUI;
    auto& bank =
        Ui::Icon(node, Ui::Place::Center({100, 100}, {0, 36}), engine::IconShape::Heart, Ui::Palette::Gold);
    bar._piggyBankImageRectTransform = bank.GetComponent<engine::RectTransform>();
    bar._progressImage = &FillBar(node, bar._progressImageYellowColor);
    auto& label = Ui::Text(node, Ui::Place::Center({170, 40}, {0, -78}), "Piggy Bank",
                           {Ui::FontSize::Caption, Ui::ColorsOf(Ui::ButtonStyle::Secondary).text, false});
    bar._piggyBankTextRectTransform = label.GetComponent<engine::RectTransform>();
    // Lies on the same spot as the caption, which works because only one of the two is shown at a
    // time. It is a plain panel without a click handler of its own; the press is handled by the
    // button of the whole bar.
    auto& claim = Ui::Panel(node, Ui::Place::Center({150, 40}, {0, -78}),
                            {Ui::Palette::Primary, Ui::Palette::Primary, 0.0f, 30.0f, {0, 0}, {0, 0, 0, 0}})
                      .GetGameObject();
    Ui::Text(claim, Ui::Place::Fill(), "Claim", {Ui::FontSize::Caption, Ui::Palette::Text, true});
    bar._claimButtonRectTransform = claim.GetComponent<engine::RectTransform>();
    auto& dust = Ui::Icon(node, Ui::Place::Center({140, 140}, {0, 36}), engine::IconShape::Star,
                          Ui::Hex(0xFFE97A, 0.5f));
    bar._piggyBankMagicDustUIParticle = dust.GetComponent<engine::RectTransform>();
    return bar;
}

} // namespace Assets::Scripts
