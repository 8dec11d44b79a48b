/*
 * Checks what the controller records around an ad: revenue sums and their analytics events, the
 * attribution log, the preference marker for an ad on screen, the spacing shift after a pause, and
 * the gold paid for an ad break. Revenue is paid through the mediation and read after a tick, and
 * the vorn_ reports also need the cloud backend to be up. The marker tests either let a show call
 * write the marker or plant one as an earlier run would have left it. The ad break tests extend
 * the same fixture with a hook that records which scene was saved.
 */
#include <gtest/gtest.h>

#include "AdvertisementTestSupport.h"

#include <fstream>

#include "platform/AttributionSdk.h"
#include "platform/JsonRecord.h"
#include "services/AppsFlyerController.h"

using namespace adtest;
using platform::AdFormat;

namespace {

class AdvertisementRevenueTest : public ::testing::Test, public AdvertisementFixture {
protected:
    // Returns the matching events in the order they were sent. Searching backwards from position 0
    // can only match at the very start, which makes rfind a prefix test.
    std::vector<std::string> Sent(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& e : analytics->sent) {
            if (e.rfind(prefix, 0) == 0) {
                out.push_back(e);
            }
        }
        return out;
    }

    // Writes the keys that an ad shown secondsAgo would have left if the run had ended before its
    // close. The time comes from the registry's time controller and is narrowed to 32 bits to fit
    // SetInt.
    void LeaveMarker(const std::string& type, int64_t secondsAgo) {
        platform::Preferences& prefs = store->Plain();
        prefs.SetInt(AdvertisementController::kFreezeStatusKey, 1);
        prefs.SetString(AdvertisementController::kFreezeAdTypeKey, type);
        prefs.SetString(AdvertisementController::kFreezeNetworkNameKey, "Net");
        prefs.SetString(AdvertisementController::kFreezeCreativeIdentifierKey, "c-7");
        prefs.SetInt(
            AdvertisementController::kFreezeTimestampKey,
            static_cast<int32_t>(registry->TimeController->GetClientTimestampInSeconds() - secondsAgo));
    }

    // The status key stands for the whole marker; the other keys are not looked at.
    bool MarkerLeft() const { return store->Plain().HasKey(AdvertisementController::kFreezeStatusKey); }
};

TEST_F(AdvertisementRevenueTest, RevenueIsReportedOnceTheImpressionsReachATenthOfADollar) {
    StartReady();
    // Without the backend the sums would grow but no vorn_ event would be sent.
    StartCloudBackend();
    // Two payments of 0.04 make 0.08, below the 0.10 threshold. The rewarded 0.03 lifts the sum to
    // 0.11, which also shows that the formats share one total.
    for (double usd : {0.04, 0.04}) {
        mediation.PayRevenue(AdFormat::Interstitial, "interstitial-unit", usd);
        Tick();
    }
    EXPECT_TRUE(Sent("vorn_").empty());
    mediation.PayRevenue(AdFormat::Rewarded, "rewarded-unit", 0.03);
    Tick();
    EXPECT_EQ(Sent("vorn_"),
              (std::vector<std::string>{"vorn_total_revenue 0.110000", "vorn_ad_revenue 0.110000"}));
    // Reporting empties the running sum, while the two lifetime totals keep the 0.11.
    EXPECT_FLOAT_EQ(user->GetCurrentAdLifeTimeValue(), 0.0f);
    EXPECT_NEAR(user->GetTotalAdLifeTimeValue(), 0.11f, 1e-6);
    EXPECT_NEAR(user->GetTotalLifeTimeValue(), 0.11f, 1e-6);
    // The threshold does not apply here: three payments give three impression events.
    EXPECT_EQ(Sent("ad_impression").size(), 3u);
}

TEST_F(AdvertisementRevenueTest, EachPaidImpressionGoesToTheAttributionRevenueLogOnceThatSdkRuns) {
    platform::AttributionSdk attribution(folder.Path());
    // The switch is set before the controller is attached and started, so the start finds it on.
    sdk->AppsFlyerSDKConfig.IsAppsFlyerEnabled = true;
    auto* appsFlyer = Attach<AppsFlyerController>();
    appsFlyer->UseAttributionSdk(attribution);
    registry->AppsFlyerController = appsFlyer;
    StartReady();
    mediation.PayRevenue(AdFormat::Banner, "banner-unit", 0.01); // before the attribution SDK: dropped
    Tick();
    appsFlyer->StartInitializeAppsFlyer(); // not the first run: it starts a frame later
    Tick();
    Tick();
    ASSERT_TRUE(appsFlyer->IsInitialized());
    mediation.PayRevenue(AdFormat::Interstitial, "interstitial-unit", 0.04);
    mediation.PayRevenue(AdFormat::Rewarded, "rewarded-unit", 0.03);
    Tick();

    std::vector<std::string> logged;
    std::ifstream in(folder.Path() / platform::AttributionSdk::kFileName);
    for (std::string text; std::getline(in, text);) {
        // Each line of the log is a JSON object of its own. The ordered type keeps the keys as
        // written, so the dumped text can be compared directly.
        const auto line = platform::OrderedJson::parse(text);
        if (line["type"] == "ad_revenue") {
            logged.push_back(line["revenue"].dump() + " " + line["currency"].get<std::string>() + " " +
                             line["values"].dump());
        }
    }
    // The banner's 0.01 is absent because it was paid before the attribution SDK ran; it is not
    // sent afterwards. The ad types are written as INTER and REWARDED.
    EXPECT_EQ(logged, (std::vector<std::string>{
                          R"(0.04 USD {"ad_type":"INTER","ad_unit":"interstitial-unit","placement":""})",
                          R"(0.03 USD {"ad_type":"REWARDED","ad_unit":"rewarded-unit","placement":""})"}));
}

TEST_F(AdvertisementRevenueTest, RevenueWaitsInTheRecordUntilTheCloudBackendIsUp) {
    StartReady();
    int raised = 0;
    auto sub = ads->OnBannerRevenuePaidEvent.Subscribe(
        [&](const std::string&, const platform::AdInfo&) { ++raised; });
    mediation.PayRevenue(AdFormat::Banner, "banner-unit", 0.5);
    // The negative figure still raises the event and sends an impression, but with 0.000000, so it
    // does not reduce the 0.5 already saved.
    mediation.PayRevenue(AdFormat::Banner, "banner-unit", -1.0); // no figure: counts as nothing
    Tick();
    EXPECT_TRUE(Sent("vorn_").empty());
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(Sent("ad_impression"), (std::vector<std::string>{"ad_impression Placeholder 0.500000",
                                                               "ad_impression Placeholder 0.000000"}));
    EXPECT_FLOAT_EQ(user->GetCurrentAdLifeTimeValue(), 0.5f);
    StartCloudBackend();
    // One cent would not reach the threshold alone. The report of 0.51 proves that the waiting
    // 0.50 was kept and added.
    mediation.PayRevenue(AdFormat::Banner, "banner-unit", 0.01);
    Tick();
    EXPECT_EQ(Sent("vorn_ad_revenue"), std::vector<std::string>{"vorn_ad_revenue 0.510000"});
}

TEST_F(AdvertisementRevenueTest, AnAdOnScreenLeavesAMarkerThatItsCloseRemoves) {
    StartReady();
    SeenOneLongAgo();
    ads->ShowRewardedVideo("ReviveOffer", nullptr, nullptr);
    // Read before any tick, so the marker is written within the show call and is in place even if
    // the game stops while the ad opens.
    EXPECT_EQ(store->Plain().GetString(AdvertisementController::kFreezeAdTypeKey), "RewardedVideo");
    EXPECT_EQ(store->Plain().GetString(AdvertisementController::kFreezeNetworkNameKey), "Placeholder");
    Tick();
    mediation.CloseShowingAd(false);
    Tick();
    EXPECT_FALSE(MarkerLeft());

    // A failed display leaves it, to be reported by a start soon after.
    SeenOneLongAgo();
    mediation.ScriptDisplayFailure(AdFormat::Interstitial, {-1, "gone"});
    ads->ShowInterstitial("EndGame", nullptr, nullptr);
    Tick();
    EXPECT_EQ(store->Plain().GetString(AdvertisementController::kFreezeAdTypeKey), "Interstitial");
}

TEST_F(AdvertisementRevenueTest, TheNextStartReportsAnAdThatNeverClosedWithinTwoMinutes) {
    struct Case {
        int64_t secondsAgo;
        bool reported;
    };
    // The limit is inclusive: 120 s is still reported and 130 s is not.
    for (const Case c : {Case{100, true}, Case{120, true}, Case{130, false}}) {
        // Clears the previous row's report, which would otherwise be counted again.
        analytics->sent.clear();
        LeaveMarker("Interstitial", c.secondsAgo);
        ads->SendAdvertisementFreezeEventIfNecessary();
        EXPECT_EQ(Sent("ad_freeze"), c.reported ? std::vector<std::string>{"ad_freeze Interstitial Net c-7"}
                                                : std::vector<std::string>{})
            << c.secondsAgo << " s";
        EXPECT_FALSE(MarkerLeft()) << "the marker goes in every case";
    }
}

TEST_F(AdvertisementRevenueTest, TheStartUpSendsTheFreezeReportOnceTheSdkIsStarted) {
    // Planted before the start, and 30 s old, so it is well inside the two-minute limit when the
    // report is made.
    LeaveMarker("RewardedVideo", 30);
    StartSdk();
    EXPECT_TRUE(Sent("ad_freeze").empty());
    Tick(2 * kFrame);
    EXPECT_EQ(Sent("ad_freeze"), std::vector<std::string>{"ad_freeze RewardedVideo Net c-7"});
}

TEST_F(AdvertisementRevenueTest, TimeAwayFromTheGameShiftsTheSpacingToTheEvenSecond) {
    struct Case {
        double away;
        int64_t shift;
    };
    // The time away is rounded to whole seconds, with halves going to the even neighbour: 2.5
    // gives 2 and 3.5 gives 4, while 10.2 is simply rounded down to 10.
    for (const Case c : {Case{2.5, 2}, Case{3.5, 4}, Case{10.2, 10}}) {
        // Both stamps are reset for every row so that shifts do not add up, and their different
        // values show that each is moved from its own base.
        user->SetLastInterstitialWatchTimestamp(1000);
        user->SetLastRewardedVideoWatchTimestamp(2000);
        runtime.SetApplicationPaused(true);
        clock->Advance(c.away);
        runtime.SetApplicationPaused(false);
        EXPECT_EQ(user->GetLastInterstitialWatchTimestamp(), 1000 + c.shift) << c.away;
        EXPECT_EQ(user->GetLastRewardedVideoWatchTimestamp(), 2000 + c.shift) << c.away;
    }
}

// The ad break: with the switch on, an "AdBreak" interstitial waits 2 s behind its page and pays 10
// gold through the ledger, whatever became of the scene that asked.
class AdBreakTest : public AdvertisementRevenueTest {
protected:
    // The saver works in two stages: it is handed the scene and returns the function to run later.
    // That function keeps the pointer by value, so it does not need to ask the scene for anything
    // when it runs.
    AdBreakTest() {
        AdvertisementController::SetAdBreakProgressSaver([this](BaseGameplaySceneController* scene) {
            return std::function<void()>([this, scene] { saved.push_back(scene); });
        });
    }
    // The hook is static and captures this fixture, so leaving it set would give later tests a
    // dangling pointer.
    ~AdBreakTest() override { AdvertisementController::SetAdBreakProgressSaver({}); }

    // A made-up address that serves as an identity to compare. There is no object behind it, so
    // nothing may dereference it.
    BaseGameplaySceneController* const scene = reinterpret_cast<BaseGameplaySceneController*>(0x10);
    std::vector<BaseGameplaySceneController*> saved;
};

TEST_F(AdBreakTest, WithTheSwitchOnTheInterstitialWaitsForItsPageAndPaysTenGold) {
    config->SetIntConfig("interstitial_break_ab", 1);
    StartReady();
    const int gold = user->GetGold();
    Callbacks cb;
    ads->ShowInterstitial("AdBreak", cb.Opened(), cb.Closed(), nullptr, scene);
    // At 1.9 s the page is still up; another 0.2 s passes its two seconds and the interstitial
    // appears.
    Tick(1.9);
    EXPECT_FALSE(mediation.Showing());
    Tick(0.2);
    ASSERT_TRUE(mediation.Showing());
    EXPECT_EQ(cb.seen, std::vector<std::string>{"opened:true"});
    mediation.CloseShowingAd(false);
    Tick();
    EXPECT_EQ(cb.seen, (std::vector<std::string>{"opened:true", "closed:true"}));
    EXPECT_EQ(user->GetGold(), gold + 10);
    // The hook ran exactly once, with the scene that was passed in the request.
    EXPECT_EQ(saved, std::vector<BaseGameplaySceneController*>{scene});
}

TEST_F(AdBreakTest, AnAdBreakWhoseInterstitialFailsStillPays) {
    config->SetIntConfig("interstitial_break_ab", 1);
    StartReady();
    const int gold = user->GetGold();
    mediation.ScriptDisplayFailure(AdFormat::Interstitial, {-1, "gone"});
    ads->ShowInterstitial("AdBreak", nullptr, nullptr);
    // Covers the two seconds of the page and the failed display after it.
    Tick(2.1);
    EXPECT_EQ(user->GetGold(), gold + 10);

    // Not ready any more when the page has gone: the request ends, and the break still pays.
    Tick(1.1);
    ads->ShowInterstitial("AdBreak", nullptr, nullptr);
    // Expires the ad after the request was accepted, while the page is still up, so the shortage
    // is only found when the page goes.
    mediation.ExpireLoadedAd(AdFormat::Interstitial, "interstitial-unit");
    Tick(2.1);
    // Two breaks at 10 gold each make 20, although neither interstitial was displayed.
    EXPECT_EQ(user->GetGold(), gold + 20);
}

TEST_F(AdBreakTest, WithoutTheSwitchOrAtOtherPlacementsThereIsNoPageAndNoGold) {
    StartReady();
    SeenOneLongAgo();
    const int gold = user->GetGold();
    struct Case {
        int switchValue;
        const char* placement;
    };
    // The rows switch off one condition at a time: the right placement without the switch, then
    // the switch with another placement.
    for (const Case c : {Case{0, "AdBreak"}, Case{1, "EndGame"}}) {
        config->SetIntConfig("interstitial_break_ab", c.switchValue);
        // The previous row's close stamped the current time, so the spacing is reopened here;
        // EndGame would be refused otherwise. The tick after it gives the next interstitial time
        // to load.
        user->SetLastInterstitialWatchTimestamp(UtcNow() - 1000);
        Tick(1.1);
        ads->ShowInterstitial(c.placement, nullptr, nullptr, nullptr, scene);
        EXPECT_TRUE(ads->IsInterstitialShowing) << c.placement << " shows at once";
        Tick();
        mediation.CloseShowingAd(false);
        Tick();
    }
    EXPECT_EQ(user->GetGold(), gold);
    EXPECT_TRUE(saved.empty());
}

} // namespace
