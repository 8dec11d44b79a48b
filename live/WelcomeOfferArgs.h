#pragma once

#include <functional>
#include <memory>

#include "engine/Handle.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/ViewArgs.h"

// What opens the welcome offer.
// The queue's Show... calls of these records are defined here, where the records are complete.
namespace Assets::Scripts {

class GoldBarUI;

class WelcomeOfferPopupArgs : public OfferPopupArgs {
public:
    WelcomeOfferPopupArgs(engine::Handle<::Assets::Scripts::GoldBarUI> goldBarUI = {},
                          Action onPurchaseOfferStart = {}, Action onPurchaseOfferSuccess = {},
                          Action onPopupOpen = {}, Action onPopupClose = {})
        : OfferPopupArgs(std::move(onPurchaseOfferStart), std::move(onPurchaseOfferSuccess),
                         std::move(onPopupOpen), std::move(onPopupClose)),
          GoldBarUI(goldBarUI) {}
    engine::Handle<::Assets::Scripts::GoldBarUI> GoldBarUI;
};

inline void PopupController::ShowWelcomeOfferPopup(std::shared_ptr<WelcomeOfferPopupArgs> args) {
    Queue("ShowWelcomeOfferPopup", _welcomeOfferPopup, std::move(args));
}

} // namespace Assets::Scripts
