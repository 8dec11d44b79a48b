#pragma once

#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "framework/models/ProductTypes.h"
#include "plugins/VornLog/VornLogController.h"

namespace Assets::Scripts {

class UserController;
class ConfigController;
class PopupController;
class PurchaseController;
class TimeController;
class GoldBarUI;

// The welcome offer, a one-time product for new players: the menu opens its popup by itself ten
// minutes after the first start and every half hour after that while the offer is open, which it is
// until bought or until advertisements were removed by another purchase. Its times are device UTC
// seconds in the player record.
class WelcomeOfferController : public engine::Component {
public:
    static constexpr int64_t _tenMinutesInSeconds = 600;
    static constexpr int64_t _twoDaysInSeconds = 172800;
    static constexpr int64_t kShowFrequencySeconds = 1800;

    engine::Event<> OnWelcomeOfferPurchaseStart;
    engine::Event<> OnWelcomeOfferPurchaseSuccess;
    engine::Event<> OnWelcomeOfferPopupOpen;
    engine::Event<> OnWelcomeOfferPopupClose;
    engine::Event<> OnWelcomeOfferPurchased;
    // The two-day window ended (once per expiry).
    engine::Event<> OnWelcomeOfferFinish;

    bool IsWelcomeOfferABActive() const { return true; }
    bool IsWelcomeOfferAvailable() const;
    bool ShouldShowWelcomeOfferPopup() const { return IsWelcomeOfferAvailable(); }
    int64_t GetWelcomeOfferPopupShowFrequency() const { return kShowFrequencySeconds; }
    int64_t GetRemainingTimestampToShowWelcomeOfferPopupNext() const;
    bool IsShowWelcomeOfferPopupNextTimestampPassed() const {
        return GetRemainingTimestampToShowWelcomeOfferPopupNext() <= 0;
    }
    bool ShouldShowWelcomeOfferPopupAutomatic() const;
    // Queues the popup; a showing whose automatic time had come moves the next one half an hour on.
    void ShowWelcomeOfferPopup(engine::Handle<GoldBarUI> goldBarUI, std::function<void()> onComplete);
    bool ShouldShowMenuWelcomeOfferUI() const;
    bool ShouldShowShopPageWelcomeOfferItem() const { return ShouldShowMenuWelcomeOfferUI(); }
    int64_t GetRemainingTimestampToWelcomeOfferFinish() const;
    bool IsWelcomeOfferFinished();

    // The purchase flow's success: a bought offer is recorded; other products are ignored.
    void OnPurchaseItemSucceed(ProductTypes productType);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int64_t Now() const;
    // The first automatic showing is due ten minutes after the first start.
    void SetFirstShowTimeIfUnset();

    engine::Handle<UserController> _userController;
    engine::Handle<ConfigController> _configController;
    engine::Handle<PopupController> _popupController;
    engine::Handle<PurchaseController> _purchaseController;
    engine::Handle<TimeController> _timeController;
    engine::Subscription _userDataLoaded;
    engine::Subscription _purchaseSucceed;
    bool _isWelcomeOfferFinishActionInvoked = false;
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "WelcomeOfferController"};
};

} // namespace Assets::Scripts
