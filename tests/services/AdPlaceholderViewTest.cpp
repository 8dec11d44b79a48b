/*
 * Runs a mediation object and the placeholder view side by side and checks that the view's objects
 * switch on and off with the ad state. The fixture's constructor builds a game canvas, the view
 * and the event handlers, then initializes the mediation, so a test can ask for an ad straight
 * away. A test makes a request, calls Tick, and reads the active flags. Closing runs the other
 * way: a tap on the view's close button ends the ad in the mediation, whose handlers append to the
 * shared events list.
 */
#include "services/AdPlaceholderView.h"

#include <gtest/gtest.h>

#include "../support/ViewStage.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/ViewLayout.h"
#include "platform/AdMediation.h"

using namespace Assets::Scripts;
using platform::AdFormat;

namespace {

class AdPlaceholderViewTest : public ::testing::Test {
protected:
    AdPlaceholderViewTest() {
        Ui::ScreenCanvas game = Ui::MakeScreenCanvas("GameCanvas", 0);
        Ui::Text(game.safeArea->GetGameObject(), Ui::Place::Top({900, 160}, 300), "Score 1,280",
                 Ui::TextStyle::Title());
        root = &engine::GameObject::Create("Registry");
        view = &BuildAdPlaceholderView(*root);
        view->Use(mediation, "banner-unit");
        mediation.Interstitial.Hidden = [this](const std::string&, const platform::AdInfo&) {
            events.push_back("hidden");
        };
        // Both formats share one handler, so events records the order of callbacks but not which
        // format was hidden.
        mediation.Rewarded.Hidden = mediation.Interstitial.Hidden;
        mediation.Rewarded.RewardReceived = [this](const std::string&, const platform::AdInfo&) {
            events.push_back("reward");
        };
        mediation.Initialize({});
        Tick();
    }

    // Polls the mediation before the stage runs, so the view's frame works from the state that
    // this poll left.
    void Tick() {
        mediation.Poll();
        stage.Tick();
    }

    // The tick between load and show lets the load finish; the last one lets the view react to the
    // ad.
    void ShowFullScreen(AdFormat format) {
        if (format == AdFormat::Rewarded) {
            mediation.LoadRewardedAd("rewarded-unit");
            Tick();
            mediation.ShowRewardedAd("rewarded-unit");
        } else {
            mediation.LoadInterstitial("interstitial-unit");
            Tick();
            mediation.ShowInterstitial("interstitial-unit");
        }
        Tick();
    }

    // Call it while the full-screen placeholder is up, since the lookup has to find a button
    // there.
    engine::Vector2 CloseButtonCentre() const {
        engine::Button* button = view->_fullScreen->GetComponentInChildren<engine::Button>(false);
        return button->GetComponent<engine::RectTransform>()->WorldBounds().center();
    }

    platform::AdMediation mediation;
    testing_support::ViewStage stage;
    engine::GameObject* root = nullptr;
    AdPlaceholderView* view = nullptr;
    std::vector<std::string> events;
};

TEST_F(AdPlaceholderViewTest, TheFullScreenPlaceholderFollowsTheAdAndThePlayerClosesIt) {
    EXPECT_FALSE(view->_fullScreen->ActiveSelf());
    ShowFullScreen(AdFormat::Interstitial);
    ASSERT_TRUE(view->_fullScreen->ActiveSelf());
    stage.Save(stage.Draw(), "ad-placeholder-interstitial");
    stage.Tap(CloseButtonCentre());
    Tick();
    EXPECT_FALSE(mediation.Showing());
    EXPECT_FALSE(view->_fullScreen->ActiveSelf());
    EXPECT_EQ(events, std::vector<std::string>{"hidden"});
}

TEST_F(AdPlaceholderViewTest, ClosingARewardedPlaceholderEarnsItsReward) {
    ShowFullScreen(AdFormat::Rewarded);
    EXPECT_TRUE(view->_rewardedCaption->ActiveSelf());
    EXPECT_FALSE(view->_interstitialCaption->ActiveSelf());
    stage.Save(stage.Draw(), "ad-placeholder-rewarded");
    stage.Tap(CloseButtonCentre());
    Tick();
    // The order matters: the reward comes before the hidden event. The extra parentheses keep the
    // list's comma from splitting the macro's arguments.
    EXPECT_EQ(events, (std::vector<std::string>{"reward", "hidden"}));
}

TEST_F(AdPlaceholderViewTest, TheBannerStripShowsWhileTheBannerIsShown) {
    mediation.CreateBanner("banner-unit", platform::AdMediation::BannerPosition::BottomCenter);
    Tick();
    // A created banner is not yet a shown one, so the strip stays off until ShowBanner.
    EXPECT_FALSE(view->_banner->ActiveSelf());
    mediation.ShowBanner("banner-unit");
    Tick();
    ASSERT_TRUE(view->_banner->ActiveSelf());
    const engine::Bitmap frame = stage.Draw();
    stage.Save(frame, "ad-placeholder-banner");
    const engine::Rect strip = view->_banner->GetComponent<engine::RectTransform>()->WorldBounds();
    EXPECT_LT(strip.y, 1.0f) << "the strip sits on the bottom edge";
    mediation.HideBanner("banner-unit");
    Tick();
    EXPECT_FALSE(view->_banner->ActiveSelf());
}

} // namespace
