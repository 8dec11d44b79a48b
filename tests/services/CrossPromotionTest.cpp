/*
 * Exercises the promotion video that can take the place of an ordinary interstitial, along with
 * the address filter and the level-end popup. The fixture wires network state, config, video
 * player and URL opener together and makes an ad ready; tests then pick the video's position with
 * SwitchOn and ask the ad controller for an interstitial. Time moves through Tick, which brings on
 * the skip button, the end card and the moment it can be closed. The daily show count decides
 * whether the video is due, so a test that needs a new day sets it back to 0.
 */
#include "../support/LayoutCheck.h"
#include "../support/TestPaths.h"
#include "services/CrossPromotionController.h"

#include <gtest/gtest.h>

#include "../support/ReachabilitySettings.h"
#include "../support/TempFolder.h"
#include "AdvertisementTestSupport.h"
#include "engine/Stage.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/TtfTextRasterizer.h"
#include "framework/ui/Look.h"
#include "framework/ui/views/PopupController.h"
#include "platform/Reachability.h"
#include "platform/UrlOpener.h"
#include "platform/VideoPlayer.h"
#include "player/NetworkController.h"
#include "services/CrossPromotionArgs.h"
#include "services/CrossPromotionConfigController.h"
#include "services/CrossPromotionPopup.h"
#include "services/GameViewControllers.h"

using namespace adtest;

namespace {

TEST(CrossPromotionAddress, OnlyStorePagesAndHttpsAddressesOnTheAllowedHostsAreOpened) {
    const std::vector<std::string> hosts{"play.google.com"};
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"market://details?id=com.example.game", true},
        {"https://play.google.com/store/apps/details?id=com.example.game", true},
        {"https://www.play.google.com/store", true},
        {"https://play.google.com.evil.example/store", false},
        {"https://evilplay.google.com/store", false},
        {"https://user@play.google.com/store", false},
        {"https://play.google.com:8443/store", false},
        {"http://play.google.com/store", false},
        {"https://example.com/", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCrossPromotionAddressAllowed(c.url, hosts), c.allowed) << c.url;
    }
    EXPECT_FALSE(IsCrossPromotionAddressAllowed("https://play.google.com/", {}));
}

// The promotion video over the ad controller, on a stage, with the network up and the video switched on
// for the n-th interstitial of the day.
class CrossPromotionTest : public ::testing::Test, public AdvertisementFixture {
protected:
    // The clock lambdas keep this and read the runtime through Real(), so reachability and player
    // follow the runtime's clock.
    CrossPromotionTest()
        : stage(runtime),
          online(testing_support::FixedReachability(platform::Reachability::Mode::AlwaysOnline),
                 [this] { return Real(); }),
          offline(testing_support::FixedReachability(platform::Reachability::Mode::AlwaysOffline),
                  [this] { return Real(); }),
          player([this] { return Real(); }), urls("/bin/true") {
        stage.SetScreenSize(540, 960);
        engine::SetFontMetrics(&fonts);
        auto* network = Attach<NetworkController>();
        network->UseReachability(online);
        registry->NetworkController = network;
        AttachViewControllers(&registry->GetGameObject(), registry);
        auto* configHolder = Attach<CrossPromotionConfigController>();
        configHolder->CrossPromotionConfig.IsCrossPromotionEnabled = true;
        configHolder->CrossPromotionConfig.CrossPromotionInterstitialAndroidUrl =
            "market://details?id=com.example.promoted";
        registry->CrossPromotionConfigController = configHolder;
        promotion = Attach<CrossPromotionController>();
        registry->CrossPromotionController = promotion;
        promotion->UseServices(player, urls);
        BuildCrossPromotionVideoViews(*promotion);
        testing_support::PollEachFrame(runtime, player);
        Tick();
        StartReady();
        SeenOneLongAgo();
    }
    // The engine was given a bare pointer to fonts. The destructor body runs before members are
    // destroyed, so the pointer is cleared while fonts still exists.
    ~CrossPromotionTest() override { engine::SetFontMetrics(nullptr); }

    double Real() { return runtime.GetTime().RealtimeSinceStartup(); }

    // Positions count from one: 2 puts the video in second place, and 0 leaves three ordinary ads.
    // The controller is told to work out its flag again after the value changes.
    void SwitchOn(int nth) {
        config->SetIntConfig(CrossPromotionController::kShowInterstitialKey, nth);
        promotion->UpdateShouldShowCrossPromotionVideo();
    }

    // Asks for an interstitial and says what came: the video or an ordinary ad; then closes it.
    std::string ShowAndClose() {
        // Puts the last watch time far back, so that showing several ads in a row within one test
        // is not held up by a pause between them.
        user->SetLastInterstitialWatchTimestamp(UtcNow() - 1000);
        Tick(1.1); // the next ordinary one has loaded
        Callbacks cb;
        ads->ShowInterstitial("EndGame", cb.Opened(), cb.Closed());
        Tick();
        std::string what = promotion->IsCrossPromotionShowing ? "video" : mediation.Showing() ? "ad" : "none";
        // The video cannot be closed at once: skipping leads to the end card, whose close button
        // needs a wait, so 2.1 s pass before it is pressed.
        if (what == "video") {
            promotion->OnSkipButtonClicked();
            Tick(2.1);
            promotion->OnCloseButtonClicked();
        } else {
            mediation.CloseShowingAd(false);
        }
        Tick();
        // Both kinds must report one opening and one closing, in that order, so the caller sees no
        // difference between them.
        EXPECT_EQ(cb.seen, (std::vector<std::string>{"opened:true", "closed:true"})) << what;
        return what;
    }

    void Save(const std::string& name) {
        engine::Bitmap image(540, 960);
        engine::SoftwareRenderer renderer(&fonts);
        renderer.Render(stage.Frame(), image, Ui::Palette::Backdrop);
        testing_support::SaveCheckedScreenshot(stage, fonts, image,
                                               std::filesystem::path(GameBinaryDir()) / "test-output" /
                                                   (name + "-phone-9x16.png"),
                                               Ui::Palette::Backdrop);
    }

    engine::Stage stage;
    engine::TtfTextRasterizer fonts;
    platform::Reachability online;
    platform::Reachability offline;
    platform::VideoPlayer player;
    platform::UrlOpener urls;
    CrossPromotionController* promotion = nullptr;
};

TEST_F(CrossPromotionTest, TheVideoReplacesTheNthInterstitialOfTheDayOnly) {
    struct Case {
        int nth;
        std::vector<std::string> shown;
    };
    const Case cases[] = {{1, {"video", "ad", "ad"}}, {2, {"ad", "video", "ad"}}, {0, {"ad", "ad", "ad"}}};
    for (const Case& c : cases) {
        // Starts a new day for the case. With n = 2 the first show is an ad and raises the count
        // to 1, the second is due for the video, and the third is an ad again.
        user->SetInterstitialShowCountPerDay(0);
        SwitchOn(c.nth);
        std::vector<std::string> shown;
        for (int i = 0; i < 3; ++i) {
            shown.push_back(ShowAndClose());
        }
        EXPECT_EQ(shown, c.shown) << "n = " << c.nth;
        EXPECT_EQ(user->GetInterstitialShowCountPerDay(), 3);
    }
}

TEST_F(CrossPromotionTest, WithoutNetworkOrWithAdsRemovedTheOrdinaryInterstitialComesInstead) {
    SwitchOn(1);
    // The video is due on the first show, but offline the ad comes and the count rises to 1. Back
    // online the next show is the second, so the video has missed its turn.
    registry->NetworkController->UseReachability(offline);
    EXPECT_EQ(ShowAndClose(), "ad");
    registry->NetworkController->UseReachability(online);
    EXPECT_EQ(ShowAndClose(), "ad") << "the count went up: the video is not due again today";
    // With the count at 0 and the network up the video would be due, so the false below comes from
    // the removed ads.
    user->SetInterstitialShowCountPerDay(0);
    user->SetIsAdsRemoved(true);
    EXPECT_FALSE(promotion->IsCrossPromotionDailyInterstitialLoaded());
}

TEST_F(CrossPromotionTest, TheVideoPlaysMutedThenItsEndCardOpensTheStoreAndBecomesClosable) {
    SwitchOn(1);
    ads->ShowBanner();
    engine::AudioListener::SetVolume(runtime, 0.8f);
    Callbacks cb;
    ads->ShowInterstitial("EndGame", cb.Opened(), cb.Closed());
    Tick();
    ASSERT_TRUE(promotion->IsCrossPromotionShowing);
    EXPECT_EQ(cb.seen, std::vector<std::string>{"opened:true"});
    EXPECT_FALSE(mediation.BannerOf("banner-unit").Visible);
    EXPECT_EQ(engine::AudioListener::Volume(runtime), 0.0f);
    EXPECT_FALSE(promotion->_skipButton->GetGameObject().ActiveSelf());
    Tick(5.1);
    EXPECT_TRUE(promotion->_skipButton->GetGameObject().ActiveSelf());
    EXPECT_GT(promotion->_progressFill->FillAmount(), 0.2f);
    Save("cross-promotion-video");

    // Together with the 5.1 s above this passes the clip's end. The end card then opens the store
    // address once by itself, without a click.
    Tick(10.0); // the clip ends
    ASSERT_TRUE(promotion->IsEndCardShown());
    EXPECT_EQ(promotion->OpenedAddresses(),
              std::vector<std::string>{"market://details?id=com.example.promoted"});
    // Pressed too early, the back key is ignored; once 2.1 s have passed and the close button is
    // active, the same key closes the video.
    stage.GetInput().KeyDown(engine::KeyCode::Escape);
    Tick();
    EXPECT_TRUE(promotion->IsCrossPromotionShowing) << "the back key waits for the close button";
    Tick(2.1);
    ASSERT_TRUE(promotion->_closeButton->GetGameObject().ActiveInHierarchy());
    Tick(0.4);
    Save("cross-promotion-end-card");
    stage.GetInput().KeyDown(engine::KeyCode::Escape);
    Tick();
    EXPECT_FALSE(promotion->IsCrossPromotionShowing);
    EXPECT_EQ(cb.seen, (std::vector<std::string>{"opened:true", "closed:true"}));
    EXPECT_EQ(user->GetInterstitialShowCountPerDay(), 1);
    EXPECT_EQ(engine::AudioListener::Volume(runtime), 0.8f);
    EXPECT_TRUE(mediation.BannerOf("banner-unit").Visible) << "the banner comes back";
    EXPECT_FALSE(store->Plain().HasKey(AdvertisementController::kFreezeStatusKey))
        << "the video leaves no marker";
}

// The level-end popup reads its record from the remote text; only an allowed address opens.
TEST_F(CrossPromotionTest, TheLevelEndPopupOpensOnlyAnAllowedAddressFromAReadableRecord) {
    struct Case {
        const char* remote;
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {R"({"gameId":"g","googlePlayURL":"https://play.google.com/store/apps/details?id=g","appStoreURL":"",)"
         R"("minLevelToShow":1,"crossPromotionType":3,"shouldShowCrossPromotion":true})",
         "https://play.google.com/store/apps/details?id=g", true},
        {R"({"gameId":"g","googlePlayURL":"https://phish.example/g","appStoreURL":"","minLevelToShow":1,)"
         R"("crossPromotionType":3,"shouldShowCrossPromotion":true})",
         "https://phish.example/g", false},
        {R"({"googlePlayURL": "https://play.google.com/)", "", false}, // cut short: an empty record
        {"", "", false},
    };
    for (const Case& c : cases) {
        // The text must be in the config before the popup is shown, since the popup takes its
        // record from it.
        config->SetStringConfig(CrossPromotionPopup::kConfigKey, c.remote);
        int plays = 0;
        registry->PopupController->ShowCrossPromotionType3Popup(
            std::make_shared<CrossPromotionPopupArgs>(3, [&] { ++plays; }));
        Tick(0.3);
        auto* popup = dynamic_cast<CrossPromotionPopup*>(registry->PopupController->GetCurrentActivePopup());
        ASSERT_NE(popup, nullptr) << c.remote;
        EXPECT_EQ(popup->Record().googlePlayURL, c.url) << c.remote;
        // The cut-short text holds the start of an address, yet nothing of it may survive: the
        // record must equal a default one in full.
        if (std::string(c.url).empty()) {
            EXPECT_EQ(popup->Record(), CrossPromotionPopup::LevelEndRecord{}) << c.remote;
        }
        // The list grows by one for refused addresses too, so it records requests; whether an
        // address opens is told by the return value of OpenAddressIfAllowed. Earlier rounds leave
        // their entries, hence the fresh count.
        const std::size_t asked = promotion->OpenedAddresses().size();
        popup->OnPlayButtonClicked();
        EXPECT_EQ(plays, 1);
        ASSERT_EQ(promotion->OpenedAddresses().size(), asked + 1);
        EXPECT_EQ(promotion->OpenAddressIfAllowed(c.url), c.opens) << c.url;
        if (c.opens) {
            Save("cross-promotion-level-end-popup");
        }
        // Closed here so that the next round's popup can become the current one.
        popup->OnCloseButtonClicked();
        Tick(0.5);
        EXPECT_FALSE(registry->PopupController->IsPopupActive());
    }
}

} // namespace
