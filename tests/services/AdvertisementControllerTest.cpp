/*
 * Exercises the controller's rules for starting the SDK, loading the formats, accepting or
 * refusing a request, spacing interstitials and counting them per day. Tests move simulated time
 * with Tick, script the mediation to fail, expire or close ads, and then read the callbacks, the
 * user's record and the load counts. Most begin with StartReady; those about load timing use
 * StartSdk and their own ticks. A refusal calls back inside the show call, while an accepted
 * request reports opened and closed in later ticks.
 */
#include "services/AdvertisementController.h"

#include <gtest/gtest.h>

#include "AdvertisementTestSupport.h"

using namespace adtest;
using platform::AdFormat;

namespace {

class AdvertisementControllerTest : public ::testing::Test, public AdvertisementFixture {};

TEST_F(AdvertisementControllerTest, EveryRequestBeforeTheSdkIsUpIsRefusedAtOnceWithBothCallbacks) {
    struct Case {
        const char* name;
        std::function<void(AdvertisementController&, Callbacks&)> ask;
    };
    const std::vector<Case> cases = {
        {"interstitial",
         [](auto& ads, auto& cb) { ads.ShowInterstitial("EndGame", cb.Opened(), cb.Closed()); }},
        {"ad break", [](auto& ads, auto& cb) { ads.ShowInterstitial("AdBreak", cb.Opened(), cb.Closed()); }},
        {"rewarded",
         [](auto& ads, auto& cb) { ads.ShowRewardedVideo("ReviveOffer", cb.Opened(), cb.Closed()); }},
        {"app open", [](auto& ads, auto& cb) { ads.ShowAppOpen("Common", cb.Opened(), cb.Closed()); }},
    };
    for (const Case& c : cases) {
        // A fresh recorder per row keeps one format's callbacks out of the next row's comparison.
        Callbacks cb;
        c.ask(*ads, cb);
        EXPECT_EQ(cb.seen, (std::vector<std::string>{"opened:false", "closed:false"})) << c.name;
        // Lets a second pass so that a late repeat of either callback would show up as a third
        // entry.
        Tick(1.0);
        EXPECT_EQ(cb.seen.size(), 2u) << c.name << ": a refused request calls back once";
    }
}

TEST_F(AdvertisementControllerTest, OnTheFirstRunTheSdkStartsAMinuteAfterTheStartUpAsksForIt) {
    // A session count of 1 is what makes this a first run, the case in which the start is held
    // back.
    ASSERT_EQ(user->GetSessionCount(), 1);
    ads->StartInitializeAdvertisement();
    // 59.9 s is just short of the minute; the 0.2 s further down brings the total to 60.1 s. The
    // request in between shows that waiting for the start is treated like having no SDK at all.
    Tick(59.9);
    EXPECT_FALSE(ads->IsMAXInitialized());
    Callbacks cb;
    ads->ShowRewardedVideo("ReviveOffer", cb.Opened(), cb.Closed());
    EXPECT_EQ(cb.seen, (std::vector<std::string>{"opened:false", "closed:false"}));
    Tick(0.2);
    EXPECT_TRUE(ads->IsMAXInitialized());
}

TEST_F(AdvertisementControllerTest,
       OnLaterRunsTheSdkStartsAFrameLaterAndTheFormatsLoadAfterSixEightAndTenSeconds) {
    StartSdk();
    Tick(2 * kFrame);
    ASSERT_TRUE(ads->IsMAXInitialized());
    EXPECT_TRUE(mediation.HasSdkKey());
    // From here the ticks add up to 5.9, 6.1, 7.9, 8.1 and 10.2 s, so the banner and interstitial
    // checks fall a tenth of a second either side of their marks, and the last checks come after
    // the rewarded ad's ten seconds. Changing one step moves all the later ones.
    Tick(5.9);
    EXPECT_EQ(mediation.LoadCount(AdFormat::Banner), 0);
    Tick(0.2);
    EXPECT_EQ(mediation.LoadCount(AdFormat::Banner), 1);
    Tick(1.8);
    EXPECT_EQ(mediation.LoadCount(AdFormat::Interstitial), 0);
    Tick(0.2);
    EXPECT_EQ(mediation.LoadCount(AdFormat::Interstitial), 1);
    EXPECT_FALSE(ads->IsRewardedVideoLoaded());
    Tick(2.1);
    EXPECT_TRUE(ads->IsInterstitialLoaded());
    EXPECT_TRUE(ads->IsRewardedVideoLoaded());
    EXPECT_EQ(ads->LastLoadedInterstitialNetworkName, "Placeholder");
}

TEST_F(AdvertisementControllerTest, AShownInterstitialOpensThenClosesOnceAndCountsForTheDay) {
    StartReady();
    // EndGame is held to the play time and spacing rules, so the user's record must satisfy them
    // before the request.
    SeenOneLongAgo();
    int closedEvents = 0;
    auto sub = ads->OnInterstitialAdClosed.Subscribe([&] { ++closedEvents; });
    Callbacks cb;
    ads->ShowInterstitial("EndGame", cb.Opened(), cb.Closed());
    EXPECT_TRUE(cb.seen.empty());
    // The showing flag is already set inside the call, although the opened callback waits for the
    // next tick.
    EXPECT_TRUE(ads->IsInterstitialShowing);
    Tick();
    EXPECT_EQ(cb.seen, std::vector<std::string>{"opened:true"});
    ASSERT_TRUE(mediation.Showing());
    // Half a minute on screen separates the show from the close, so the timestamp check below
    // proves that the close is the moment recorded.
    Tick(30.0);
    mediation.CloseShowingAd(false);
    Tick();
    EXPECT_EQ(cb.seen, (std::vector<std::string>{"opened:true", "closed:true"}));
    EXPECT_EQ(closedEvents, 1);
    EXPECT_FALSE(ads->IsInterstitialShowing);
    EXPECT_EQ(user->GetInterstitialShowCountPerDay(), 1);
    EXPECT_EQ(user->GetLastInterstitialWatchTimestamp(), UtcNow());
    // One show sends two events: a general one and one ending in the placement's name in lower
    // case.
    EXPECT_EQ(analytics->sent, (std::vector<std::string>{"show_interstitial", "show_interstitial_endgame"}));
    Tick(1.1);
    EXPECT_TRUE(ads->IsInterstitialLoaded()) << "loads again a second after the close";
}

TEST_F(AdvertisementControllerTest, AFailedDisplayEndsTheRequestAndClearsTheShowingFlags) {
    StartReady();
    SeenOneLongAgo();
    Callbacks interstitial, rewarded;
    // Both failures are scripted before the requests, and both requests are made before the tick,
    // so a single tick has to end the two of them independently.
    mediation.ScriptDisplayFailure(AdFormat::Interstitial, {-1, "gone"});
    mediation.ScriptDisplayFailure(AdFormat::Rewarded, {-1, "gone"});
    ads->ShowInterstitial("EndGame", interstitial.Opened(), interstitial.Closed());
    ads->ShowRewardedVideo("ReviveOffer", rewarded.Opened(), rewarded.Closed());
    Tick();
    // The callbacks match those of a refusal, but they arrive with the tick, because the requests
    // were accepted first.
    EXPECT_EQ(interstitial.seen, (std::vector<std::string>{"opened:false", "closed:false"}));
    EXPECT_EQ(rewarded.seen, (std::vector<std::string>{"opened:false", "closed:false"}));
    // Nothing is on screen, so the gameplay scene's ad breaks are not held back.
    EXPECT_FALSE(ads->IsInterstitialShowing);
    EXPECT_FALSE(ads->IsRewardedVideoShowing);
    // A failed display is followed by a new load after about a second, as a normal close is.
    Tick(1.1);
    EXPECT_TRUE(ads->IsInterstitialLoaded());
    EXPECT_TRUE(ads->IsRewardedVideoLoaded());
}

TEST_F(AdvertisementControllerTest, ARequestWithNothingLoadedIsRefusedAndLoadsAFifthOfASecondLater) {
    StartReady();
    SeenOneLongAgo();
    // Drops the ads that StartReady loaded, which leaves the SDK running with nothing to show.
    mediation.ExpireLoadedAd(AdFormat::Interstitial, "interstitial-unit");
    mediation.ExpireLoadedAd(AdFormat::Rewarded, "rewarded-unit");
    // The counts are taken after the expiry and before the requests, so the increase of one below
    // belongs to the refused requests.
    const int interstitialLoads = mediation.LoadCount(AdFormat::Interstitial);
    const int rewardedLoads = mediation.LoadCount(AdFormat::Rewarded);
    Callbacks a, b;
    ads->ShowInterstitial("EndGame", a.Opened(), a.Closed());
    ads->ShowRewardedVideo("ShopFreeGold", b.Opened(), b.Closed());
    EXPECT_EQ(a.seen, (std::vector<std::string>{"opened:false", "closed:false"}));
    EXPECT_EQ(b.seen, (std::vector<std::string>{"opened:false", "closed:false"}));
    Tick(0.25);
    EXPECT_EQ(mediation.LoadCount(AdFormat::Interstitial), interstitialLoads + 1);
    EXPECT_EQ(mediation.LoadCount(AdFormat::Rewarded), rewardedLoads + 1);
}

TEST_F(AdvertisementControllerTest, TheInterstitialGateByPlacementPlayTimeAndSpacing) {
    StartReady();
    struct Case {
        const char* placement;
        bool seenBefore;
        int totalPlaySeconds;
        int secondsSinceLast;
        bool shows;
    };
    // AdBreak and ReturnGameplay pass with no play time and only 10 s of spacing. EndGame, with
    // none seen before, fails at 550 s of play despite 1000 s of spacing, and at 600 s of play it
    // still needs 240 s, not 239. Once one has been seen, play time no longer counts: Settings
    // passes with 0 s, while RestartGame at 239 s is held back by the spacing alone.
    const Case cases[] = {
        {"AdBreak", false, 0, 10, true},      {"ReturnGameplay", false, 0, 10, true},
        {"EndGame", false, 550, 1000, false}, {"EndGame", false, 600, 239, false},
        {"EndGame", false, 600, 240, true},   {"Settings", true, 0, 240, true},
        {"RestartGame", true, 0, 239, false},
    };
    for (const Case& c : cases) {
        user->SetIsFirstInterstitialShown(c.seenBefore);
        // The running session's seconds count too.
        user->SetTotalPlayTime(c.totalPlaySeconds - static_cast<int>(UtcNow() - kStartUtc));
        // The stamp is set relative to the current time, so the gap is exactly the row's figure
        // and the 239 and 240 rows test the boundary itself.
        user->SetLastInterstitialWatchTimestamp(UtcNow() - c.secondsSinceLast);
        EXPECT_EQ(ads->IsInterstitialShowAvailable(c.placement), c.shows)
            << c.placement << " seen " << c.seenBefore << " play " << c.totalPlaySeconds << " since "
            << c.secondsSinceLast;
    }
    // Ad removal outranks the exemption that let AdBreak through in the first row.
    user->SetIsAdsRemoved(true);
    EXPECT_FALSE(ads->IsInterstitialShowAvailable("AdBreak"));
}

TEST_F(AdvertisementControllerTest, ARewardedAdCountsAsWatchedByItsRewardOrAfterTwentySeconds) {
    StartReady();
    struct Case {
        double secondsOnScreen;
        bool rewardCallback;
        bool watched;
    };
    // 25 s counts without a reward callback, 19 s does not, and 3 s counts because the reward
    // came. Either condition is enough on its own.
    for (const Case c : {Case{25, false, true}, Case{19, false, false}, Case{3, true, true}}) {
        Tick(1.1); // the next one has loaded
        ASSERT_TRUE(ads->IsRewardedVideoLoaded());
        Callbacks cb;
        // A null opened callback is accepted, so the recorder holds just the closed result.
        ads->ShowRewardedVideo("ReviveOffer", nullptr, cb.Closed());
        Tick();
        EXPECT_TRUE(ads->IsRewardedVideoShowing);
        Tick(c.secondsOnScreen);
        mediation.CloseShowingAd(c.rewardCallback);
        Tick();
        EXPECT_EQ(cb.seen, std::vector<std::string>{c.watched ? "closed:true" : "closed:false"})
            << c.secondsOnScreen << " s, reward callback " << c.rewardCallback;
        EXPECT_FALSE(ads->IsRewardedVideoShowing);
        // A rewarded ad restarts the interstitial spacing too.
        EXPECT_EQ(user->GetLastInterstitialWatchTimestamp(), UtcNow());
        EXPECT_EQ(user->GetLastRewardedVideoWatchTimestamp(), UtcNow());
    }
}

TEST_F(AdvertisementControllerTest, WithAdsRemovedOnlyRewardedAdsLoadAndShow) {
    // Set before StartReady, so the flag is already in force when the load timers run out.
    user->SetIsAdsRemoved(true);
    StartReady();
    EXPECT_EQ(mediation.LoadCount(AdFormat::Banner), 0);
    EXPECT_EQ(mediation.LoadCount(AdFormat::Interstitial), 0);
    EXPECT_TRUE(ads->IsRewardedVideoLoaded());
    ads->ShowBanner();
    // The request is dropped altogether, not remembered as a banner waiting to appear.
    EXPECT_FALSE(ads->IsBannerShown);
    Callbacks cb;
    ads->ShowRewardedVideo("EarnGoldWithAd", cb.Opened(), cb.Closed());
    Tick();
    EXPECT_EQ(cb.seen, std::vector<std::string>{"opened:true"});
    // The banner and interstitial loads keep retrying every 3 s, and start once ads come back.
    user->SetIsAdsRemoved(false);
    Tick(3.1);
    EXPECT_EQ(mediation.LoadCount(AdFormat::Banner), 1);
    EXPECT_EQ(mediation.LoadCount(AdFormat::Interstitial), 1);
}

TEST_F(AdvertisementControllerTest, TheBannerShowsWhenAskedAfterItHasLoaded) {
    StartSdk();
    Tick(2 * kFrame);
    ads->ShowBanner(); // before the banner exists: forgotten when it is created
    int loaded = 0;
    auto sub = ads->OnBannerAdLoaded.Subscribe([&] { ++loaded; });
    // Passes the six-second mark, so the banner loads and raises its event once, yet stays hidden.
    Tick(6.2);
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(mediation.BannerOf("banner-unit").Visible);
    ads->ShowBanner();
    EXPECT_TRUE(mediation.BannerOf("banner-unit").Visible);
    EXPECT_TRUE(mediation.BannerOf("banner-unit").AutoRefresh);
    // Zero alpha makes the banner's background fully transparent.
    EXPECT_EQ(mediation.BannerOf("banner-unit").Background.a, 0.0f);
    ads->HideBanner();
    EXPECT_FALSE(mediation.BannerOf("banner-unit").Visible);
    EXPECT_FALSE(ads->IsBannerShown);
}

TEST_F(AdvertisementControllerTest, BuyingTheAdRemovalTakesTheBannerAwayAtOnce) {
    StartReady();
    ads->ShowBanner();
    ASSERT_TRUE(mediation.BannerOf("banner-unit").Visible);
    // Raises the purchase event directly, with no store involved. Only the product changes between
    // the calls; the other arguments are fixed filler.
    auto bought = [this](ProductTypes product) {
        purchases->OnPurchaseItemSucceed.Invoke(product, "id", "tx", "receipt", "EUR", 2.99, 3.2f, false);
    };
    bought(ProductTypes::RemoveAds2); // another product that removes ads: the banner stays until hidden
    EXPECT_TRUE(mediation.BannerOf("banner-unit").Visible);
    bought(ProductTypes::RemoveAds);
    EXPECT_FALSE(mediation.BannerOf("banner-unit").Created);
    EXPECT_FALSE(ads->IsBannerShown);
    // With the flag cleared, ad removal cannot be what prevents a load. Ten seconds covers both
    // the first load delay and several 3 s retries, so the count of 1 is still the load from
    // StartReady.
    user->SetIsAdsRemoved(false);
    Tick(10.0);
    EXPECT_EQ(mediation.LoadCount(AdFormat::Banner), 1) << "a destroyed banner is not loaded again";
}

TEST_F(AdvertisementControllerTest, ThePerDayCountStartsAgainOnlyWhenTheMenuOpensOnALaterDay) {
    const TimeController* time = registry->TimeController.Get();
    // Marks today as the day last checked, which is why the first reset call leaves the count at
    // 3.
    user->SetInterstitialShowCountPerDayCheckDay(time->GetPassedDaysUntilNow());
    user->SetInterstitialShowCountPerDay(3);
    ads->ResetInterstitialShowCountPerDayIfNecessary();
    EXPECT_EQ(user->GetInterstitialShowCountPerDay(), 3);
    // Moves the clock by one day of 86400 s. The getter still returns 3, so reading the count does
    // not reset it; the explicit call does, and it also moves the check day forward.
    clock->Advance(86400);
    EXPECT_EQ(user->GetInterstitialShowCountPerDay(), 3) << "a day passed in a game changes nothing yet";
    ads->ResetInterstitialShowCountPerDayIfNecessary();
    EXPECT_EQ(user->GetInterstitialShowCountPerDay(), 0);
    EXPECT_EQ(user->GetInterstitialShowCountPerDayCheckDay(), time->GetPassedDaysUntilNow());
}

TEST_F(AdvertisementControllerTest, StartingTwiceInARunChangesNothing) {
    ads->StartInitializeAdvertisement();
    const int64_t stamped = user->GetLastInterstitialWatchTimestamp();
    // The gap makes a second stamp visible: if the repeated start wrote the time again, it would
    // differ by 100 s.
    Tick(100.0);
    ads->StartInitializeAdvertisement();
    EXPECT_EQ(user->GetLastInterstitialWatchTimestamp(), stamped);
}

TEST_F(AdvertisementControllerTest, TheSdkIsToldTheConsentTheStartUpGot) {
    StartSdk();
    Tick(2 * kFrame);
    // No consent controller answered "authorized": consent is not given.
    EXPECT_FALSE(mediation.HasUserConsent());
    // The do-not-sell flag is a separate answer and stays false even though consent is missing.
    EXPECT_FALSE(mediation.DoNotSell());
}

} // namespace
