/*
 * Shows a score and a crystal count and lets the player take the crystals as they are, or
 * multiplied in return for a rewarded video. ArrangePopup copies the record and starts an
 * indicator sweeping over a bar; the multiplier it last read is the one the multiply button uses.
 * That button stops the sweep and then shows a video, waits for one to load, or goes straight to
 * the payout. Both claim paths share _isClaimed, so just one of them pays. The template at the end
 * builds the view and wires its fields and buttons.
 */
#include "live/CrystalPopup.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Console.h"
#include "engine/Runtime.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/ui/ViewLayout.h"
#include "live/CrystalArgs.h"
#include "live/CrystalReward.h"
#include "live/EconomyViewParts.h"
#include "services/AdvertisementController.h"
#include "services/AnalyticsController.h"

namespace Assets::Scripts {

using EconomyView::SetShown;
using EconomyView::SetText;

namespace {
// Looked up afresh on every call instead of being cached, so the polling in AdCheck notices a
// controller that turns up or goes away between two passes.
AdvertisementController* Ads() {
    ControllerManager* registry = ControllerManager::Instance();
    return registry != nullptr ? registry->AdvertisementController.Get() : nullptr;
}
} // namespace

// Without a registry both handles stay empty; the code that uses them checks for that, so the
// popup works without analytics or support log.
void CrystalPopup::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _analyticsController = registry->AnalyticsController;
        _supportLogController = registry->SupportLogController;
    }
}

// Ends the routines and tweens this popup started, so none goes on working on a view that is being
// torn down.
void CrystalPopup::OnDestroy() {
    StopCollectCrystals();
    StopAdCheckCoroutine();
    StopGamificationSequence(false);
}

void CrystalPopup::SupportLog(const std::string& line) const {
    if (SupportLogController* log = _supportLogController.Get()) {
        log->Log(line, typeid(CrystalPopup), SupportLogType::INFO);
    }
}

// Copies everything needed out of the record, then resets what an earlier showing may have
// changed: the multiplier, the displayed count and the labels. The sweep starts last, once the
// default multiplier is in place, because its updates overwrite that value.
void CrystalPopup::ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) {
    if (auto args = std::dynamic_pointer_cast<CrystalPopupArgs>(popupArgs)) {
        _score = args->Score;
        _crystalCount = args->CrystalCount;
        _onClaimX1 = args->OnClaimX1;
        _onClaimX3 = args->OnClaimX3;
    } else {
        engine::Console::LogError("[CrystalPopup] -> arranged with a record of another kind");
    }
    // The close callback belongs to the base record, so it is taken even when the cast above
    // failed. `popupArgs` itself must not be null.
    _onPopupClose = popupArgs->OnPopupClose;
    _claimMultiplier = CrystalReward::kDefaultMultiplier;
    _shownCrystalCount = _crystalCount;
    SetText(_scoreText, std::to_string(_score));
    SetText(_crystalCountText, std::to_string(_crystalCount));
    UpdateClaimMultiplierText();
    // The pool is built on the first arrangement and reused on later ones. If the template is not
    // valid no pool exists, and CollectCrystals then counts up without flying anything.
    if (!_hasCrystalPool && _crystalItemTemplate.IsValid()) {
        _hasCrystalPool = true;
        _crystalPool = engine::ObjectPool(
            _crystalItemTemplate, _crystalItemContainer ? &_crystalItemContainer->GetGameObject() : nullptr);
    }
    StartGamificationSequence();
}

// The same text goes to three stacked labels that together form one outlined number, so they must
// change together or the layers would show different values.
void CrystalPopup::UpdateClaimMultiplierText() {
    const std::string text = CrystalReward::MultiplierText(_claimMultiplier);
    for (const auto& label : {_multiplierText, _multiplierOutlineText, _multiplierUnderlayText}) {
        SetText(label, text);
    }
}

// Runs on each update of the sweep. The multiplier comes from the indicator's anchored x, so the
// bar's zones and MultiplierAt have to use the same coordinates.
void CrystalPopup::ReadMultiplier() {
    engine::RectTransform* indicator = _indicator.Get();
    if (indicator == nullptr) {
        return;
    }
    const float multiplier = CrystalReward::MultiplierAt(indicator->AnchoredPosition().x);
    // Exact float comparison is enough here: the goal is only to skip rewriting the labels while
    // the value stays the same.
    if (multiplier != _claimMultiplier) {
        _claimMultiplier = multiplier;
        UpdateClaimMultiplierText();
    }
}

// Also serves as a restart: the old sweep is killed and the indicator goes back to its starting
// end, so two sequences never move it at once.
void CrystalPopup::StartGamificationSequence() {
    StopGamificationSequence(false);
    engine::RectTransform* indicator = _indicator.Get();
    if (indicator == nullptr) {
        return;
    }
    indicator->SetAnchoredPosition({kIndicatorStartX, kIndicatorY});
    engine::TweenManager& tweens = GetRuntime().Tweens();
    engine::Handle<CrystalPopup> self(this);
    // The outer lambda may capture locals by reference because it is called only inside this
    // method. The update callback lives on with the tween and therefore carries a handle by value.
    auto leg = [&](float toX) {
        return EconomyView::MoveTo(tweens, *indicator, {toX, kIndicatorY}, 0.8, engine::Ease::InOutSine)
            .OnUpdate([self] {
                if (CrystalPopup* popup = self.Get()) {
                    popup->ReadMultiplier();
                }
            });
    };
    _indicatorSequence = tweens.CreateSequence();
    // One cycle runs to the opposite end and back, 0.8 each way and 1.6 in total. Since the second
    // leg ends where the first began, the endless loop has no visible jump.
    _indicatorSequence.Append(leg(-kIndicatorStartX)).Append(leg(kIndicatorStartX)).SetLoops(-1);
}

// With `complete` false the indicator stays where it was stopped and _claimMultiplier keeps its
// last reading, which the claim relies on.
void CrystalPopup::StopGamificationSequence(bool complete) {
    _indicatorSequence.Kill(complete);
    _indicatorSequence = {};
}

void CrystalPopup::SetButtonsInteractableStatus(bool status) {
    EconomyView::SetInteractable(_claimButton, status);
    EconomyView::SetInteractable(_adButton, status);
}

// Switches the button into or out of its waiting look: when disabled, the icon is dimmed and the
// preloader is shown. SetButtonsInteractableStatus touches neither of these, so after a wait this
// method is needed to restore the button fully.
void CrystalPopup::SetAdButtonInteractable(bool status) {
    EconomyView::SetInteractable(_adButton, status);
    EconomyView::SetIconDimmed(_adIcon, !status);
    SetShown(_preloader, !status);
}

void CrystalPopup::OnClaimX1CrystalButtonClicked() {
    if (_isClaimed) {
        return;
    }
    // Set before the callback and the close, so a second tap or a video result arriving later
    // finds the claim already taken.
    _isClaimed = true;
    EconomyView::PlayClickSound();
    SetButtonsInteractableStatus(false);
    StopGamificationSequence(false);
    if (AnalyticsController* analytics = _analyticsController.Get()) {
        analytics->CrystalPopupClaimX1ClickedEvent();
    }
    if (_onClaimX1) {
        // Hands over the plain count, untouched by the multiplier. No crystals fly on this path;
        // the popup closes right after.
        _onClaimX1(_crystalCount);
    }
    ClosePopup(false, _onPopupClose);
}

// A tap here does not claim yet: _isClaimed is set only in OnRewardedClosed, so the plain claim
// stays possible while a video is loading.
void CrystalPopup::OnClaimXMoreCrystalButtonClicked() {
    if (_isClaimed) {
        return;
    }
    SupportLog("OnClaimX3MoreButtonClicked");
    EconomyView::PlayClickSound();
    // Freezes the multiplier before it is used below; a sweep still running could change it
    // between the tap and the payout.
    StopGamificationSequence(false);
    _multipliedCount = CrystalReward::MultipliedCount(_claimMultiplier, _crystalCount);
    // The extra crystals on top of the plain count: a multiplied count of 20 for 10 crystals gives
    // 10. This is also the number that flies to the counter.
    _difference = _multipliedCount - _crystalCount;
    // With no whole extra crystal to gain there is no reason to show a video, so the claim goes on
    // as if one had been watched. The collection then has nothing to fly and the popup closes at
    // once.
    if (_difference < 1) {
        SetAdButtonInteractable(false);
        OnRewardedClosed(true);
        return;
    }
    AdvertisementController* ads = Ads();
    if (ads != nullptr && ads->IsRewardedVideoLoaded()) {
        // The click is reported only when a video is ready, so taps that merely start the wait are
        // not counted.
        if (AnalyticsController* analytics = _analyticsController.Get()) {
            analytics->CrystalPopupClaimX2ClickedEvent();
        }
        SetAdButtonInteractable(false);
        engine::Handle<CrystalPopup> self(this);
        // The result arrives after this method has returned, possibly when the popup is gone,
        // which is why it goes through a handle and not `this`.
        ads->ShowRewardedVideo("CrystalOffer", {}, [self](bool success) {
            if (CrystalPopup* popup = self.Get()) {
                popup->OnRewardedClosed(success);
            }
        });
        return;
    }
    SetAdButtonInteractable(false);
    // No video yet: the button waits behind the preloader until AdCheck enables it. The sweep
    // stays stopped meanwhile, so the next tap uses the multiplier frozen by this one.
    StartAdCheckCoroutine();
}

// Common end of the video path and of the path without a video. The first test drops a result that
// comes after the popup closed or after the plain claim was taken, which would otherwise pay
// twice.
void CrystalPopup::OnRewardedClosed(bool success) {
    if (IsPopupClosed() || _isClaimed) {
        return;
    }
    if (!success) {
        // The buttons come back with the advertisement button whole again, so the next tap can try again.
        SetButtonsInteractableStatus(true);
        SetAdButtonInteractable(true);
        // Starts the sweep from its first position, so the next attempt gets a newly read
        // multiplier and not the one from the failed video.
        StartGamificationSequence();
        return;
    }
    _isClaimed = true;
    SetButtonsInteractableStatus(false);
    if (_onClaimX3) {
        // The reward is reported before the animation starts, so the payout does not depend on the
        // crystals finishing their flight.
        _onClaimX3(_claimMultiplier, _multipliedCount, _difference);
    }
    engine::Handle<CrystalPopup> self(this);
    // Closing is left to the end of the animation; with nothing to collect the callback runs
    // immediately.
    StartCollectCrystals(_difference, [self] {
        if (CrystalPopup* popup = self.Get()) {
            popup->ClosePopup(false, popup->_onPopupClose);
        }
    });
}

// Stops an earlier poll first, so at most one runs however often the button is tapped.
void CrystalPopup::StartAdCheckCoroutine() {
    StopAdCheckCoroutine();
    _adCheck = StartRoutine(AdCheck());
}

void CrystalPopup::StopAdCheckCoroutine() {
    StopRoutine(_adCheck);
}

// Checks at once and then every second until a video is loaded. It only enables the button; the
// player has to tap again to watch. The wait uses real time, so a paused or slowed game clock does
// not hold it up.
engine::Routine CrystalPopup::AdCheck() {
    for (;;) {
        AdvertisementController* ads = Ads();
        if (ads != nullptr && ads->IsRewardedVideoLoaded()) {
            SetAdButtonInteractable(true);
            co_return;
        }
        co_await engine::WaitForSecondsRealtime(1.0);
    }
}

// Filters out counts of zero and below, which CollectCrystals could not handle because it divides
// by the number of items. The callback still runs then, so the caller's close is not lost.
void CrystalPopup::StartCollectCrystals(int count, Action onComplete) {
    StopCollectCrystals();
    if (count <= 0) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    _collect = StartRoutine(CollectCrystals(count, std::move(onComplete)));
}

void CrystalPopup::ShakeCrystalIcon() {
    engine::RectTransform* icon = _crystalIcon.Get();
    if (icon == nullptr) {
        return;
    }
    // Crystals land faster than a shake of 0.2 ends. Killing the old shake can leave the icon at a
    // distorted scale, so it is set back to 1 before the next one; otherwise the distortion would
    // add up.
    _iconShake.Kill();
    icon->GetTransform().SetLocalScale({1, 1, 1});
    engine::Handle<engine::RectTransform> target(icon);
    _iconShake = GetRuntime()
                     .Tweens()
                     .Shake<engine::Vector3>(
                         [target] {
                             return target ? target->GetTransform().LocalScale() : engine::Vector3{1, 1, 1};
                         },
                         [target](engine::Vector3 scale) {
                             if (auto* t = target.Get()) {
                                 t->GetTransform().SetLocalScale(scale);
                             }
                         },
                         engine::Vector3{0.3f, 0.3f, 0.3f}, 0.2, 10, 90.0, true)
                     .SetTimeMode(engine::TimeMode::Unscaled);
}

// The routine ends first so that it launches no further crystals while the flights are being
// killed. Its completion callback is dropped with it, so stopping a collection does not close the
// popup.
void CrystalPopup::StopCollectCrystals() {
    StopRoutine(_collect);
    for (engine::Tween& tween : _flying) {
        tween.Kill();
    }
    _flying.clear();
    _iconShake.Kill();
}

// Launches up to ten crystals, counts up as they land, then sets the exact total and calls back.
// `count` must be positive. Both parameters are taken by value so that the coroutine keeps its own
// copies after the caller has returned.
engine::Routine CrystalPopup::CollectCrystals(int count, Action onComplete) {
    const int items = std::min(count, 10);
    // Each crystal stands for an equal share: 25 crystals on 10 items make 2.5 apiece, while 4
    // crystals fly as 4 items of 1.
    const float perItem = static_cast<float>(count) / static_cast<float>(items);
    _shownCrystalCount = _crystalCount;
    // Shared between this routine and the landing callbacks, which run at different times; the
    // shared pointer keeps the counter alive for whichever ends last.
    auto arrived = std::make_shared<int>(0);
    engine::TweenManager& tweens = GetRuntime().Tweens();
    engine::Random& random = GetRuntime().GetRandom();
    engine::Handle<CrystalPopup> self(this);
    const bool canFly = _hasCrystalPool && _crystalIcon;
    for (int i = 0; i < items; ++i) {
        auto land = [self, arrived, perItem] {
            CrystalPopup* popup = self.Get();
            if (popup == nullptr) {
                return;
            }
            ++*arrived;
            // Rounding down keeps the counter from overshooting: at 2.5 apiece it rises by 2 per
            // landing, 20 in all, and the 5 still missing are added by the exact total at the end.
            popup->_shownCrystalCount += static_cast<int>(std::floor(perItem));
            SetText(popup->_crystalCountText, std::to_string(popup->_shownCrystalCount));
        };
        if (!canFly) {
            land();
        } else {
            engine::GameObject& item =
                _crystalPool.Spawn(_crystalItemContainer ? &_crystalItemContainer->GetGameObject() : nullptr);
            auto* rect = item.GetComponent<engine::RectTransform>();
            if (rect != nullptr) {
                // Scatters the start points up to 200 units to each side, so the crystals do not
                // leave as a single stack.
                EconomyView::Place(*rect, {random.Range(-200.0f, 200.0f), random.Range(-200.0f, 200.0f)},
                                   0.0f);
                engine::Sequence flight = tweens.CreateSequence();
                flight.Append(EconomyView::ScaleTo(tweens, *rect, 1.6f, 0.2, engine::Ease::OutQuad))
                    .Append(EconomyView::ScaleTo(tweens, *rect, 1.2f, 0.6, engine::Ease::OutQuad));
                const engine::Vector3 target = _crystalIcon->GetTransform().Position();
                engine::Handle<engine::GameObject> itemHandle(&item);
                // Inserted at 0 so that the move runs alongside the scaling: 0.2 plus 0.6 matches
                // its 0.8, and both end together. Positions are world positions, as the item and
                // the icon have different parents.
                flight.Insert(0.0, tweens
                                       .To<engine::Vector3>(
                                           [itemHandle] {
                                               return itemHandle ? itemHandle->GetTransform().Position()
                                                                 : engine::Vector3{};
                                           },
                                           [itemHandle](engine::Vector3 p) {
                                               if (auto* o = itemHandle.Get()) {
                                                   o->GetTransform().SetPosition(p);
                                               }
                                           },
                                           target, 0.8)
                                       .SetEase(engine::Ease::InBack));
                flight.SetTimeMode(engine::TimeMode::Unscaled);
                // The item goes back to the pool before the landing is counted, so by the time the
                // last arrival releases the loop below, the items are already returned.
                flight.OnComplete([self, itemHandle, land] {
                    if (CrystalPopup* popup = self.Get()) {
                        if (auto* o = itemHandle.Get()) {
                            popup->_crystalPool.Despawn(*o);
                        }
                        popup->ShakeCrystalIcon();
                    }
                    land();
                });
                _flying.push_back(flight);
            } else {
                land();
            }
        }
        co_await engine::WaitForSecondsRealtime(0.05);
    }
    // The last crystals are still in the air when the launch loop ends. Ten of them leave within
    // about 0.5 seconds, each flying 0.8, so the last lands at roughly 1.25.
    while (*arrived < items) {
        co_await engine::NextFrame{};
    }
    _flying.clear();
    // Replaces the rounded running count with the exact total, then leaves it readable for 0.3
    // seconds before the callback closes the popup.
    _shownCrystalCount = _crystalCount + count;
    SetText(_crystalCountText, std::to_string(_shownCrystalCount));
    co_await engine::WaitForSecondsRealtime(0.3);
    if (onComplete) {
        onComplete();
    }
}

// --- Template -----------------------------------------------------------------------------------------

engine::Template CrystalPopupTemplate() {
    return {
        "CrystalPopup", [](engine::GameObject& root) {
            auto& popup = MakeViewRoot<CrystalPopup>(root);
            auto& box = Ui::Dialog(root, {960, 1100}, "Crystals").GetGameObject();
            Ui::Text(box, Ui::Place::Center({400, 60}, {0, 350}), "Score", Ui::TextStyle::Caption());
            popup._scoreText =
                &Ui::Text(box, Ui::Place::Center({500, 90}, {0, 290}), "0", Ui::TextStyle::Heading());
            auto& crystal = Ui::Icon(box, Ui::Place::Center({130, 130}, {-90, 170}),
                                     engine::IconShape::Diamond, Ui::Hex(0x7FD6FF));
            popup._crystalIcon = crystal.GetComponent<engine::RectTransform>();
            popup._crystalCountText =
                &Ui::Text(box, Ui::Place::Center({260, 110}, {100, 170}), "0", Ui::TextStyle::Amount());
            // The bar: five zones, 1.4 at both ends to 2.0 in the middle; the indicator sweeps over it.
            auto& bar = Ui::Node(box, "MultiplierBar", Ui::Place::Center({820, 90}, {0, 40}));
            // The bar's contents are laid out 2480 units wide, from -1240 to 1240, and squeezed to
            // 820 on screen. The indicator moves in those same units, so changing this scale
            // alters the look but not which multiplier is read.
            bar.GetTransform().SetLocalScale({820.0f / 2480.0f, 1.0f, 1.0f});
            const struct {
                float from, to;
                engine::Color color;
            } zones[] = {{-1240, -980, Ui::Palette::Danger}, {-980, -656, Ui::Palette::Secondary},
                         {-656, -243, Ui::Palette::Primary}, {-243, 238, Ui::Palette::Gold},
                         {238, 654, Ui::Palette::Primary},   {654, 974, Ui::Palette::Secondary},
                         {974, 1240, Ui::Palette::Danger}};
            for (const auto& zone : zones) {
                // Turns the edges into width and centre: -1240 to -980 becomes 260 wide around
                // -1110, about 86 units on screen after the bar's scaling.
                Ui::Panel(bar,
                          Ui::Place::Center({zone.to - zone.from, 80}, {(zone.from + zone.to) / 2.0f, 0}),
                          {zone.color, zone.color, 0.0f, 0.0f, {0, 0}, {0, 0, 0, 0}});
            }
            // The indicator's track sits so that its resting height lands just under the bar.
            auto& track = Ui::Node(bar, "IndicatorTrack",
                                   Ui::Place::Center({10, 10}, {0, -CrystalPopup::kIndicatorY - 60}));
            // Placed at the sweep's own start, so the view already looks right before
            // StartGamificationSequence sets the same position again.
            auto& indicator = Ui::Icon(
                track,
                Ui::Place::Center({150, 80}, {CrystalPopup::kIndicatorStartX, CrystalPopup::kIndicatorY}),
                engine::IconShape::Triangle, Ui::Palette::Text);
            popup._indicator = indicator.GetComponent<engine::RectTransform>();
            // The lowest layer is shifted by 3 to the right and 3 down against the other two,
            // which makes it a drop shadow. The texts here are placeholders until ArrangePopup
            // writes the real multiplier.
            popup._multiplierUnderlayText = &Ui::Text(box, Ui::Place::Center({300, 110}, {3, -103}), "2.0",
                                                      {Ui::FontSize::Title, Ui::Palette::Shadow, true});
            popup._multiplierOutlineText = &Ui::Text(box, Ui::Place::Center({300, 110}, {0, -100}), "2.0",
                                                     {Ui::FontSize::Title, Ui::Palette::GoldDeep, true});
            popup._multiplierText = &Ui::Text(box, Ui::Place::Center({300, 110}, {0, -100}), "2.0",
                                              {Ui::FontSize::Heading + 8, Ui::Palette::Gold, true});
            auto& ad =
                Ui::TextButton(box, Ui::Place::Bottom({560, 150}, 230), "Multiply", Ui::ButtonStyle::Primary,
                               [&popup] { popup.OnClaimXMoreCrystalButtonClicked(); });
            popup._adButton = &ad;
            popup._adIcon = &Ui::Icon(ad.GetGameObject(), Ui::Place::Center({70, 70}, {-210, 0}),
                                      engine::IconShape::Play);
            popup._preloader = EconomyView::Preloader(box, Ui::Place::Bottom({120, 120}, 245).Moved(350, 0));
            popup._claimButton =
                &Ui::TextButton(box, Ui::Place::Bottom({420, 130}, 70), "Claim", Ui::ButtonStyle::Secondary,
                                [&popup] { popup.OnClaimX1CrystalButtonClicked(); });
            auto& container = Ui::Node(box, "CrystalItems", Ui::Place::Center({10, 10}, {0, 60}));
            popup._crystalItemContainer = container.GetComponent<engine::RectTransform>();
            // Only a recipe is stored here; the pool made in ArrangePopup creates the items from
            // it.
            popup._crystalItemTemplate = {
                "CrystalItem", [](engine::GameObject& item) {
                    item.AddComponent<engine::RectTransform>().SetSizeDelta({70, 70});
                    auto& image = item.AddComponent<engine::Image>();
                    image.SetSprite(engine::Sprite::Icon("crystal", engine::IconShape::Diamond));
                    image.SetColor(Ui::Hex(0x7FD6FF));
                    // Keeps flying crystals from catching taps meant for the controls beneath
                    // them.
                    image.RaycastTarget = false;
                }};
        }};
}

} // namespace Assets::Scripts
