/*
 * Decides when the welcome offer may appear, queues its popup and records its purchase. Two
 * timestamps in the user record steer it, with 0 standing for not set yet: the next automatic
 * showing, and the end of a two-day window that opens with the first showing. Start fetches the
 * other controllers and subscribes to purchase and user events, and OnDestroy lets go of both. The
 * finish event has no timer of its own: it is raised from inside IsWelcomeOfferFinished, so
 * somebody has to keep asking.
 */
#include "live/WelcomeOfferController.h"

#include <algorithm>
#include <memory>

#include "framework/registry/ControllerManager.h"
#include "framework/time/TimeController.h"
#include "framework/ui/views/PopupController.h"
#include "live/WelcomeOfferArgs.h"
#include "live/WhileAlive.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"
#include "services/PurchaseController.h"

namespace Assets::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;

void WelcomeOfferController::Start() {
    _isWelcomeOfferFinishActionInvoked = false;
    ControllerManager* registry = ControllerManager::Instance();
    if (registry == nullptr) {
        return;
    }
    _userController = registry->UserController;
    _configController = registry->ConfigController;
    _popupController = registry->PopupController;
    _purchaseController = registry->PurchaseController;
    _timeController = registry->TimeController;
    if (PurchaseController* purchases = _purchaseController.Get()) {
        _purchaseSucceed = purchases->OnPurchaseItemSucceed.Subscribe(
            [this](ProductTypes product, const std::string&, const std::string&, const std::string&,
                   const std::string&, double, float, bool) { OnPurchaseItemSucceed(product); });
    }
    if (UserController* user = _userController.Get()) {
        // The record may still be on its way: the schedule is set on the loaded one.
        if (user->IsUserDataLoaded()) {
            SetFirstShowTimeIfUnset();
        }
        // Subscribed even when the record is already loaded. A second run changes nothing, since
        // only a timestamp of 0 is filled in.
        _userDataLoaded = user->OnUserDataLoaded.Subscribe([this] { SetFirstShowTimeIfUnset(); });
    }
}

void WelcomeOfferController::OnDestroy() {
    // Both callbacks capture a bare `this`, so they must be dropped before the component goes
    // away.
    _userDataLoaded.Reset();
    _purchaseSucceed.Reset();
}

int64_t WelcomeOfferController::Now() const {
    TimeController* time = _timeController.Get();
    return time != nullptr ? time->GetClientUTCTimestampInSeconds() : 0;
}

void WelcomeOfferController::SetFirstShowTimeIfUnset() {
    UserController* user = _userController.Get();
    if (user != nullptr && user->GetShowWelcomeOfferPopupNextTimestamp() == 0) {
        user->SetShowWelcomeOfferPopupNextTimestamp(Now() + _tenMinutesInSeconds);
    }
}

bool WelcomeOfferController::IsWelcomeOfferAvailable() const {
    UserController* user = _userController.Get();
    // Removed advertisements close the offer too, as being free of them is part of what it sells.
    return user != nullptr && !user->GetIsWelcomeOfferPurchased() && !user->GetIsAdsRemoved();
}

int64_t WelcomeOfferController::GetRemainingTimestampToShowWelcomeOfferPopupNext() const {
    UserController* user = _userController.Get();
    return user != nullptr ? std::max<int64_t>(0, user->GetShowWelcomeOfferPopupNextTimestamp() - Now()) : 0;
}

bool WelcomeOfferController::ShouldShowWelcomeOfferPopupAutomatic() const {
    // The availability test is needed beside the time: without a user the remaining time is 0,
    // which alone would read as due.
    return IsWelcomeOfferAvailable() && GetRemainingTimestampToShowWelcomeOfferPopupNext() <= 0;
}

bool WelcomeOfferController::ShouldShowMenuWelcomeOfferUI() const {
    UserController* user = _userController.Get();
    // The user is used without a check of its own because IsWelcomeOfferAvailable is false for a
    // null one and the && stops there.
    return IsWelcomeOfferAvailable() && user->GetIsFirstWelcomeOfferShown();
}

int64_t WelcomeOfferController::GetRemainingTimestampToWelcomeOfferFinish() const {
    UserController* user = _userController.Get();
    return user != nullptr ? std::max<int64_t>(0, user->GetWelcomeOfferFinishTimestamp() - Now()) : 0;
}

bool WelcomeOfferController::IsWelcomeOfferFinished() {
    if (GetRemainingTimestampToWelcomeOfferFinish() > 0) {
        // Time left arms the event again, so a window that is set anew can raise it once more at
        // its end.
        _isWelcomeOfferFinishActionInvoked = false;
        return false;
    }
    if (!_isWelcomeOfferFinishActionInvoked) {
        // Set before the event is raised, so a listener that calls back into this method does not
        // raise it a second time.
        _isWelcomeOfferFinishActionInvoked = true;
        VornActionExtension::SafeInvoke(OnWelcomeOfferFinish);
    }
    return true;
}

void WelcomeOfferController::ShowWelcomeOfferPopup(engine::Handle<GoldBarUI> goldBarUI,
                                                   std::function<void()> onComplete) {
    UserController* user = _userController.Get();
    PopupController* popups = _popupController.Get();
    if (user == nullptr || popups == nullptr) {
        return;
    }
    // Only the first showing opens the window; later ones find a value here and leave the end
    // where it was.
    if (user->GetWelcomeOfferFinishTimestamp() == 0) {
        user->SetWelcomeOfferFinishTimestamp(Now() + _twoDaysInSeconds);
    }
    using Self = WelcomeOfferController;
    // The popup may still hold these callbacks when this controller is gone, hence the alive
    // checks. The closing one is written out by hand because the caller's onComplete has to run in
    // either case.
    popups->ShowWelcomeOfferPopup(std::make_shared<WelcomeOfferPopupArgs>(
        goldBarUI,
        WhileAlive(this, [](Self& c) { VornActionExtension::SafeInvoke(c.OnWelcomeOfferPurchaseStart); }),
        WhileAlive(this, [](Self& c) { VornActionExtension::SafeInvoke(c.OnWelcomeOfferPurchaseSuccess); }),
        WhileAlive(this, [](Self& c) { VornActionExtension::SafeInvoke(c.OnWelcomeOfferPopupOpen); }),
        [self = engine::Handle<Self>(this), onComplete = std::move(onComplete)] {
            if (Self* alive = self.Get()) {
                VornActionExtension::SafeInvoke(alive->OnWelcomeOfferPopupClose);
            }
            VornActionExtension::SafeInvoke(onComplete);
        }));
    if (!user->GetIsFirstWelcomeOfferShown()) {
        user->SetIsFirstWelcomeOfferShown(true);
    }
    // A popup opened by hand with five minutes to go leaves those five minutes as they are. Only a
    // showing that was already due sets the next to 1800 seconds from now.
    if (GetRemainingTimestampToShowWelcomeOfferPopupNext() == 0) {
        user->SetShowWelcomeOfferPopupNextTimestamp(Now() + kShowFrequencySeconds);
    }
}

void WelcomeOfferController::OnPurchaseItemSucceed(ProductTypes productType) {
    if (productType != ProductTypes::WelcomeOffer) {
        return;
    }
    if (UserController* user = _userController.Get()) {
        user->SetIsWelcomeOfferPurchased(true);
    }
    VornActionExtension::SafeInvoke(OnWelcomeOfferPurchased);
}

} // namespace Assets::Scripts
