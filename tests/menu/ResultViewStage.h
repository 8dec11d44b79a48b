/*
 * Builds a complete small game around the result views, so tests exercise real controllers and a
 * real account on disk. The constructor creates the controllers one after another, hangs them on
 * the registry, and ends by signing a player in through the cloud backend. From then on a test
 * moves time with Frame or Run, finds the open view by type and takes pictures. The log, the
 * preferences and the backend share one temporary folder, and the backend reads the stage's manual
 * clock.
 */
#pragma once

// A phone screen on the manual clock with a signed-in player, the popup and page queues with the
// tournament and result views, both leaderboard caches and the menu's gold bar.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../support/TempFolder.h"
#include "../support/ViewStage.h"
#include "engine/GameObject.h"
#include "engine/TypeName.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/time/TimeController.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "menu/ResultViewTemplates.h"
#include "platform/CloudBackend.h"
#include "platform/PreferenceStore.h"
#include "player/FirebaseController.h"
#include "player/LeaderboardController.h"
#include "player/LedgerGoldBarUI.h"
#include "player/UserController.h"
#include "player/WeeklyMinigameLeaderboardController.h"
#include "services/GameViewControllers.h"

namespace resultviewtest {

using WeeklyRow = Assets::Scripts::Model::DTO::Leaderboard::WeeklyMinigameLeaderboardDataDTO;
using AllTimeRow = Assets::Scripts::Model::DTO::Leaderboard::AllTimeMinigameLeaderboardDataDTO;
using WeeklyBoard = Assets::Scripts::Model::DTO::Leaderboard::WeeklyMinigameLeaderboardDTO;
using AllTimeBoard = Assets::Scripts::Model::DTO::Leaderboard::AllTimeMinigameLeaderboardDTO;

class ResultViewStage : public testing_support::ViewStage {
public:
    // The backend is built in the initialiser list from the folder, and its clock function reads
    // the base class's clock. The registry comes first in the body because the later steps store
    // their controllers in it.
    ResultViewStage()
        : backend(
              folder.Path(), [this] { return clock->UtcNowMilliseconds(); }, FastHashing()) {
        using namespace Assets::Scripts;
        registry = &engine::GameObject::Create("ControllerManager").AddComponent<ControllerManager>();
        registry->TimeController = &Make<TimeController>();
        auto& log = Make<SupportLogController>();
        log.SetDataFolder(folder.Path());
        registry->SupportLogController = log;
        auto opened = platform::PreferenceStore::Open(folder.Path(), [](std::string_view) {});
        // An ASSERT can't stand in a constructor, since it returns from the function, so the
        // failure is recorded with an EXPECT.
        EXPECT_TRUE(opened) << opened.Error();
        store = std::move(opened.Value());
        firebase = &Make<FirebaseController>();
        firebase->UseCloudBackend(backend);
        registry->FirebaseController = firebase;
        user = &Make<UserController>();
        registry->UserController = user;
        // The store is attached before InitUser, so that the user is set up with it in place.
        user->UsePreferenceStore(*store);
        user->InitUser({});
        leaderboards = &Make<LeaderboardController>();
        registry->LeaderboardController = leaderboards;
        tournament = &Make<WeeklyMinigameLeaderboardController>();
        registry->WeeklyMinigameLeaderboardController = tournament;
        ViewControllers views = AttachViewControllers(nullptr, registry);
        popups = views.popups;
        pages = views.pages;
        screen = Ui::MakeScreenCanvas("MenuCanvas", 0);
        goldBar = &BuildGoldBar<GoldBarUI>(screen.safeArea->GetGameObject());
        Tick();
        Assets::Scripts::InstallResultViewTemplates();
        // Comes last because signing in runs frames, which need the controllers and the screen
        // above.
        SignIn();
    }

    // Gives the component a game object of its own, named after its type. The reference stays with
    // the scene; callers keep plain pointers to it.
    template <class T> T& Make() {
        return engine::GameObject::Create(engine::ShortTypeName<T>()).template AddComponent<T>();
    }

    void Frame() {
        // Waiting for background work before polling makes an answer arrive in the same frame on a
        // slow machine as on a fast one.
        backend.WaitForWork();
        backend.Poll();
        Tick();
    }
    void Run(double seconds) {
        // The small margin absorbs the rounding of the summed steps, so Run(0.5) is 30 frames and
        // not 31. A length between two frames is rounded up.
        for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0) {
            Frame();
        }
    }
    void Shoot(const std::string& name) {
        // One more tick lets changes made just before the call reach the picture. It also moves
        // the stage on a little, which counts in tests that time a sequence.
        Tick();
        Save(Draw(), name);
    }
    // Null when nothing is active or when the active popup has another type, so a test can also
    // use it to check which one is open.
    template <class T> T* ActivePopup() const { return dynamic_cast<T*>(popups->GetCurrentActivePopup()); }
    template <class T> T* ActivePage() const {
        // The page controller hands out a const view, but tests press its buttons.
        return dynamic_cast<T*>(const_cast<Assets::Scripts::View*>(pages->ActiveView()));
    }
    static engine::Vector2 Centre(const engine::Component& c) {
        return c.GetComponent<engine::RectTransform>()->WorldBounds().center();
    }
    std::string Me() const { return user->GetUserId(); }

    // The folder is declared before the store and the backend because members are built in this
    // order and the backend needs its path. It is also destroyed after them, while they may still
    // have files there.
    testing_support::TempFolder folder;
    std::unique_ptr<platform::PreferenceStore> store;
    platform::CloudBackend backend;
    Assets::Scripts::ControllerManager* registry = nullptr;
    Assets::Scripts::FirebaseController* firebase = nullptr;
    Assets::Scripts::UserController* user = nullptr;
    Assets::Scripts::LeaderboardController* leaderboards = nullptr;
    Assets::Scripts::WeeklyMinigameLeaderboardController* tournament = nullptr;
    Assets::Scripts::PopupController* popups = nullptr;
    Assets::Scripts::PageController* pages = nullptr;
    Assets::Scripts::Ui::ScreenCanvas screen;
    Assets::Scripts::GoldBarUI* goldBar = nullptr;

private:
    // Static because it runs in the initialiser list, before the stage is complete. The low round
    // count keeps registering quick, as a stage is built for each test.
    static platform::CloudBackend::Options FastHashing() {
        platform::CloudBackend::Options options;
        options.PasswordHashIterations = 1000;
        return options;
    }
    // Both steps answer through callbacks, so frames are run until the flag is set, up to 600
    // frames or ten seconds of stage time. The flags only say that an answer came; whether it was
    // a success shows in the user id at the end.
    void SignIn() {
        bool initialised = false, registered = false;
        firebase->InitializeFirebase([&](bool) { initialised = true; });
        for (int i = 0; i < 600 && !initialised; ++i) {
            Frame();
        }
        firebase->RegisterFirebase("r2d2@results.test", "9f8e7d6c5b4a39281706",
                                   [&](const auto&) { registered = true; });
        for (int i = 0; i < 600 && !registered; ++i) {
            Frame();
        }
        ASSERT_FALSE(Me().empty());
    }
};

// Weekly rows from (user id, rank, score); nicknames are "<id>-nick".
inline std::vector<WeeklyRow> WeeklyRows(std::initializer_list<std::tuple<std::string, int, int>> rows) {
    // The given order is kept and nothing is sorted by rank, so a test can hand in a shuffled
    // board on purpose.
    std::vector<WeeklyRow> out;
    for (const auto& [id, rank, score] : rows) {
        WeeklyRow row;
        row.userId = id;
        row.nickname = id + "-nick";
        row.rank = rank;
        row.score = score;
        out.push_back(row);
    }
    return out;
}

} // namespace resultviewtest
