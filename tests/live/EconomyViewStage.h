/*
 * Builds a drawable menu screen over a real player record, so that tests can tap the economy's
 * views and read what they show. The constructor fills the registry in steps: time, log and
 * settings first, then the preference store and the player record, then the ledgers and the
 * session, and the popup and page queues before the economy's controllers. The screen, the gold
 * bar and the view templates come last. A test then passes time with Run, finds the open popup
 * with ActivePopup, taps at a Centre and keeps a picture with Shoot.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "../support/TempFolder.h"
#include "../support/ViewStage.h"
#include "engine/GameObject.h"
#include "engine/TypeName.h"
#include "framework/config/ConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/session/SessionDataController.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/time/TimeController.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/widgets/InformationTextController.h"
#include "live/ChestQuestController.h"
#include "live/DailyGiftController.h"
#include "live/EconomyViews.h"
#include "live/PiggyBankQuestController.h"
#include "live/SpecialOfferController.h"
#include "live/WelcomeOfferController.h"
#include "platform/AdvertisingIdService.h"
#include "platform/PreferenceStore.h"
#include "player/CurrencyDataController.h"
#include "player/LedgerGoldBarUI.h"
#include "player/PowerUpController.h"
#include "player/ServerSyncController.h"
#include "player/UserController.h"
#include "services/GameViewControllers.h"

namespace economyviewtest {

// A screen of the test program's shape on the manual clock with a started player record, the ledgers, the
// queues with the economy's views, the toast and the economy's controllers; the menu's gold bar on a screen
// canvas.
class EconomyViewStage : public testing_support::ViewStage {
public:
    EconomyViewStage() {
        using namespace Assets::Scripts;
        registry = &engine::GameObject::Create("ControllerManager").AddComponent<ControllerManager>();
        registry->TimeController = &Make<TimeController>();
        supportLog = &Make<SupportLogController>();
        // Set before the controller goes into the registry, so that the log's files belong to the
        // temporary folder.
        supportLog->SetDataFolder(folder.Path());
        registry->SupportLogController = supportLog;
        auto& config = Make<ConfigController>();
        // One entry for each of the three types, with just the type filled in; the other fields
        // keep the defaults of PowerUpConfig.
        for (auto type : {PowerUpTypes::Type1, PowerUpTypes::Type2, PowerUpTypes::Type3}) {
            Assets::VornGames::Common::Scripts::PowerUpConfig entry;
            entry.PowerUpType = type;
            config.PowerUpConfig.PowerUpsConfigList.push_back(entry);
        }
        registry->ConfigController = config;
        auto opened = platform::PreferenceStore::Open(folder.Path(), [](std::string_view) {});
        // An EXPECT, since gtest's fatal assertions can't be used in a constructor. The store's
        // own error text goes into the report.
        EXPECT_TRUE(opened) << opened.Error();
        // The stage takes ownership here; the player record below works on this store by
        // reference.
        store = std::move(opened.Value());
        user = &Make<UserController>();
        registry->UserController = user;
        // The store has to be in place before InitUser starts the record on it.
        user->UsePreferenceStore(*store);
        user->InitUser({});
        registry->CurrencyDataController = &Make<CurrencyDataController>();
        powerUps = &Make<PowerUpController>();
        registry->PowerUpController = powerUps;
        sync = &Make<ServerSyncController>();
        registry->ServerSyncController = sync;
        engine::GameObject& sessionObject = engine::GameObject::Create("SessionDataController");
        // Inactive until the id service has been handed over, so that the controller does not wake
        // without it.
        sessionObject.SetActive(false);
        session = &sessionObject.AddComponent<SessionDataController>();
        session->UseAdvertisingIdService(ids);
        sessionObject.SetActive(true);
        registry->SessionDataController = session;
        registry->InformationTextController = BuildInformationTextController(registry->GetGameObject());
        ViewControllers views = AttachViewControllers(nullptr, registry);
        popups = views.popups;
        pages = views.pages;
        chest = &Attach(registry->ChestQuestController);
        piggy = &Attach(registry->PiggyBankQuestController);
        gift = &Attach(registry->DailyGiftController);
        welcome = &Attach(registry->WelcomeOfferController);
        special = &Attach(registry->SpecialOfferController);
        screen = Ui::MakeScreenCanvas("MenuCanvas", 0);
        // Needs the canvas from the line before, because Area() reads its safe area.
        goldBar = &BuildGoldBar<GoldBarUI>(Area());
        Tick();
        EconomyViewTemplates::Install();
        Tick();
    }

    // Creates an object named after the type and returns its component. The object owns it, so
    // callers keep a plain reference or pointer.
    template <class T> T& Make() {
        return engine::GameObject::Create(engine::ShortTypeName<T>()).template AddComponent<T>();
    }
    // The same, and also sets the registry field, whose handle type decides which controller is
    // made.
    template <class T> T& Attach(engine::Handle<T>& field) {
        T& controller = Make<T>();
        field = &controller;
        return controller;
    }

    engine::GameObject& Area() { return screen.safeArea->GetGameObject(); }

    void Run(double seconds) {
        // Counts in steps of 1/60 s, so Run(0.1) is six ticks and Run(0.3) eighteen. The small
        // margin absorbs rounding: six added steps can land just under 0.1 and would otherwise
        // cost a seventh tick. Zero or a negative time runs no tick.
        for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0) {
            Tick();
        }
    }
    // Draws the screen and keeps it under build/test-output/.
    void Shoot(const std::string& name) {
        // The tick brings pending changes onto the screen before it is drawn. It also moves the
        // game on by one frame, which counts in tests that measure time.
        Tick();
        Save(Draw(), name);
    }
    // Null when no popup is active and also when the active one is of another type, so a test
    // asserts it before use.
    template <class T> T* ActivePopup() const { return dynamic_cast<T*>(popups->GetCurrentActivePopup()); }
    // Gives the point to tap. The component's object must have a RectTransform, since the result
    // is not checked for null.
    static engine::Vector2 Centre(const engine::Component& c) {
        return c.GetComponent<engine::RectTransform>()->WorldBounds().center();
    }

    // Declared before the store on purpose: members are destroyed in reverse order, so the store
    // closes while its folder still exists.
    testing_support::TempFolder folder;
    std::unique_ptr<platform::PreferenceStore> store;
    platform::AdvertisingIdService ids;
    // From here on the pointers refer to components owned by their game objects; the stage does
    // not delete them.
    Assets::Scripts::ControllerManager* registry = nullptr;
    Assets::Scripts::SupportLogController* supportLog = nullptr;
    Assets::Scripts::UserController* user = nullptr;
    Assets::Scripts::PowerUpController* powerUps = nullptr;
    Assets::Scripts::ServerSyncController* sync = nullptr;
    Assets::Scripts::SessionDataController* session = nullptr;
    Assets::Scripts::PopupController* popups = nullptr;
    Assets::Scripts::PageController* pages = nullptr;
    Assets::Scripts::ChestQuestController* chest = nullptr;
    Assets::Scripts::PiggyBankQuestController* piggy = nullptr;
    Assets::Scripts::DailyGiftController* gift = nullptr;
    Assets::Scripts::WelcomeOfferController* welcome = nullptr;
    Assets::Scripts::SpecialOfferController* special = nullptr;
    Assets::Scripts::Ui::ScreenCanvas screen;
    Assets::Scripts::GoldBarUI* goldBar = nullptr;
    using PowerUpTypes = Assets::VornGames::Common::Scripts::PowerUpTypes;
};

} // namespace economyviewtest
