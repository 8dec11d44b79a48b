#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../player/LedgerFixture.h"
#include "engine/GameObject.h"
#include "engine/TypeName.h"
#include "framework/session/SessionDataController.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "live/ChestQuestController.h"
#include "live/DailyGiftController.h"
#include "live/DailyLimitController.h"
#include "live/DailyReviveWithAdController.h"
#include "live/LifeController.h"
#include "live/PiggyBankQuestArgs.h"
#include "live/PiggyBankQuestController.h"
#include "live/SpecialOfferController.h"
#include "live/StarChestQuestArgs.h"
#include "live/WelcomeOfferArgs.h"
#include "live/WelcomeOfferController.h"
#include "platform/AdvertisingIdService.h"
#include "services/GameViewControllers.h"

namespace economytest {

// The economy's analytics events as names.
class EconomyAnalytics : public ledgertest::RecordingAnalytics {
public:
    void SendPiggyBankFullEvent() override { events.push_back("piggy_bank_full"); }
    void SendClaimDailyGiftEvent(Assets::Scripts::DailyGiftTypes type) override {
        // Uses the type's number, so the entry ends in 10 for OneTimeFree and 20 for
        // ThreeTimeWithAd.
        events.push_back("daily_gift_claim " + std::to_string(static_cast<int>(type)));
    }
    void EarnPowerUpWithGoldClickedEvent() override {
        events.push_back("earn_power_up_popup_earn_with_gold");
    }
    void EarnGoldWithAdPanelEarnWithRewardedAdClickedEvent() override {
        events.push_back("earn_gold_with_ad_panel_rewarded_ad");
    }
    void CrystalPopupClaimX1ClickedEvent() override { events.push_back("crystal_popup_claim_x1"); }
    void CrystalPopupClaimX2ClickedEvent() override { events.push_back("crystal_popup_claim_x2"); }
};

// Stand-in views that keep the record they were opened with, so a test can answer through it.
class ChestPage : public Assets::Scripts::Page {
public:
    // Static because the page queue builds the view and the test holds no instance. The shared
    // pointers keep the arguments usable after the page has gone.
    static inline std::vector<std::shared_ptr<Assets::Scripts::PageArgs::StarChestQuestRewardPageArgs>>
        opened;
    void ArrangePage(const std::shared_ptr<Assets::Scripts::PageArgs>& args) override {
        // Arguments of another type are stored as null, so the list's size still counts the
        // openings; check an entry before using it.
        opened.push_back(
            std::dynamic_pointer_cast<Assets::Scripts::PageArgs::StarChestQuestRewardPageArgs>(args));
    }
};
class PiggyPage : public Assets::Scripts::Page {
public:
    static inline std::vector<std::shared_ptr<Assets::Scripts::PageArgs::PiggyBankQuestRewardPageArgs>>
        opened;
    void ArrangePage(const std::shared_ptr<Assets::Scripts::PageArgs>& args) override {
        opened.push_back(
            std::dynamic_pointer_cast<Assets::Scripts::PageArgs::PiggyBankQuestRewardPageArgs>(args));
    }
};
class OfferPopup : public Assets::Scripts::Popup {
public:
    static inline std::vector<std::shared_ptr<Assets::Scripts::WelcomeOfferPopupArgs>> opened;
    void ArrangePopup(const std::shared_ptr<Assets::Scripts::PopupArgs>& args) override {
        // As with the pages, a null entry means the popup was opened with arguments of a different
        // type.
        opened.push_back(std::dynamic_pointer_cast<Assets::Scripts::WelcomeOfferPopupArgs>(args));
    }
};

// A started game with the economy's controllers attached: the ledger fixture's registry and player
// record, the session values, the popup and page queues with stand-in views, past one more frame.
class EconomyTest : public ledgertest::LedgerTest {
protected:
    EconomyTest() {
        using namespace Assets::Scripts;
        ControllerManager& registry = *ControllerManager::Instance();
        economyAnalytics = &engine::GameObject::Create("EconomyAnalytics").AddComponent<EconomyAnalytics>();
        registry.AnalyticsController = economyAnalytics;
        engine::GameObject& sessionObject = engine::GameObject::Create("SessionDataController");
        // The object stays inactive while the component is added and given its id service, so that
        // the controller wakes at SetActive(true) with the service already in place. Adding it to
        // an active object would turn that order round.
        sessionObject.SetActive(false);
        session = &sessionObject.AddComponent<SessionDataController>();
        session->UseAdvertisingIdService(ids);
        sessionObject.SetActive(true);
        registry.SessionDataController = session;
        ViewControllers views = AttachViewControllers(nullptr, &registry);
        popups = views.popups;
        pages = views.pages;
        // Entries left by an earlier test in the same process would otherwise be counted in this
        // one.
        ChestPage::opened.clear();
        PiggyPage::opened.clear();
        OfferPopup::opened.clear();
        // A slot pairs a name with a function that builds the view on a given root. Assigning it
        // here makes no view; that happens when the function is called.
        pages->_starChestQuestRewardPage = {"ChestPage",
                                            [](engine::GameObject& root) { MakeViewRoot<ChestPage>(root); }};
        pages->_piggyBankQuestRewardPage = {"PiggyPage",
                                            [](engine::GameObject& root) { MakeViewRoot<PiggyPage>(root); }};
        popups->_welcomeOfferPopup = {"OfferPopup",
                                      [](engine::GameObject& root) { MakeViewRoot<OfferPopup>(root); }};

        chest = &Attach(registry.ChestQuestController);
        piggy = &Attach(registry.PiggyBankQuestController);
        gift = &Attach(registry.DailyGiftController);
        revive = &Attach(registry.DailyReviveWithAdController);
        limit = &Attach(registry.DailyLimitController);
        life = &Attach(registry.LifeController);
        welcome = &Attach(registry.WelcomeOfferController);
        special = &Attach(registry.SpecialOfferController);
        // One frame of 1/60 s lets the controllers just attached get through their first update
        // before the test body runs.
        runtime.Tick(1.0 / 60.0);
    }

    // The component type is deduced from the registry field, so naming the field is enough to
    // create the right controller. The object is named after the type, and the field is set once
    // the component exists.
    template <class T> T& Attach(engine::Handle<T>& field) {
        T& controller = engine::GameObject::Create(engine::ShortTypeName<T>()).template AddComponent<T>();
        field = &controller;
        return controller;
    }

    // Moves the device clock to a UTC second in a zone `offsetHours` from UTC.
    void SetClock(int64_t utcSeconds, int offsetHours) {
        // The clock takes milliseconds and the zone takes seconds: SetClock(1000, 3) sets
        // 1,000,000 ms and an offset of 10,800 s. The offset moves local time, and with it the
        // local day, but not the UTC instant.
        clock->SetUtcMilliseconds(utcSeconds * 1000);
        clock->SetUtcOffsetSeconds(offsetHours * 3600);
    }

    // A member and not a local of the constructor, because the session controller goes on using it
    // after the constructor returns.
    platform::AdvertisingIdService ids;
    // The components belong to their game objects. These pointers are for reaching them from a
    // test and are not deleted here.
    EconomyAnalytics* economyAnalytics = nullptr;
    Assets::Scripts::SessionDataController* session = nullptr;
    Assets::Scripts::PopupController* popups = nullptr;
    Assets::Scripts::PageController* pages = nullptr;
    Assets::Scripts::ChestQuestController* chest = nullptr;
    Assets::Scripts::PiggyBankQuestController* piggy = nullptr;
    Assets::Scripts::DailyGiftController* gift = nullptr;
    Assets::Scripts::DailyReviveWithAdController* revive = nullptr;
    Assets::Scripts::DailyLimitController* limit = nullptr;
    Assets::Scripts::LifeController* life = nullptr;
    Assets::Scripts::WelcomeOfferController* welcome = nullptr;
    Assets::Scripts::SpecialOfferController* special = nullptr;
};

} // namespace economytest
