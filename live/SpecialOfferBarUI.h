/*
 * Declares the offer bar and the function that builds it. The builder fills the public handles,
 * and the private part holds what Start sets up: the controller, the popup flag and the event
 * subscriptions.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/models/SpecialOfferTypes.h"
#include "framework/ui/ViewLayout.h"

namespace Assets::Scripts {

class SpecialOfferController;
class GoldBarUI;

// The seasonal offer's bar with art for four seasons. With no offer available it hides itself as soon
// as it starts.
class SpecialOfferBarUI : public engine::Component {
public:
    engine::Handle<engine::Button> _specialOfferBarButton;
    engine::Handle<engine::RectTransform> _christmasSpecialOfferParent;
    engine::Handle<engine::RectTransform> _valentinesDaySpecialOfferParent;
    engine::Handle<engine::RectTransform> _halloweenSpecialOfferParent;
    engine::Handle<engine::RectTransform> _easterSpecialOfferParent;
    // Handed over by the builder's caller; it is checked on use, so it may be empty.
    engine::Handle<GoldBarUI> _goldBarUI;

    void ArrangeAppropriateUI();
    void OnSpecialOfferBarButtonClicked();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Handle<SpecialOfferController> _specialOfferController;
    // None matches no season, so with this value no art is shown.
    SpecialOfferTypes _currentSpecialOfferType = SpecialOfferTypes::None;
    // Follows the controller's popup open and close events.
    bool _isSpecialOfferPopupShowing = false;
    // Members rather than locals, so that the handlers stay connected until OnDestroy resets them.
    engine::Subscription _purchaseStart;
    engine::Subscription _purchaseSuccess;
    engine::Subscription _popupOpen;
    engine::Subscription _popupClose;
    engine::Subscription _purchased;
};

SpecialOfferBarUI& BuildSpecialOfferBar(engine::GameObject& parent, const Ui::Place& place,
                                        engine::Handle<GoldBarUI> goldBarUI);

} // namespace Assets::Scripts
