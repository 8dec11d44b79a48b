/*
 * Shows a button for a seasonal offer and hides itself when none is available. Start finds the
 * controller, arranges the bar and then subscribes to the controller's events, which freeze the
 * gold bar, track the popup and remove the bar after a purchase. OnDestroy drops these
 * subscriptions. BuildSpecialOfferBar creates the widgets and fills the handles, which must be
 * done before Start reads them.
 */
#include "live/SpecialOfferBarUI.h"

#include "framework/registry/ControllerManager.h"
#include "live/EconomyViewParts.h"
#include "live/SpecialOfferController.h"
#include "player/LedgerGoldBarUI.h"

namespace Assets::Scripts {

using EconomyView::SetShown;

// Without a controller the bar ends up hidden and subscribes to nothing.
void SpecialOfferBarUI::Start() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _specialOfferController = registry->SpecialOfferController;
    }
    _isSpecialOfferPopupShowing = false;
    // Has to follow the controller lookup, because an empty handle counts as no offer. It may
    // switch the object off, yet the subscriptions below are still made.
    ArrangeAppropriateUI();
    if (SpecialOfferController* offer = _specialOfferController.Get()) {
        // The handlers capture a raw this, so they must not outlive the bar; OnDestroy sees to
        // that.
        _purchaseStart = offer->OnSpecialOfferPurchaseStart.Subscribe([this] {
            if (GoldBarUI* bar = _goldBarUI.Get()) {
                bar->SetGoldBarFreezeStatus(true);
            }
        });
        _purchaseSuccess = offer->OnSpecialOfferPurchaseSuccess.Subscribe([] {});
        _popupOpen = offer->OnSpecialOfferPopupOpen.Subscribe([this] { _isSpecialOfferPopupShowing = true; });
        _popupClose =
            offer->OnSpecialOfferPopupClose.Subscribe([this] { _isSpecialOfferPopupShowing = false; });
        // The type is ignored: whichever offer was bought, the whole bar goes.
        _purchased = offer->OnSpecialOfferPurchased.Subscribe(
            [this](SpecialOfferTypes) { GetGameObject().SetActive(false); });
    }
}

// Without these resets, an event raised later would call into a destroyed bar.
void SpecialOfferBarUI::OnDestroy() {
    _purchaseStart.Reset();
    _purchaseSuccess.Reset();
    _popupOpen.Reset();
    _popupClose.Reset();
    _purchased.Reset();
}

void SpecialOfferBarUI::ArrangeAppropriateUI() {
    const std::pair<engine::Handle<engine::RectTransform>, SpecialOfferTypes> art[] = {
        {_christmasSpecialOfferParent, SpecialOfferTypes::Christmas},
        {_valentinesDaySpecialOfferParent, SpecialOfferTypes::ValentinesDay},
        {_halloweenSpecialOfferParent, SpecialOfferTypes::Halloween},
        {_easterSpecialOfferParent, SpecialOfferTypes::Easter}};
    // At most one season matches. With None no entry does, so all four pictures are hidden.
    for (const auto& [parent, type] : art) {
        SetShown(parent, type == _currentSpecialOfferType);
    }
    SpecialOfferController* offer = _specialOfferController.Get();
    // Switches the whole object, so the button disappears together with the art.
    GetGameObject().SetActive(offer != nullptr && offer->IsSpecialOfferAvailable());
}

void SpecialOfferBarUI::OnSpecialOfferBarButtonClicked() {
    EconomyView::PlayClickSound();
    if (SpecialOfferController* offer = _specialOfferController.Get()) {
        offer->ShowSpecialOfferPopup(_currentSpecialOfferType);
    }
}

// The returned reference is to the component on the new node, so it is valid as long as that node
// is.
SpecialOfferBarUI& BuildSpecialOfferBar(engine::GameObject& parent, const Ui::Place& place,
                                        engine::Handle<GoldBarUI> goldBarUI) {
    auto& node = Ui::Node(parent, "SpecialOfferBarUI", place);
    auto& bar = node.AddComponent<SpecialOfferBarUI>();
    bar._goldBarUI = goldBarUI;
    bar._specialOfferBarButton =
        &Ui::IconButton(node, Ui::Place::Fill(), engine::IconShape::Star, Ui::ButtonStyle::Gold,
                        [&bar] { bar.OnSpecialOfferBarButtonClicked(); });
    const std::pair<const char*, engine::IconShape> seasons[] = {{"Christmas", engine::IconShape::Star},
                                                                 {"ValentinesDay", engine::IconShape::Heart},
                                                                 {"Halloween", engine::IconShape::Triangle},
                                                                 {"Easter", engine::IconShape::Diamond}};
    // Must keep the order of seasons, as the loop pairs them by index: entry 2 puts the Halloween
    // triangle into _halloweenSpecialOfferParent.
    engine::Handle<engine::RectTransform>* parts[] = {
        &bar._christmasSpecialOfferParent, &bar._valentinesDaySpecialOfferParent,
        &bar._halloweenSpecialOfferParent, &bar._easterSpecialOfferParent};
    // The bound is the length of both arrays. A new season needs an entry in each, a higher bound
    // and a row in ArrangeAppropriateUI.
    for (int i = 0; i < 4; ++i) {
        auto& art = Ui::Icon(node, Ui::Place::Center({80, 80}, {0, 0}), seasons[i].second, Ui::Palette::Text);
        art.GetGameObject().SetName(seasons[i].first);
        *parts[i] = art.GetComponent<engine::RectTransform>();
    }
    return bar;
}

} // namespace Assets::Scripts
