/*
 * Builds and runs the bar of three power-up buttons under the board, from drawing their lock and
 * stock to handling taps and flying in earned power-ups. The bar creates one item per power-up
 * type and hands each the same set of parts; each item then redraws itself from its unlock flag
 * and from the stock held by the power-up ledger, mostly in answer to ledger events. A tap ends in
 * a tooltip, an offer to earn more, or the preparation of the power-up, depending on lock and
 * stock. An earned amount runs through a routine that launches icons, whose landings count the
 * shown number up and finally run the caller's callback. Build has to come first, then the
 * preparation that computes the unlock flag, since redraws read that flag without refreshing it.
 */
#include "gameplay/GameplayPowerUpUI.h"

#include <algorithm>
#include <string>

#include "board/CalvixGameplayTutorialController.h"
#include "board/InputGameplayController.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "framework/audio/AudioController.h"
#include "framework/config/ConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/IntendedOverlap.h"
#include "framework/ui/ViewLayout.h"
#include "gameplay/BaseGameplaySceneController.h"
#include "gameplay/PowerUpInformationUI.h"
#include "player/PowerUpController.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::VornGames::Game::Scripts {

namespace Ui = ::Assets::Scripts::Ui;
namespace S = ::Assets::Scripts;
using Plugins::Vorn::VornExtensions::VornActionExtension;
using PowerUpConfig = ::Assets::VornGames::Common::Scripts::PowerUpConfig;

namespace {
// Both times are real seconds. The flight time equals the two scale steps of an icon, 0.2 + 0.8,
// so an icon finishes growing and shrinking just as it arrives.
constexpr double kIconLaunchInterval = 0.05;
constexpr double kIconFlightSeconds = 1.0;
// One power-up's slot in the bar, and its button. The bar sits on the banner's strip, under the board.
constexpr engine::Vector2 kSlotSize{300, 190};
// Raised by 24 in a slot 190 high, the button spans -44 to 92 around the slot's centre, which
// leaves the bottom of the slot for the name.
constexpr engine::Vector2 kButtonSize{200, 136};
constexpr float kBannerStrip = 152.0f;

// The switch has no default case; a value outside the three types falls through to the empty name.
const char* ShortName(GameplayPowerUpItemUI::PowerUpTypes type) {
    switch (type) {
    case GameplayPowerUpItemUI::PowerUpTypes::Type1:
        return "HAMMER";
    case GameplayPowerUpItemUI::PowerUpTypes::Type2:
        return "SWAP";
    case GameplayPowerUpItemUI::PowerUpTypes::Type3:
        return "MAGNET";
    }
    return "";
}

// The button and the icons that fly to it both take their shape from here, so an earned power-up
// looks like the button it lands on.
engine::IconShape IconOf(GameplayPowerUpItemUI::PowerUpTypes type) {
    switch (type) {
    case GameplayPowerUpItemUI::PowerUpTypes::Type1:
        return engine::IconShape::Diamond;
    case GameplayPowerUpItemUI::PowerUpTypes::Type2:
        return engine::IconShape::ArrowRight;
    case GameplayPowerUpItemUI::PowerUpTypes::Type3:
        return engine::IconShape::Ring;
    }
    return engine::IconShape::Star;
}

// Accepts null, so the state methods can switch parts that have not been built.
void SetActive(engine::GameObject* object, bool active) {
    if (object != nullptr)
        object->SetActive(active);
}
} // namespace

// ---- One button ------------------------------------------------------------------------------------

void GameplayPowerUpItemUI::TakeControllers() {
    // Without a registry the handles stay as they are. Each later use goes through Get() and
    // checks for null, so a button without controllers still draws, with a stock of 0.
    if (S::ControllerManager* registry = S::ControllerManager::Instance()) {
        _userController = registry->UserController;
        _audioController = registry->AudioController;
        _powerUpController = registry->PowerUpController;
        _configController = registry->ConfigController;
    }
}

// Creates the widgets once and keeps pointers to those whose state changes later. The fixed texts,
// such as the name and the tooltip's line, are not kept.
void GameplayPowerUpItemUI::Build(engine::GameObject&, PowerUpTypes type, PowerUpConfig config, Parts parts) {
    // The bar may be hidden before its buttons ever wake, and it is arranged while hidden.
    TakeControllers();
    _powerUpType = type;
    _currentPowerUpConfig = std::move(config);
    _parts = std::move(parts);
    engine::GameObject& root = GetGameObject();
    _usePowerUpButton = &Ui::IconButton(root, Ui::Place::Center(kButtonSize, {0, 24}), IconOf(type),
                                        Ui::ButtonStyle::Secondary, [this] { OnPowerUpButtonClicked(); });
    // The icon is the button's own object, so hiding it hides the button, and its position is the
    // button's centre.
    _icon = &_usePowerUpButton->GetGameObject();
    Ui::Text(root, Ui::Place::Center({300, 40}, {0, -76}), ShortName(type), Ui::TextStyle::Caption());
    _lockOverlay = &Ui::Overlay(root).GetGameObject();
    // The shade covers the button but must let touches through, because a tap on a locked button
    // has to reach it to open the tooltip.
    _lockOverlay->GetComponent<engine::Image>()->RaycastTarget = false;
    Ui::AllowOverlap(*_lockOverlay, "the shade over a locked power-up");
    _lockImage =
        &Ui::Icon(root, Ui::Place::Center({80, 80}, {0, 34}), engine::IconShape::Lock, Ui::Palette::TextMuted)
             .GetGameObject();
    Ui::AllowOverlap(*_lockImage, "the padlock on a locked power-up's button");
    _unlockScoreGroup = &Ui::Node(root, "UnlockScore", Ui::Place::Center({200, 44}, {0, -22}));
    Ui::AllowOverlap(*_unlockScoreGroup, "the unlock score on a locked power-up's button");
    _unlockScoreText = &Ui::Text(*_unlockScoreGroup, Ui::Place::Fill(), "0", Ui::TextStyle::Caption());
    // The amount badge and the plus badge below share the corner at (100, 76); ApplyState shows at
    // most one of them.
    _amountGroup =
        &Ui::Panel(root, Ui::Place::Center({64, 64}, {100, 76}), Ui::PanelStyle::Inset()).GetGameObject();
    Ui::AllowOverlap(*_amountGroup, "the amount badge on the button's corner");
    _amountText = &Ui::Text(*_amountGroup, Ui::Place::Fill(), "0", Ui::TextStyle::Caption());
    _addParent =
        &Ui::Icon(root, Ui::Place::Center({60, 60}, {100, 76}), engine::IconShape::Plus).GetGameObject();
    Ui::AllowOverlap(*_addParent, "the plus badge on the button's corner");
    _tooltip = &Ui::Panel(root, Ui::Place::Center({420, 110}, {0, 170})).GetGameObject();
    Ui::AllowOverlap(*_tooltip, "the tooltip floats over the board for a moment");
    Ui::Text(*_tooltip, Ui::Place::Fill(10), "Unlocks at a checkpoint", Ui::TextStyle::Caption());
    _tooltip->SetActive(false);
    // The "+N" rides on a dark badge, so that it reads over the icons it rises from.
    auto& panel = Ui::Panel(_parts.CollectItemContainer != nullptr ? *_parts.CollectItemContainer : root,
                            Ui::Place::Center({170, 90}), Ui::PanelStyle::Inset());
    // Neither the panel, its group nor its text takes touches, so the rising badge does not block
    // what lies under it.
    panel.RaycastTarget = false;
    engine::GameObject& badge = panel.GetGameObject();
    // The group fades the badge and its text together through one alpha value.
    _powerUpCollectAmount = &badge.AddComponent<engine::CanvasGroup>();
    _powerUpCollectAmount->SetBlocksRaycasts(false);
    Ui::AllowOverlap(badge, "the earned amount rises over the icons flying in");
    _powerUpCollectAmountText = &Ui::Text(badge, Ui::Place::Fill(), "", Ui::TextStyle::Amount());
    _powerUpCollectAmountText->RaycastTarget = false;
    badge.SetActive(false);
    // OnEnable returns early as long as there is no button. Switching the slot off and on makes it
    // run again now that widgets, parts and controllers are in place, so the subscriptions get
    // made.
    root.SetActive(false);
    root.SetActive(true);
}

// Asks the ledger each time rather than keeping a copy. Without a ledger the answer is 0, which
// draws the plus badge on an unlocked button.
int GameplayPowerUpItemUI::CurrentAmount() const {
    S::PowerUpController* ledger = _powerUpController.Get();
    return ledger != nullptr ? ledger->GetAppropriatePowerUpDataFromType(_powerUpType).PowerUpAmount : 0;
}

// ApplyState compares this with exactly 1, so a missing config or any other value keeps the unlock
// score hidden.
int GameplayPowerUpItemUI::ShowUnlockScoreStatus() const {
    const S::ConfigController* config = _configController.Get();
    return config != nullptr ? config->GetIntConfig(ShowUnlockScoreKey) : 0;
}

// The unlock flag has to be computed before the arranging step, which draws from it.
void GameplayPowerUpItemUI::PreparePowerUpItemUI() {
    PreparePowerUpUnlockScoreText();
    UpdateIsPowerUpUnlockedStatus();
    ArrangePowerUpUI();
}

void GameplayPowerUpItemUI::PreparePowerUpUnlockScoreText() {
    // The enum's number doubles as the checkpoint tier. If no score lookup was supplied, the text
    // becomes 0.
    const int tier = static_cast<int>(_powerUpType);
    const int score = _parts.TargetScoreOfTier ? _parts.TargetScoreOfTier(tier) : 0;
    if (_unlockScoreText != nullptr)
        _unlockScoreText->SetText(std::to_string(score));
}

// Compares the highest tier passed, in stage or in score progress, with this button's number. With
// 2 tiers passed, numbers 1 and 2 unlock (2 > 0, 2 > 1) and number 3 stays locked (2 > 2 fails).
// Without a user nothing is passed and number 1 stays locked. The flag is refreshed on preparation
// and at the first landing of a fly-in, not on each redraw.
void GameplayPowerUpItemUI::UpdateIsPowerUpUnlockedStatus() {
    const S::UserController* user = _userController.Get();
    const bool stage = _parts.Scene != nullptr && _parts.Scene->IsStageRewardProgressABActive();
    const int passed = user == nullptr ? 0
                       : stage         ? user->GetMaxPassedStageRewardProgressTier()
                                       : user->GetMaxPassedScoreRewardProgressTier();
    // The power-up of number N unlocks once checkpoint tier N has been passed in some game.
    _isPowerUpUnlocked = passed > static_cast<int>(_powerUpType) - 1;
}

void GameplayPowerUpItemUI::SetPowerUpButtonStatus(bool status) {
    // The buttons of this bar stay tappable while locked, so that a tap can show the tooltip.
    if (_usePowerUpButton != nullptr)
        _usePowerUpButton->SetInteractable(true);
    // The status shows only in the shade and the padlock, which always change together here.
    SetActive(_lockOverlay, !status);
    SetActive(_lockImage, !status);
}

// Brings every part to a known starting state, locked and without badges, before ApplyState draws
// the real one.
void GameplayPowerUpItemUI::ArrangePowerUpUI() {
    SetActive(_lockOverlay, false);
    SetActive(_lockImage, false);
    SetActive(_unlockScoreGroup, false);
    SetActive(_amountGroup, false);
    SetActive(_addParent, false);
    SetActive(_icon, true);
    SetPowerUpButtonStatus(false);
    ApplyState();
}

void GameplayPowerUpItemUI::RearrangePowerUpUI() {
    ApplyState();
}

// Draws the button from the unlock flag and the current stock. It ignores the freeze flag, which
// the ledger's event handlers check before they get here.
void GameplayPowerUpItemUI::ApplyState() {
    if (_usePowerUpButton == nullptr)
        return;
    if (!_isPowerUpUnlocked) {
        SetActive(_lockImage, true);
        SetActive(_lockOverlay, true);
        SetActive(_unlockScoreGroup, ShowUnlockScoreStatus() == 1);
        SetActive(_amountGroup, false);
        SetActive(_addParent, false);
        SetPowerUpButtonStatus(false);
        return;
    }
    SetActive(_unlockScoreGroup, false);
    SetActive(_icon, true);
    const int amount = CurrentAmount();
    // A stock of 0 shows the plus and hides the number; a stock of 3 hides the plus and shows "3".
    SetActive(_addParent, amount <= 0);
    SetActive(_amountGroup, amount > 0);
    if (_amountText != nullptr)
        _amountText->SetText(std::to_string(amount));
    // This call also takes the shade and the padlock off a button that has just been unlocked.
    SetPowerUpButtonStatus(true);
}

// Subscribes for as long as the button is enabled and ends with a redraw, which catches stock
// changes that happened while it was disabled.
void GameplayPowerUpItemUI::OnEnable() {
    if (_usePowerUpButton == nullptr)
        return;
    if (S::PowerUpController* ledger = _powerUpController.Get()) {
        // While the freeze flag is set, ledger events leave the button alone. The ledger already
        // holds the new stock when a fly-in starts, so a redraw would show the final number before
        // the icons have landed.
        auto redraw = [this] {
            if (!_powerUpItemUIFreezed)
                RearrangePowerUpUI();
        };
        auto redrawOwn = [this, redraw](PowerUpTypes type) {
            if (type == _powerUpType)
                redraw();
        };
        // A general amount change redraws every button, while use and earn events name a type and
        // redraw only the button of that type.
        _events.emplace_back(ledger->OnPowerUpAmountChange.Subscribe(redraw));
        _events.emplace_back(ledger->OnPowerUpUse.Subscribe(redrawOwn));
        _events.emplace_back(ledger->OnPowerUpEarn.Subscribe(redrawOwn));
        _events.emplace_back(ledger->OnPowerUpButtonClicked.Subscribe(
            [this](PowerUpTypes type) { CloseDialogIfNotClicked(type); }));
    }
    // Lifting a finger closes an open tooltip before its hold time is over.
    if (_parts.Input != nullptr)
        _events.emplace_back(_parts.Input->OnTouchUp.Subscribe([this] { CloseDialog(); }));
    RearrangePowerUpUI();
}

// The next OnEnable subscribes from scratch, so the old subscriptions must go or each event would
// be handled twice.
void GameplayPowerUpItemUI::OnDisable() {
    _events.clear();
}

void GameplayPowerUpItemUI::OnDestroy() {
    _events.clear();
    _popUpSequence.Kill();
}

// The checks run from the broadest to the narrowest: tutorial, board input, lock, stock. A tap
// stopped by the first two has no effect at all, not even a sound.
void GameplayPowerUpItemUI::OnPowerUpButtonClicked() {
    const CalvixGameplayTutorialController* tutorial = _parts.Tutorial;
    // During the tutorial only the power-up it currently names responds, and none does while the
    // power-up tutorial is running.
    if (tutorial != nullptr &&
        ((tutorial->IsTutorialActive() && tutorial->CurrentTutorialPowerUp() != _powerUpType) ||
         tutorial->PowerUpTutorialIsRunning()))
        return;
    if (_parts.Input == nullptr || !_parts.Input->IsInputDetectionActive())
        return;
    if (S::AudioController* audio = _audioController.Get())
        audio->PlayButtonClickSound();
    S::PowerUpController* ledger = _powerUpController.Get();
    // The ledger hears of the tap before lock and stock are looked at, so taps on locked or empty
    // buttons are reported too.
    if (ledger != nullptr)
        ledger->PowerUpButtonClicked(_powerUpType);
    if (!_isPowerUpUnlocked) {
        PlayTooltip();
        return;
    }
    // With nothing in stock the tap opens the offer to earn this power-up instead of preparing it.
    if (CurrentAmount() < 1) {
        if (_parts.Scene != nullptr)
            _parts.Scene->ShowEarnPowerUp(_powerUpType, nullptr, nullptr, nullptr, nullptr);
        return;
    }
    if (ledger != nullptr)
        ledger->PreparePowerUp(_powerUpType);
    // The panel gets a pointer into this component, not a copy, so the entry has to stay in place
    // while the panel reads it.
    if (_parts.Information != nullptr)
        _parts.Information->SetPowerUpInfo(&_currentPowerUpConfig);
}

// ---- The tooltip of a locked button -----------------------------------------------------------------

void GameplayPowerUpItemUI::PlayTooltip() {
    if (_tooltip == nullptr)
        return;
    // A second tap starts the pop-up over: the running sequence is ended first, so that two
    // sequences do not drive the same scale.
    _popUpSequence.Kill();
    engine::Transform& tip = _tooltip->GetTransform();
    tip.SetLocalScale({0, 0, 0});
    _tooltip->SetActive(true);
    // The scale is uniform, so reading x alone gives the starting value, and each step writes all
    // three axes.
    auto scale = [&tip](float to, double seconds, engine::Ease ease, engine::TweenManager& tweens) {
        return tweens
            .To<float>([&tip] { return tip.LocalScale().x; },
                       [&tip](float s) {
                           tip.SetLocalScale({s, s, s});
                       },
                       to, seconds)
            .SetEase(ease);
    };
    engine::TweenManager& tweens = GetRuntime().Tweens();
    engine::GameObject* tooltip = _tooltip;
    // The steps run one after another: grow past full size to 1.3, settle at 1, hold, shrink to 0.
    // The tooltip is then deactivated, which is what CloseDialog and IsTooltipShown look at.
    _popUpSequence = tweens.CreateSequence();
    _popUpSequence.Append(scale(1.3f, TooltipGrowSeconds, engine::Ease::InSine, tweens))
        .Append(scale(1.0f, TooltipSettleSeconds, engine::Ease::OutSine, tweens))
        .AppendInterval(TooltipHoldSeconds)
        .Append(scale(0.0f, TooltipShrinkSeconds, engine::Ease::Linear, tweens))
        .OnComplete([tooltip] { tooltip->SetActive(false); })
        .SetLink(_tooltip->LifeToken());
}

void GameplayPowerUpItemUI::CloseDialog() {
    if (_tooltip == nullptr || !_tooltip->ActiveSelf())
        return;
    // The pop-up may still be growing or holding. It is ended first, and the shrink starts from
    // the scale reached by then instead of jumping to full size. The tooltip stays active until
    // the shrink ends, so closing it again in that time begins a new shrink.
    _popUpSequence.Kill();
    engine::Transform& tip = _tooltip->GetTransform();
    engine::GameObject* tooltip = _tooltip;
    _popUpSequence = GetRuntime().Tweens().CreateSequence();
    _popUpSequence
        .Append(GetRuntime()
                    .Tweens()
                    .To<float>([&tip] { return tip.LocalScale().x; },
                               [&tip](float s) {
                                   tip.SetLocalScale({s, s, s});
                               },
                               0.0f, TooltipShrinkSeconds)
                    .SetEase(engine::Ease::Linear))
        .OnComplete([tooltip] { tooltip->SetActive(false); })
        .SetLink(_tooltip->LifeToken());
}

// The button that was tapped keeps its own tooltip; only the others close theirs.
void GameplayPowerUpItemUI::CloseDialogIfNotClicked(PowerUpTypes clicked) {
    if (clicked != _powerUpType)
        CloseDialog();
}

// ---- The fly-in of earned power-ups ----------------------------------------------------------------

void GameplayPowerUpItemUI::CollectPowerUp(int startPowerUpAmount, int powerUpAmount,
                                           bool showCollectAmountText, engine::Vector2 collectStartPos,
                                           Action onCollectComplete) {
    if (powerUpAmount < 1) {
        // Nothing flies; whoever waits on the flight goes on at once.
        _powerUpItemUIFreezed = false;
        VornActionExtension::SafeInvoke(onCollectComplete);
        return;
    }
    // An earlier fly-in is finished first, so that its callback runs before its record is
    // overwritten below.
    CompleteCollectPowerUpAnimationsImmediately();
    engine::GameObject* container = _parts.CollectItemContainer;
    const engine::Vector3 origin =
        (container != nullptr ? *container : GetGameObject()).GetTransform().Position();
    // A start point less than 0.00001 from (0, 0) counts as not given, and the icons leave from
    // the container's centre. Comparing the squared length with 1e-10 saves a square root.
    const engine::Vector3 start =
        collectStartPos.x * collectStartPos.x + collectStartPos.y * collectStartPos.y < 1e-10f
            ? origin
            : engine::Vector3{collectStartPos.x, collectStartPos.y, 0.0f};
    // The record is fresh and active before the routine starts, so a flight cut short during the
    // routine's first wait still runs its callback.
    _flight = Flight{};
    _flight.active = true;
    _flight.onComplete = std::move(onCollectComplete);
    // A negative start amount is raised to 0, so the count never begins below zero.
    _collectRoutine = StartRoutine(
        CollectRoutine(powerUpAmount, std::max(0, startPowerUpAmount), start, showCollectAmountText));
}

engine::Routine GameplayPowerUpItemUI::CollectRoutine(int powerUpAmount, int startAmount,
                                                      engine::Vector3 start, bool showCollectAmountText) {
    co_await engine::WaitForSecondsRealtime(GetTime().FixedDeltaTime());
    // The stock may have been 0 until now, with the plus showing; the number has to be visible for
    // the count-up.
    SetActive(_amountGroup, true);
    SetActive(_addParent, false);
    if (showCollectAmountText)
        ShowCollectAmountText(powerUpAmount, start);
    // Small amounts send one icon per unit, larger ones stop at the maximum. The amount is at
    // least 1 here, so the division below cannot be by zero.
    _flight.icons = std::min(powerUpAmount, MaxFlyingIcons);
    // Six over five icons count 3, 4, 5, 6, 7 from 2, and the last landing shows the stock of 8.
    _flight.step = powerUpAmount / _flight.icons;
    _flight.running = startAmount;
    // The division drops the remainder: 12 over five icons gives 2 each, so a count from 1 reaches
    // 11 although the stock is 13. The stock read here closes that gap at the last landing.
    _flight.finalAmount = CurrentAmount();
    for (int i = 0; i < _flight.icons; ++i) {
        engine::GameObject& icon =
            Ui::Icon(GetGameObject(), Ui::Place::Center({90, 90}), IconOf(_powerUpType)).GetGameObject();
        icon.GetTransform().SetPosition(start);
        icon.GetTransform().SetLocalScale({0, 0, 0});
        // Listed before its tweens exist, because landing and early completion both find the icon
        // through this list.
        _collectingPowerUps.push_back(&icon);
        engine::Transform& t = icon.GetTransform();
        engine::TweenManager& tweens = GetRuntime().Tweens();
        // Read anew for each icon, so a later one aims at where the button is when that icon
        // leaves.
        const engine::Vector3 target = IconWorldPosition();
        engine::GameObject* flying = &icon;
        // The icon swells to 1.75, then eases down to 1.25, while the move inserted at time 0 runs
        // alongside. InBack draws it back a little before it heads for the button. Unscaled time
        // keeps the flight going when game time stands still.
        tweens.CreateSequence()
            .Append(tweens.To<float>([&t] { return t.LocalScale().x; },
                                     [&t](float s) {
                                         t.SetLocalScale({s, s, s});
                                     },
                                     1.75f, 0.2))
            .Append(tweens.To<float>([&t] { return t.LocalScale().x; },
                                     [&t](float s) {
                                         t.SetLocalScale({s, s, s});
                                     },
                                     1.25f, 0.8))
            .Insert(0.0, tweens
                             .To<engine::Vector3>([&t] { return t.Position(); },
                                                  [&t](engine::Vector3 p) { t.SetPosition(p); }, target,
                                                  kIconFlightSeconds)
                             .SetEase(engine::Ease::InBack, 1.0))
            .SetTimeMode(engine::TimeMode::Unscaled)
            .SetLink(icon.LifeToken())
            .OnComplete([this, flying] { LandIcon(flying); });
        co_await engine::WaitForSecondsRealtime(kIconLaunchInterval);
    }
    // Outlasts the last flight. Five icons leave at 0 to 0.20 s, the last lands at about 1.20 s,
    // and the routine ends at about 1.25 s.
    co_await engine::WaitForSecondsRealtime(1.0);
}

// Counts one icon in. An icon that is no longer listed has been dealt with already and is ignored,
// so none counts twice.
void GameplayPowerUpItemUI::LandIcon(engine::GameObject* icon) {
    auto found = std::find(_collectingPowerUps.begin(), _collectingPowerUps.end(), icon);
    if (found == _collectingPowerUps.end())
        return;
    _collectingPowerUps.erase(found);
    engine::Destroy(*icon);
    if (!_flight.active)
        return;
    // The earned power-up may come with a newly passed checkpoint, so the first landing refreshes
    // the lock. The redraw also writes the full stock, which the running count replaces a few
    // lines below.
    if (_flight.landed == 0) {
        UpdateIsPowerUpUnlockedStatus();
        RearrangePowerUpUI();
    }
    ++_flight.landed;
    _flight.running += _flight.step;
    if (_amountText != nullptr)
        _amountText->SetText(std::to_string(_flight.running));
    if (_flight.landed < _flight.icons)
        return;
    // The flight is closed, the freeze lifted and the exact stock written before the callback
    // runs, so the callback finds the button settled.
    _flight.active = false;
    _powerUpItemUIFreezed = false;
    if (_amountText != nullptr)
        _amountText->SetText(std::to_string(_flight.finalAmount));
    VornActionExtension::SafeInvoke(_flight.onComplete);
}

// Ends a fly-in at once, in this order: no more launches, then the icons in the air, then the
// record. Once every icon has landed the record is inactive, so the callback does not run a second
// time.
void GameplayPowerUpItemUI::CompleteCollectPowerUpAnimationsImmediately() {
    StopRoutine(_collectRoutine);
    // LandIcon erases from the list, so the loop walks a copy.
    std::vector<engine::GameObject*> flying = _collectingPowerUps;
    for (auto it = flying.rbegin(); it != flying.rend(); ++it)
        GetRuntime().Tweens().KillAllLinkedTo((*it)->LifeToken(), true);
    // Removes the icons that are still listed, those whose landing did not run.
    for (engine::GameObject* icon : _collectingPowerUps)
        engine::Destroy(*icon);
    _collectingPowerUps.clear();
    // A flight cut short before all its icons left still ends: its number and its callback.
    if (_flight.active) {
        _flight.active = false;
        _powerUpItemUIFreezed = false;
        RearrangePowerUpUI();
        // No icons means the cut came during the first wait, before the final amount was read; the
        // number from the redraw above then stands.
        if (_amountText != nullptr && _flight.icons > 0)
            _amountText->SetText(std::to_string(_flight.finalAmount));
        // The callback is moved out of the record first, so it may start another fly-in, which
        // replaces the record while the callback is still running.
        Action onComplete = std::move(_flight.onComplete);
        VornActionExtension::SafeInvoke(onComplete);
    }
}

void GameplayPowerUpItemUI::ShowCollectAmountText(int powerUpAmount, engine::Vector3 start) {
    engine::CanvasGroup* group = _powerUpCollectAmount;
    if (group == nullptr || _powerUpCollectAmountText == nullptr)
        return;
    // One badge serves every fly-in. An old fade left running would dim the new text and then
    // switch the badge off.
    for (engine::Tween& tween : _collectAmountTextTweens)
        tween.Kill();
    _collectAmountTextTweens.clear();
    _powerUpCollectAmountText->SetText("+" + std::to_string(powerUpAmount));
    // The previous fade ended at 0, so the alpha has to be restored before the badge shows again.
    group->SetAlpha(1.0f);
    engine::GameObject* badge = &group->GetGameObject();
    engine::Transform* t = &badge->GetTransform();
    t->SetPosition(start);
    t->SetLocalScale(engine::Vector3::Zero());
    badge->SetActive(true);

    engine::TweenManager& tweens = GetRuntime().Tweens();
    const auto link = badge->LifeToken();
    // Measured after the badge has been moved to the start point: from a local height of 100 it
    // rises to 150.
    const float risen = t->LocalPosition().y + 50.0f;
    _collectAmountTextTweens.push_back(
        tweens
            .To<engine::Vector3>([t] { return t->LocalScale(); },
                                 [t](engine::Vector3 s) { t->SetLocalScale(s); }, engine::Vector3::One(), 0.2)
            .SetEase(engine::Ease::OutQuad)
            .SetTimeMode(engine::TimeMode::Unscaled)
            .SetLink(link));
    // Only the height is driven. The position is read again at each step so that x and z keep
    // their values.
    _collectAmountTextTweens.push_back(tweens
                                           .To<float>([t] { return t->LocalPosition().y; },
                                                      [t](float y) {
                                                          const engine::Vector3 p = t->LocalPosition();
                                                          t->SetLocalPosition({p.x, y, p.z});
                                                      },
                                                      risen, _powerUpCollectAmountTextMoveUpDuration)
                                           .SetEase(engine::Ease::InCubic)
                                           .SetTimeMode(engine::TimeMode::Unscaled)
                                           .SetLink(link));
    // Growing, rising and fading are separate tweens started together; the delay alone holds the
    // fade back. Its end switches the badge off.
    _collectAmountTextTweens.push_back(tweens
                                           .To<float>([group] { return group->Alpha(); },
                                                      [group](float a) { group->SetAlpha(a); }, 0.0f, 0.25)
                                           .SetDelay(_powerUpCollectAmountTextFadeOutDelay)
                                           .SetEase(engine::Ease::InCubic)
                                           .SetTimeMode(engine::TimeMode::Unscaled)
                                           .SetLink(link)
                                           .OnComplete([badge] { badge->SetActive(false); }));
}

// ---- What tests and the tutorial read ---------------------------------------------------------------

bool GameplayPowerUpItemUI::IsCollectAmountTextShown() const {
    return _powerUpCollectAmount != nullptr && _powerUpCollectAmount->GetGameObject().ActiveSelf();
}
std::string GameplayPowerUpItemUI::CollectAmountText() const {
    return _powerUpCollectAmountText != nullptr ? _powerUpCollectAmountText->Text() : std::string();
}

// Like the other queries here, this reads the part's own flag and not its parents', so a lock can
// count as shown while the whole bar is hidden.
bool GameplayPowerUpItemUI::IsLockShown() const {
    return _lockImage != nullptr && _lockImage->ActiveSelf();
}
bool GameplayPowerUpItemUI::IsGetMoreShown() const {
    return _addParent != nullptr && _addParent->ActiveSelf();
}
bool GameplayPowerUpItemUI::IsAmountShown() const {
    return _amountGroup != nullptr && _amountGroup->ActiveSelf();
}
bool GameplayPowerUpItemUI::IsUnlockScoreShown() const {
    return _unlockScoreGroup != nullptr && _unlockScoreGroup->ActiveSelf();
}
bool GameplayPowerUpItemUI::IsTooltipShown() const {
    return _tooltip != nullptr && _tooltip->ActiveSelf();
}
std::string GameplayPowerUpItemUI::AmountText() const {
    return _amountText != nullptr ? _amountText->Text() : std::string();
}
std::string GameplayPowerUpItemUI::UnlockScoreText() const {
    return _unlockScoreText != nullptr ? _unlockScoreText->Text() : std::string();
}
// Gives the button's centre in world units, the point the icons fly to. Before Build it falls back
// to the slot's own position.
engine::Vector3 GameplayPowerUpItemUI::IconWorldPosition() const {
    return _icon != nullptr ? _icon->GetTransform().Position() : GetGameObject().GetTransform().Position();
}

// ---- The bar ---------------------------------------------------------------------------------------

PowerUpConfig GameplayPowerUpUI::DefaultConfig(PowerUpTypes type) {
    // Serves as the entry for a type that the configuration does not list.
    PowerUpConfig config;
    config.PowerUpType = type;
    switch (type) {
    case PowerUpTypes::Type1:
        config.PowerUpName = "Hammer";
        config.PowerUpDescription = "Tap a block to smash it.";
        break;
    case PowerUpTypes::Type2:
        config.PowerUpName = "Swap";
        config.PowerUpDescription = "Tap two blocks to swap them.";
        break;
    case PowerUpTypes::Type3:
        config.PowerUpName = "Magnet";
        config.PowerUpDescription = "Tap a block to pull in its equals.";
        break;
    }
    return config;
}

void GameplayPowerUpUI::Build(engine::GameObject& safeArea, GameplayPowerUpItemUI::Parts parts) {
    // The bar is 1000 wide and one slot high, and its lower edge sits on top of the banner's
    // strip.
    _powerUpCanvas =
        &Ui::Node(safeArea, "PowerUpCanvas", Ui::Place::Bottom({1000, kSlotSize.y}, kBannerStrip));
    // Earned power-ups fly in from the middle of the screen.
    parts.CollectItemContainer = &Ui::Node(safeArea, "PowerUpCollectItemContainer", Ui::Place::Fill());
    const S::ConfigController* config = nullptr;
    if (S::ControllerManager* registry = S::ControllerManager::Instance())
        config = registry->ConfigController.Get();
    // Slots stand at -330, 0 and 330. At 300 wide they leave gaps of 30 and take up 960 of the
    // bar's 1000.
    float x = -330.0f;
    for (PowerUpTypes type : {PowerUpTypes::Type1, PowerUpTypes::Type2, PowerUpTypes::Type3}) {
        PowerUpConfig entry = DefaultConfig(type);
        // The first listed entry of the type replaces the default as a whole; later entries of the
        // same type are ignored.
        if (config != nullptr)
            for (const PowerUpConfig& listed : config->PowerUpConfig.PowerUpsConfigABList)
                if (listed.PowerUpType == type) {
                    entry = listed;
                    break;
                }
        engine::GameObject& slot =
            Ui::Node(*_powerUpCanvas, "PowerUpItem", Ui::Place::Center(kSlotSize, {x, 0}));
        auto& item = slot.AddComponent<GameplayPowerUpItemUI>();
        // The parts are passed on unchanged, so all three buttons share the same scene, input and
        // fly-in container.
        item.Build(slot, type, std::move(entry), parts);
        _powerUpItemUIList.push_back(&item);
        x += 330.0f;
    }
    // Hidden only after the buttons are built, so that their off-and-on switch in Build happens
    // under an active bar.
    _powerUpCanvas->SetActive(false);
}

// The ledger rebuilds its configuration before the buttons read their amounts from it.
void GameplayPowerUpUI::PreparePowerUpUI() {
    if (S::ControllerManager* registry = S::ControllerManager::Instance())
        if (S::PowerUpController* ledger = registry->PowerUpController.Get())
            ledger->ReInitializeConfigDict();
    for (GameplayPowerUpItemUI* item : _powerUpItemUIList)
        item->PreparePowerUpItemUI();
}

// Activating the bar enables its buttons again, and each then subscribes and redraws with the
// current stock.
void GameplayPowerUpUI::ShowPowerUpUI() {
    if (_powerUpCanvas != nullptr)
        _powerUpCanvas->SetActive(true);
}

void GameplayPowerUpUI::HidePowerUpUI() {
    if (_powerUpCanvas != nullptr)
        _powerUpCanvas->SetActive(false);
}

// Unlike the button queries, this also takes the parents into account, so it is false when
// something above the bar is hidden.
bool GameplayPowerUpUI::IsShown() const {
    return _powerUpCanvas != nullptr && _powerUpCanvas->ActiveInHierarchy();
}

// Returns null for a type without a button, which includes any type asked for before Build.
GameplayPowerUpItemUI* GameplayPowerUpUI::GetPowerUpUIItem(PowerUpTypes type) const {
    for (GameplayPowerUpItemUI* item : _powerUpItemUIList)
        if (item->GetPowerUpType() == type)
            return item;
    return nullptr;
}

// The bar's upper edge above the bottom of the safe area: 152 + 190 = 342. It follows the two
// constants, so a layout that relies on it moves along with them.
float PowerUpBarTopFromBottom() {
    return kBannerStrip + kSlotSize.y;
}

} // namespace Assets::VornGames::Game::Scripts
