/*
 * Builds the surroundings that popup and page tests share, so that a test only adds its own
 * templates and controllers. PopupStage creates the player, currency, sync and ad components,
 * enters them in one registry, and then builds the view queues and the gameplay presenters over
 * it. Tests drive it by ticking frames, tapping, pressing the back key and ending videos by hand.
 * There are two page queues: pages belongs to the menu layer, presenters.pages to the gameplay
 * layer.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "../support/TempFolder.h"
#include "../support/ViewStage.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "gameplay/GameplayPresenters.h"
#include "platform/PreferenceStore.h"
#include "player/CurrencyDataController.h"
#include "player/ServerSyncController.h"
#include "player/UserController.h"
#include "services/AdvertisementController.h"
#include "services/GameViewControllers.h"

namespace popuptest {

using namespace Assets::VornGames::Game::Scripts;
namespace S = ::Assets::Scripts;

// An ad network the test drives: a rewarded video is loaded or not, and a shown one waits for the test
// to end it.
class ScriptedAds : public S::AdvertisementController {
public:
    bool loaded = false;
    std::vector<std::string> shown;
    std::function<void(bool)> pendingClose;

    bool IsRewardedVideoLoaded() const override { return loaded; }
    void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> onOpened,
                           std::function<void(bool)> onClosed) override {
        shown.push_back(placement);
        if (onOpened)
            onOpened(true);
        // The open is reported at once, but the close callback is kept until EndVideo. A second
        // video shown before that replaces the first one's callback.
        pendingClose = std::move(onClosed);
    }
    void EndVideo(bool rewarded) {
        auto close = std::move(pendingClose);
        // Cleared before the callback runs, because the callback may show another video. Clearing
        // afterwards would drop that video's close, and a moved-from function isn't sure to be
        // empty.
        pendingClose = nullptr;
        ASSERT_TRUE(close) << "no video is showing";
        close(rewarded);
    }
};

// A screen of the test program's shape on the manual clock with a registry, a started player record, the
// menu-layer view queues, the gameplay layer's two presenters and a scripted ad network.
class PopupStage {
public:
    explicit PopupStage(testing_support::ScreenShape shape = testing_support::TestScreenShape())
        : view(shape) {
        registry = &engine::GameObject::Create("ControllerManager").AddComponent<S::ControllerManager>();
        auto opened = platform::PreferenceStore::Open(folder.Path(), [](std::string_view) {});
        EXPECT_TRUE(opened) << opened.Error();
        store = std::move(opened.Value());
        user = &engine::GameObject::Create("UserController").AddComponent<S::UserController>();
        registry->UserController = user;
        // The record gets its store before InitUser starts it. The store lies in this stage's own
        // temporary folder, so tests don't share saved data.
        user->UsePreferenceStore(*store);
        user->InitUser({});
        currency =
            &engine::GameObject::Create("CurrencyDataController").AddComponent<S::CurrencyDataController>();
        registry->CurrencyDataController = currency;
        sync = &engine::GameObject::Create("ServerSyncController").AddComponent<S::ServerSyncController>();
        registry->ServerSyncController = sync;
        ads = &engine::GameObject::Create("AdvertisementController").AddComponent<ScriptedAds>();
        registry->AdvertisementController = ads;
        // Attached once the registry holds the player and ad components, since the queues are
        // built over that registry.
        S::ViewControllers made = S::AttachViewControllers(nullptr, registry);
        popups = made.popups;
        pages = made.pages;
        presenters = BuildGameplayPresenters(30, 40);
        view.Tick();
    }

    void Run(double seconds) {
        // The small margin keeps rounding in the summed frame times from adding a frame: 0.3 s is
        // 18 frames, even if 18 additions of 1/60 end just below 0.3. Zero seconds runs none.
        for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0)
            view.Tick();
    }
    void BackKey() {
        view.stage.GetInput().KeyDown(engine::KeyCode::Escape);
        // The key press needs a frame in which it can be read.
        view.Tick();
    }
    static void Tap(testing_support::ViewStage& stage, const engine::Component& c) {
        // Goes by screen position rather than calling a handler, so the component must have a
        // RectTransform on its own object and be laid out already.
        stage.Tap(c.GetComponent<engine::RectTransform>()->WorldBounds().center());
    }
    void Tap(const engine::Component& c) { Tap(view, c); }
    void Shot(const std::string& name) {
        // Ticks once so that the picture shows the latest changes. This also moves animations on
        // by a frame, which tests that measure time have to allow for.
        view.Tick();
        view.Save(view.Draw(), name);
    }

    testing_support::ViewStage view;
    testing_support::TempFolder folder;
    // Declared after the folder and so destroyed before it, while the directory it was opened in
    // is still there.
    std::unique_ptr<platform::PreferenceStore> store;
    // The raw pointers below refer to components on engine objects, and the stage doesn't own
    // them.
    S::ControllerManager* registry = nullptr;
    S::UserController* user = nullptr;
    S::CurrencyDataController* currency = nullptr;
    S::ServerSyncController* sync = nullptr;
    ScriptedAds* ads = nullptr;
    S::PopupController* popups = nullptr;
    S::PageController* pages = nullptr;
    GameplayPresenters presenters;
};

} // namespace popuptest
