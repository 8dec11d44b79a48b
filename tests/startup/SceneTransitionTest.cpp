#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "../support/TempFolder.h"
#include "StartRun.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "framework/registry/ControllerManager.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/ui/views/PopupController.h"
#include "player/UserController.h"

using namespace Assets::Scripts;
using startuptest::kFrame;
using startuptest::StartRun;

namespace {

// The game on its first menu, the fade into it over, with every announcement and every active scene of
// the transitions that follow written down.
struct TransitionRun {
    TransitionRun() : run(folder, "") {
        EXPECT_TRUE(run.RunUntil([&] { return run.InScene("MenuScene"); }));
        EXPECT_TRUE(run.RunUntil([&] { return !Scenes().IsTransitionRunning(); }));
        announced = Scenes().SceneChanging.Subscribe([this](const std::string& from, const std::string& to) {
            const engine::Image* fade = Scenes().FadeImage.Get();
            journal.push_back("announce " + from + ">" + to +
                              (fade != nullptr && fade->GetGameObject().ActiveSelf() && fade->GetAlpha() > 0
                                   ? " (covered)"
                                   : ""));
        });
        activated = run.runtime.Scenes().ActiveSceneChanged.Subscribe(
            [this](engine::Scene, engine::Scene next) { journal.push_back("active " + next.name); });
        finished = Scenes().SceneChanged.Subscribe(
            [this](engine::Scene, engine::Scene next) { journal.push_back("finished " + next.name); });
    }

    SceneLoadingController& Scenes() { return *run.Registry()->SceneLoadingController; }
    void Run(double seconds, double dt = kFrame) {
        for (double t = 0; t < seconds - 1e-9; t += dt)
            run.runtime.Tick(dt);
    }
    bool RunToTheEnd() {
        return run.RunUntil([&] { return !Scenes().IsTransitionRunning(); });
    }
    int MainMenuEvents() const {
        std::ifstream in(folder.Path() / "data" / "analytics_events.jsonl");
        std::string line;
        int count = 0;
        while (std::getline(in, line))
            count += line.find("sliding_main_menu_scene_opened") != std::string::npos;
        return count;
    }

    testing_support::TempFolder folder;
    StartRun run;
    std::vector<std::string> journal;
    engine::Subscription announced, activated, finished;
};

} // namespace

// The change is announced before the fade begins, and the player record keeps the scene asked for; the
// queues are flushed only when the fade-in is over, so a popup that opens during the fade goes too. Only
// the way to the menu sends the menu's event.
TEST(SceneTransition, AnnouncedBeforeTheFadeFlushedAfterItAndOnlyTheMenuIsReported) {
    TransitionRun t;
    const int menuEvents = t.MainMenuEvents();
    const UserController& user = *t.run.Registry()->UserController;
    t.Scenes().OpenScene("GameplayScene", true);
    EXPECT_EQ(t.journal, std::vector<std::string>{"announce MenuScene>GameplayScene"});
    EXPECT_EQ(user.GetLastOpenSceneName(), "GameplayScene");
    t.Run(0.25);
    bool closed = false;
    PopupController& popups = *t.run.Registry()->PopupController;
    popups.ShowMenuSettingsPopup(std::make_shared<PopupArgs>(Action{}, [&closed] { closed = true; }));
    t.Run(kFrame);
    EXPECT_TRUE(popups.IsPopupActive()) << "the fade is still coming in";
    ASSERT_TRUE(t.RunToTheEnd());
    EXPECT_TRUE(closed);
    EXPECT_FALSE(popups.IsPopupActive());
    EXPECT_EQ(t.MainMenuEvents(), menuEvents) << "a game is no menu";

    t.Scenes().OpenScene("MenuScene", true);
    EXPECT_EQ(user.GetLastOpenSceneName(), "MenuScene");
    ASSERT_TRUE(t.RunToTheEnd());
    EXPECT_EQ(t.MainMenuEvents(), menuEvents + 1);
}

// The loading screen stays fully on until 0.6 s after the load was asked for and fades out over 0.2 s;
// a load that took longer (a frame of a second) starts the fade-out at once. Two pictures take turns.
TEST(SceneTransition, TheLoadingScreenShowsAtLeastSixTenthsOfASecondAndItsPicturesAlternate) {
    TransitionRun t;
    SceneLoadingController& scenes = t.Scenes();
    struct Case {
        double loadSeconds;
        double coveredUntil; // after the load was asked for
        double goneBy;
    } cases[] = {{kFrame, 0.55, 0.85}, {1.0, 1.0, 1.25}};
    std::vector<int> pictures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loadSeconds);
        scenes.OpenSceneWithLoading(t.run.InScene("MenuScene") ? "GameplayScene" : "MenuScene");
        pictures.push_back(scenes.LastLoadingImageIndex());
        // The loading screen's own fade-in, up to the frame in which the load is asked for.
        ASSERT_TRUE(t.run.RunUntil([&] { return t.run.runtime.Scenes().IsLoadPending(); }, 1.0, 0.01));
        t.run.runtime.Tick(c.loadSeconds); // the frame in which the new scene becomes active
        double since = c.loadSeconds;
        const engine::CanvasGroup& background = *scenes.LoadingBackground;
        for (; since < c.coveredUntil - 1e-9; since += 0.05) {
            EXPECT_FLOAT_EQ(background.Alpha(), 1.0f) << since << " s after the load was asked for";
            t.run.runtime.Tick(0.05);
        }
        t.run.runtime.Tick(0.1);
        EXPECT_LT(background.Alpha(), 1.0f)
            << "fading out " << since + 0.1 << " s after the load was asked for";
        for (since += 0.1; since < c.goneBy + 0.05; since += 0.05)
            t.run.runtime.Tick(0.05);
        EXPECT_FALSE(scenes.LoadingScreen->ActiveSelf());
        EXPECT_FALSE(scenes.IsTransitionRunning());
    }
    for (int i = 0; i < 2; ++i) {
        scenes.OpenSceneWithLoading(t.run.InScene("MenuScene") ? "GameplayScene" : "MenuScene");
        pictures.push_back(scenes.LastLoadingImageIndex());
        ASSERT_TRUE(t.RunToTheEnd());
    }
    for (std::size_t i = 1; i < pictures.size(); ++i)
        EXPECT_NE(pictures[i], pictures[i - 1]) << "transition " << i;
}

// A request made while the screen is still being covered takes the place of the running one: one load,
// of the newer scene. A request made once the load was asked for waits for the running transition and
// then runs in full, announced when it starts.
TEST(SceneTransition, OverlappingRequestsAreCoalescedOrRunOneAfterTheOther) {
    TransitionRun t;
    t.Scenes().OpenScene("GameplayScene", true);
    t.Run(0.2);
    t.Scenes().OpenSceneWithLoading("MenuScene");
    ASSERT_TRUE(t.RunToTheEnd());
    EXPECT_EQ(t.journal, (std::vector<std::string>{"announce MenuScene>GameplayScene",
                                                   "announce MenuScene>MenuScene (covered)",
                                                   "active MenuScene", "finished MenuScene"}));

    t.journal.clear();
    t.Scenes().OpenScene("GameplayScene", true);
    ASSERT_TRUE(t.run.RunUntil([&] { return t.run.runtime.Scenes().IsLoadPending(); }, 1.0));
    t.Scenes().OpenScene("MenuScene", true);
    ASSERT_TRUE(t.run.RunUntil([&] { return t.run.InScene("GameplayScene"); }));
    ASSERT_TRUE(
        t.run.RunUntil([&] { return t.run.InScene("MenuScene") && !t.Scenes().IsTransitionRunning(); }));
    EXPECT_EQ(t.journal,
              (std::vector<std::string>{"announce MenuScene>GameplayScene", "active GameplayScene",
                                        "finished GameplayScene", "announce GameplayScene>MenuScene",
                                        "active MenuScene", "finished MenuScene"}));
}
