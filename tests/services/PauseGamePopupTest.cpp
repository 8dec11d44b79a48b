#include "services/PauseGamePopup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../framework/ui/ViewTestViews.h"
#include "services/AdvertisementController.h"
#include "services/AnalyticsController.h"

namespace {

using namespace viewtest;

// The override keeps the names in order and does not call the base class, so a click only ends up
// in this list.
class RecordingAnalytics : public AnalyticsController {
public:
    std::vector<std::string> clicked;
    void SenButtonClicked(const std::string& buttonName) override { clicked.push_back(buttonName); }
};

// An ad network with an interstitial ready: it holds the close callback until the test closes the ad.
class ScriptedAds : public AdvertisementController {
public:
    // While this is false a request goes on to the base class, which leaves the popup free to act
    // at once.
    bool haveInterstitial = false;
    std::vector<std::string> placements;
    // Holds one callback at a time: a further request would replace it. CloseAd needs one stored
    // here, since calling an empty std::function throws.
    std::function<void(bool)> pendingClose;

    void ShowInterstitial(const std::string& placement, std::function<void(bool)> onOpened,
                          std::function<void(bool)> onClosed, BaseGoldBarUI* bar,
                          BaseGameplaySceneController* scene) override {
        placements.push_back(placement);
        // The popup is expected to pass neither an opened callback nor a gold bar nor a scene.
        // This is checked on each request, whether or not an interstitial is ready.
        EXPECT_FALSE(onOpened);
        EXPECT_EQ(bar, nullptr);
        EXPECT_EQ(scene, nullptr);
        if (!haveInterstitial) {
            AdvertisementController::ShowInterstitial(placement, onOpened, std::move(onClosed));
            return;
        }
        pendingClose = std::move(onClosed);
    }
    void CloseAd() {
        // The callback is moved out and the member cleared before the call, so a request made from
        // inside the callback can store its own without being wiped afterwards.
        auto close = std::move(pendingClose);
        pendingClose = nullptr;
        close(true);
    }
};

enum class Press { Home, Continue, CloseButton, BackKey };

class PauseGamePopupTest : public ::testing::Test {
protected:
    PauseGamePopupTest() {
        ads = &engine::GameObject::Create("AdvertisementController").AddComponent<ScriptedAds>();
        analytics = &engine::GameObject::Create("AnalyticsController").AddComponent<RecordingAnalytics>();
        // The registry entries and the popup template have to be in place before a test calls
        // OpenPause; the Tick at the end gives the new objects a frame first.
        q.registry->AdvertisementController = ads;
        q.registry->AnalyticsController = analytics;
        q.popups->_pauseGamePopup = PauseGamePopupTemplate();
        q.view.Tick();
    }

    PauseGamePopup& OpenPause() {
        // The middle callback is left empty and the last one counts closes, so Continue, the close
        // button and the back key all show up in the same counter.
        q.popups->ShowPauseGamePopup(
            std::make_shared<PausePopupArgs>([this] { ++homes; }, Action{}, [this] { ++closes; }, 7));
        // Long enough for the popup to scale in, so that taps aimed at the buttons' centres land
        // on them.
        q.view.Tick(0.3);
        auto* popup = dynamic_cast<PauseGamePopup*>(q.popups->GetCurrentActivePopup());
        EXPECT_NE(popup, nullptr);
        return *popup;
    }

    void Do(Press press, PauseGamePopup& popup) {
        switch (press) {
        case Press::Home:
            q.view.Tap(Centre(*popup._homeButton));
            break;
        case Press::Continue:
            q.view.Tap(Centre(*popup._resumeButton));
            break;
        case Press::CloseButton:
            // The close button is found as the first one listed for the popup, so a change in
            // button order would make this case tap another.
            q.view.Tap(Centre(*Buttons(popup).front()));
            break;
        case Press::BackKey:
            q.view.stage.GetInput().KeyDown(engine::KeyCode::Escape);
            q.view.Tick();
            break;
        }
    }

    bool PopupUp() const { return q.popups->IsPopupActive(); }

    ViewQueues q;
    ScriptedAds* ads = nullptr;
    RecordingAnalytics* analytics = nullptr;
    int homes = 0, closes = 0;
};

// With no interstitial to show, each button acts at once; every later press, tap or back key does
// nothing, so neither a second advertisement nor a second event nor a second action can follow.
TEST_F(PauseGamePopupTest, PauseButtonsActAtOnceWithoutAnAdAndOnlyOnce) {
    struct Case {
        Press press;
        std::vector<std::string> events;
        int homes;
        int closes;
        // Home leaves the popup up, because the scene change that follows it is what clears it;
        // the other presses close it.
        bool stillUp;
    };
    const Case cases[] = {
        {Press::Home, {"pause_home_button"}, 1, 0, true},
        {Press::Continue, {"pause_continue_button"}, 0, 1, false},
        {Press::CloseButton, {}, 0, 1, false},
        {Press::BackKey, {}, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.press));
        homes = closes = 0;
        analytics->clicked.clear();
        ads->placements.clear();
        PauseGamePopup& popup = OpenPause();
        EXPECT_TRUE(popup._homeButton->Interactable());
        EXPECT_TRUE(popup._resumeButton->Interactable());

        // The press may destroy the popup, so the handle is checked before the reference is used
        // again.
        engine::Handle<PauseGamePopup> handle(&popup);
        Do(c.press, popup);
        q.view.Tick();
        if (c.stillUp) {
            ASSERT_TRUE(handle);
            EXPECT_FALSE(popup._homeButton->Interactable());
            EXPECT_FALSE(popup._resumeButton->Interactable());
            // The first press is among the four repeated here, so the counts below prove that it
            // does not work twice either.
            for (Press again : {Press::Home, Press::Continue, Press::CloseButton, Press::BackKey})
                Do(again, popup);
        }
        EXPECT_EQ(analytics->clicked, c.events);
        // A single placement even after the four extra presses of the Home case, so those asked
        // for no further interstitial.
        EXPECT_EQ(ads->placements, std::vector<std::string>{"Pause"});
        EXPECT_EQ(homes, c.homes);
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(PopupUp(), c.stillUp);
        EXPECT_EQ(q.PopupDark(), c.stillUp) << "the overlay goes with the last popup";
        q.popups->FlushForSceneChange(); // what the home action's scene change does
        q.view.Tick();
    }
}

// A shown interstitial holds the press: the popup waits under it and acts once it has closed.
TEST_F(PauseGamePopupTest, PauseWaitsForTheInterstitialToClose) {
    ads->haveInterstitial = true;
    PauseGamePopup& popup = OpenPause();
    q.view.stage.GetInput().KeyDown(engine::KeyCode::Escape);
    // Far longer than the opening needs, to show that the popup waits for the callback and not for
    // a span of time.
    q.view.Tick(5.0);
    q.view.stage.GetInput().KeyDown(engine::KeyCode::Escape);
    q.view.Tick();
    ASSERT_TRUE(PopupUp());
    EXPECT_EQ(ads->placements.size(), 1u) << "a second back key asks for no second advertisement";
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(popup._resumeButton->Interactable());

    ads->CloseAd();
    // There is no Tick between CloseAd and this check: the popup has to go within the callback
    // itself.
    EXPECT_FALSE(PopupUp());
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(analytics->clicked.empty()) << "the back key sends no event";
}

// A scene change while the advertisement shows closes the popup (its close callback runs then); the
// advertisement closing later must neither reach the gone popup nor run home or close a second time.
TEST_F(PauseGamePopupTest, AnAdClosingAfterTheSceneChangeRunsNothingMore) {
    ads->haveInterstitial = true;
    for (Press press : {Press::Home, Press::Continue}) {
        SCOPED_TRACE(static_cast<int>(press));
        homes = closes = 0;
        Do(press, OpenPause());
        q.popups->FlushForSceneChange();
        q.view.Tick();
        // The flush alone brings this to one. CloseAd then runs the held callback, and the counts
        // must stay at one close and no home.
        EXPECT_EQ(closes, 1);
        ads->CloseAd();
        q.view.Tick();
        EXPECT_EQ(homes, 0);
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(PopupUp());
    }
}

// The pause popup over a menu stand-in, once scaled in; the picture goes to build/test-output/.
TEST_F(PauseGamePopupTest, Screenshot) {
    Ui::ScreenCanvas screen = Ui::MakeScreenCanvas("GameCanvas", 0);
    Ui::Text(screen.safeArea->GetGameObject(), Ui::Place::Top({900, 160}, 300), "Score 1,280",
             Ui::TextStyle::Title());

    OpenPause();
    const engine::Bitmap pause = q.view.Draw();
    q.view.Save(pause, "pause-game-popup");
    // A pixel near the corner, outside the dialog, shows the overlay alone. Its three channels
    // together must stay below half the backdrop's: for a backdrop sum of 300, under 150.
    const engine::Color32 corner = pause.AtScreen(4, 4);
    const engine::Color32 backdrop = engine::Color32::From(Ui::Palette::Backdrop);
    EXPECT_LT(corner.r + corner.g + corner.b, (backdrop.r + backdrop.g + backdrop.b) / 2)
        << "the overlay darkens the game behind the pause dialog";
}

} // namespace
