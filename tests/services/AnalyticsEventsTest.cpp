/*
 * Drives the game's analytics through three sinks and compares what each one wrote to its file in
 * the data folder. The fixture adds the social and attribution controllers to the registry of the
 * game server fixture, and StartSdks brings all three sinks up in order. Tests then change the
 * user record, call a Send method and read the files through Written and Only, which mark cloud
 * lines with C, social lines with S and attribution lines with A. The last two tests need no
 * fixture and check how referrers are read and amounts are formatted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <locale>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "../platform/LoopbackServers.h"
#include "../player/GameServerFixture.h"
#include "framework/config/SDKConfigController.h"
#include "platform/AttributionSdk.h"
#include "platform/JsonRecord.h"
#include "platform/NativeBridge.h"
#include "platform/SocialSdk.h"
#include "services/AnalyticsController.h"
#include "services/AppsFlyerController.h"
#include "services/FacebookController.h"

using namespace Assets::Scripts;
using namespace playertest;

namespace {

// The three sinks as the game wires them: cloud analytics, the social SDK and the attribution SDK,
// each writing its own JSON-lines file in the data folder.
class AnalyticsEventsTest : public GameServerFixture {
protected:
    // The folder belongs to the base fixture, so it already exists when the members of this class
    // are built from it.
    AnalyticsEventsTest() : attribution(folder.Path()) {
        // The bridge's state does not belong to this object, so it is reset here and again in the
        // destructor to keep tests from affecting one another.
        platform::NativeBridge::Reset();
        social.WriteEventsTo(folder.Path());
        sdkConfig = &engine::GameObject::Create("SDKConfigController").AddComponent<SDKConfigController>();
        sdkConfig->FacebookSDKConfig.IsFacebookEnabled = true;
        sdkConfig->AppsFlyerSDKConfig.IsAppsFlyerEnabled = true;
        // A recognisable marker: the first test searches the three written files for it.
        sdkConfig->AppsFlyerSDKConfig.AppsFlyerDevelopmentKey = "k3y-not-to-be-written";
        registry.SDKConfigController = sdkConfig;
        facebook = &engine::GameObject::Create("FacebookController").AddComponent<FacebookController>();
        facebook->UseSocialSdk(social);
        registry.FacebookController = facebook;
        appsFlyer = &engine::GameObject::Create("AppsFlyerController").AddComponent<AppsFlyerController>();
        appsFlyer->UseAttributionSdk(attribution);
        appsFlyer->UseHttpClient(http);
        registry.AppsFlyerController = appsFlyer;
    }
    ~AnalyticsEventsTest() override { platform::NativeBridge::Reset(); }

    // Polls the social SDK just before each frame, so that its progress comes ahead of that
    // frame's update.
    void SdkFrames(int count) {
        for (int i = 0; i < count; ++i) {
            social.Poll();
            Frame();
        }
    }
    // The start-up's order: cloud backend, social SDK, attribution SDK (five seconds late on a first run).
    void StartSdks(bool attributionOn = true) {
        // attributionOn is what the caller expects, not a switch. A test that passes false has to
        // turn the attribution configuration off itself beforehand.
        std::optional<bool> initialised;
        firebase->InitializeFirebase([&](bool ok) { initialised = ok; });
        // Waits for an answer of either kind; whether the start succeeded is checked further down.
        ASSERT_TRUE(RunUntil([&] { return initialised.has_value(); }));
        facebook->StartInitializeFacebook();
        appsFlyer->StartInitializeAppsFlyer();
        // At the 60 frames a second that the play-time test counts with, 340 frames are about 5.7
        // seconds, which covers the five-second delay of the attribution SDK.
        SdkFrames(340);
        ASSERT_TRUE(firebase->IsInitialized() && facebook->IsInitialized());
        ASSERT_EQ(appsFlyer->IsInitialized(), attributionOn);
    }

    // A missing file gives an empty list. The ordered JSON type keeps the keys as written, which
    // the exact text comparisons depend on.
    std::vector<platform::OrderedJson> Lines(const char* file) const {
        std::ifstream in(folder.Path() / file);
        std::vector<platform::OrderedJson> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(platform::OrderedJson::parse(line));
        }
        return lines;
    }
    // Every event of the three files, "<sink> <name> <values>", in the order of each file.
    std::vector<std::string> Written() const {
        // The files are read one after another, so the result says nothing about order between
        // sinks; compare one sink at a time.
        std::vector<std::string> out;
        for (const auto& line : Lines(platform::CloudBackend::kAnalyticsFileName)) {
            if (line.value("type", "") == "event") {
                out.push_back("C " + line["name"].get<std::string>() + " " + line["params"].dump());
            }
        }
        for (const auto& line : Lines(platform::SocialSdk::kEventsFileName)) {
            std::string text = "S " + line["name"].get<std::string>() + " " + line["params"].dump();
            // Just some social events carry an amount, so it is appended when present and the
            // other lines stay short.
            if (line.contains("value_to_sum")) {
                text += " sum=" + line["value_to_sum"].dump();
            }
            out.push_back(text);
        }
        for (const auto& line : Lines(platform::AttributionSdk::kFileName)) {
            // Record types other than event and purchase are left out of the result.
            const std::string type = line["type"].get<std::string>();
            if (type == "event") {
                out.push_back("A " + line["name"].get<std::string>() + " " + line["values"].dump());
            } else if (type == "purchase") {
                // The revenue is stored as text and read as a string, so it appears without
                // quotes, as in "A purchase 3.49 EUR".
                out.push_back("A purchase " + line["revenue"].get<std::string>() + " " +
                              line["currency"].get<std::string>());
            }
        }
        return out;
    }
    std::vector<std::string> Only(char sink) const {
        std::vector<std::string> out;
        for (const auto& line : Written()) {
            // Written starts each line with a sink letter, so there is always a first character to
            // compare.
            if (line[0] == sink) {
                out.push_back(line);
            }
        }
        return out;
    }

    platform::SocialSdk social;
    platform::AttributionSdk attribution;
    SDKConfigController* sdkConfig = nullptr;
    FacebookController* facebook = nullptr;
    AppsFlyerController* appsFlyer = nullptr;
};

// One scripted session is compared against all three sinks, each with its exact list, so an extra,
// missing or reordered event fails the test.
TEST_F(AnalyticsEventsTest, AScriptedGameAndPurchaseWriteTheCatalogueEventsInOrder) {
    StartSdks();
    // The record counts seconds, hence the division by 1000. One day of 86400 seconds is what
    // turns into retention1.
    user->SetRegisterTimestamp(kStartMs / 1000 - 86400); // registered yesterday
    // Adds the difference, so the total becomes 0.4 whatever it was before. That is below one
    // dollar, which leaves both dollar milestones for the purchase.
    user->AddTotalLifeTimeValue(0.4f - user->GetTotalLifeTimeValue());

    // Menu, then a standard game: start, first tutorial step, a chain merged to tier 17, two passed
    // checkpoints, completion; then a gold pack is bought.
    analytics->SendRetentionEvents();
    analytics->SendRetentionEvents(); // the same day again: nothing
    analytics->SendLevelStartEvent("Calvix");
    analytics->SendTutorialStepEvent(1);
    for (const char* milestone :
         {"reach_block_number_8192", "reach_block_number_65K", "reach_block_number_131K"}) {
        analytics->SendReachBlockNumberEvent(milestone); // as the board names them
    }
    // Checkpoint 15 has an event name of its own, while 16 goes out as checkpoint_reached with the
    // tier as a parameter.
    analytics->SendCheckpointEvent(15);
    analytics->SendCheckpointEvent(16);
    // Raised before SendGameplayTotalPlayCountEvent, which is expected to report the new count as
    // total_play_1.
    user->IncreaseMinigameTotalPlayCount();
    analytics->SendLevelEndEvent("calvix", 93.5f, 0, 1280, 640);
    analytics->SendGameplayTotalPlayCountEvent();
    // Adds about 3.49 to the 0.4 set above. The total of about 3.89 passes one and three dollars
    // together, so both milestones follow the purchase.
    user->AddTotalLifeTimeValue(4.99f * 0.7f);
    // The price is passed twice. The double appears in the cloud event as 4.99, while the float
    // appears in the social sum as 4.989999771118164, because widening it to double shows its
    // rounding. Seventy percent of it is the 3.49 reported as revenue.
    analytics->OnPurchaseItemSucceed(ProductTypes::GoldPack1, "gold_pack_1", "tx-1", "receipt-secret", "EUR",
                                     4.99, 4.99f, false);
    analytics->OnPurchaseItemSucceed(ProductTypes::GoldPack1, "gold_pack_1", "tx-1", "receipt-secret", "EUR",
                                     4.99, 4.99f, true); // a restore: nothing

    // Two vorn_total_revenue lines are expected for the one purchase: the full price in the shop's
    // currency with the product, then the 70 percent share in dollars.
    const std::vector<std::string> cloud = {
        "C retention1 {}",
        "C level_start {\"mini_game\":\"Calvix\"}",
        "C tutorial_step_event {\"step\":1,\"seen_count\":1}",
        "C reach_block_number_8192 {}",
        "C reach_block_number_65K {}",
        "C reach_block_number_131K {}",
        "C checkpoint15 {}",
        "C checkpoint_reached {\"reachedTier\":16}",
        "C level_end {\"mini_game\":\"calvix\",\"time\":93.5,\"collected_crystal\":0,\"score\":1280,"
        "\"weekly_score\":640}",
        "C total_play_1 {}",
        "C in_app_purchase_gold {}",
        "C in_app_purchase_total {}",
        "C vorn_total_revenue {\"currency\":\"EUR\",\"productId\":\"gold_pack_1\",\"amount\":4.99}",
        "C vorn_total_revenue {\"value\":3.492999792098999,\"currency\":\"USD\"}",
        "C one_dollar {}",
        "C three_dollar {}",
    };
    EXPECT_EQ(Only('C'), cloud);

    // The social sink gets no level_start, tutorial_step_event or level_end, but adds events with
    // its own fb_mobile names for registration, content view and purchase.
    EXPECT_EQ(Only('S'),
              (std::vector<std::string>{
                  "S retention1 {}",
                  "S fb_mobile_complete_registration {}",
                  "S reach_block_number_8192 {}",
                  "S reach_block_number_65K {}",
                  "S reach_block_number_131K {}",
                  "S checkpoint15 {}",
                  "S checkpoint_reached {\"reachedTier\":16}",
                  "S total_play_1 {}",
                  "S fb_mobile_content_view {}",
                  "S fb_mobile_purchase {\"fb_num_items\":1,\"fb_content_type\":\"GoldPack1\","
                  "\"fb_content_id\":\"gold_pack_1\",\"fb_currency\":\"EUR\",\"isSubscriptionProduct\":0}"
                  " sum=4.989999771118164",
                  "S vorn_total_revenue {} sum=3.492999792098999",
                  "S one_dollar {}",
                  "S three_dollar {}",
              }));

    // vorn_app_opened comes from StartSdks, before the script begins. This sink gets
    // checkpoint_reached without its tier, and the revenue as text with two decimals: 3.493
    // becomes "3.49".
    EXPECT_EQ(Only('A'), (std::vector<std::string>{
                             "A vorn_app_opened {}",
                             "A retention1 {}",
                             "A reach_block_number_8192 {}",
                             "A reach_block_number_65K {}",
                             "A reach_block_number_131K {}",
                             "A checkpoint15 {}",
                             "A checkpoint_reached {}",
                             "A total_play_1 {}",
                             "A purchase 3.49 EUR",
                             "A vorn_total_revenue {\"vorn_revenue\":\"3.49\"}",
                         }));

    // No sink ever sees the receipt or the SDK key.
    for (const char* file : {platform::CloudBackend::kAnalyticsFileName, platform::SocialSdk::kEventsFileName,
                             platform::AttributionSdk::kFileName}) {
        std::ifstream in(folder.Path() / file);
        // Reads the raw text instead of going through Written, so record types and fields that
        // Written leaves out are searched as well.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("receipt-secret"), std::string::npos) << file;
        EXPECT_EQ(text.find("k3y-not-to-be-written"), std::string::npos) << file;
    }
}

TEST_F(AnalyticsEventsTest, MilestoneLaddersSendEachStepOnceInOrder) {
    StartSdks();
    // Play value waits for two hours of play; then each reached step, once.
    user->AddTotalLifeTimeValue(0.7f - user->GetTotalLifeTimeValue());
    // Sends nothing, because the record does not yet show 120 minutes as reported.
    analytics->SendPlayValueEvent();
    user->SetLastPlayTimeSendMinutes(120);
    // A total of 0.7 passes the 50 and 60 steps together, so this call sends both, and the repeat
    // below adds nothing. After 0.1 more, value_80 alone follows; no value_70 is expected at
    // either point.
    analytics->SendPlayValueEvent();
    analytics->SendPlayValueEvent();
    user->AddTotalLifeTimeValue(0.1f);
    analytics->SendPlayValueEvent();
    // The total-play ladder skips counts off the ladder.
    user->SetMinigameTotalPlayCount(2);
    // Neither 2 nor 61 is a step, so the attribution list below contains no total_play line.
    analytics->SendGameplayTotalPlayCountEvent();
    user->SetMinigameTotalPlayCount(61);
    analytics->SendGameplayTotalPlayCountEvent();
    // An unknown tutorial step is counted nowhere and reported as never seen.
    analytics->SendTutorialStepEvent(4);

    EXPECT_EQ(Only('A'), (std::vector<std::string>{"A vorn_app_opened {}", "A play_120_value_50 {}",
                                                   "A play_120_value_60 {}", "A play_120_value_80 {}"}));
    // The tutorial event was sent last, so it has to be the last cloud line whatever came before.
    EXPECT_EQ(Only('C').back(), "C tutorial_step_event {\"step\":4,\"seen_count\":-1}");
}

TEST_F(AnalyticsEventsTest, ThePlayTimeCounterSendsEveryPassedMilestoneInTheFirstTick) {
    // 7300 seconds are 121 minutes and 40 seconds, past the 120-minute milestone.
    user->SetTotalPlayTime(7300);
    // A total of 0.55 lies between the 50 and 60 steps, so one play value event is due once 120
    // minutes are reached.
    user->AddTotalLifeTimeValue(0.55f - user->GetTotalLifeTimeValue());
    StartSdks();
    // The frames have to pass before the event below is invoked; without them the controller would
    // not have subscribed yet and its timers would not start.
    analytics->BindToControllerManager(); // as a new registry does; it subscribes a frame later
    Frame();
    Frame();
    user->OnUserDataLoaded.Invoke(); // the record was loaded again: the timers start now
    for (int i = 0; i < 120; ++i) {
        Frame(); // two seconds of game time: up to the next whole second, then the first tick
    }
    std::vector<std::string> expected = {"A vorn_app_opened {}"};
    // The milestones are uneven, and all twelve are due at once, from the shortest to the longest.
    for (int minutes : {1, 2, 3, 5, 10, 30, 60, 70, 80, 90, 100, 120}) {
        expected.push_back("A play_" + std::to_string(minutes) + "_minutes {}");
    }
    // Comes after the minute events, since play value waits until 120 minutes have been reported.
    expected.push_back("A play_120_value_50 {}");
    EXPECT_EQ(Only('A'), expected);
    // The record keeps the highest milestone sent, which is also what the play value check reads.
    EXPECT_EQ(user->GetLastPlayTimeSendMinutes(), 120);
}

TEST_F(AnalyticsEventsTest, AttributionStaysSilentUntilStartedAndNeverStartsWhenSwitchedOff) {
    // Switched off before StartSdks, whose false argument then expects the attribution controller
    // to stay uninitialised.
    sdkConfig->AppsFlyerSDKConfig.IsAppsFlyerEnabled = false;
    appsFlyer->SendCustomEvent("early");
    StartSdks(false);
    appsFlyer->SendCustomEvent("late");
    appsFlyer->SendVornTotalRevenueEvent(1.0f);
    EXPECT_FALSE(appsFlyer->IsInitialized());
    EXPECT_EQ(attribution.StartCount(), 0);
    // Not even vorn_app_opened is written, and neither the early nor the late event turns up
    // afterwards.
    EXPECT_TRUE(Only('A').empty());
}

TEST_F(AnalyticsEventsTest, AReferrerInInstallDataReportsTheInstallAndTheAcceptance) {
    StartSdks();
    appsFlyer->onConversionDataSuccess(R"({"is_first_launch":true,"ref_user_id":"u7"})");
    appsFlyer->onAppOpenAttribution(R"({"ref_user_id":"u7"})");
    appsFlyer->onAppOpenAttribution(R"({"campaign":"x"})");
    std::vector<std::string> cloud = Only('C');
    // Compares the last three lines, so events from the start-up do not matter. The list must hold
    // at least three, or the iterator would point before its beginning.
    EXPECT_EQ(std::vector<std::string>(cloud.end() - 3, cloud.end()),
              (std::vector<std::string>{"C referral_invitation_install {}", "C referral_invitation_accept {}",
                                        "C referral_invitation_accept {}"}));
}

// StartSdks is deliberately absent here: the requests use the HTTP client, and the SDK must still
// be uninitialised after they are answered.
TEST_F(AnalyticsEventsTest, CrossPromotionRequestsGoOutBeforeTheSdkStartsAndOnlyAnOkAnswerCounts) {
    sdkConfig->AppsFlyerSDKConfig.IsAppsFlyerEnabled = true;
    httplib::Server server;
    // The server answers the two requests on threads of its own, at the same time.
    std::mutex askedMutex;
    std::vector<std::string> asked;
    // The first group of the pattern tells click from impression. The click gets a 302 and the
    // impression a 200, so the two callbacks have to disagree.
    server.Get(R"(/(click|impression)/(.*))",
               [&](const httplib::Request& request, httplib::Response& response) {
                   std::lock_guard lock(askedMutex);
                   asked.push_back(request.path + " pid=" + request.get_param_value("pid") +
                                   " af_siteid=" + request.get_param_value("af_siteid"));
                   response.status = request.matches[1] == "click" ? 302 : 200;
               });
    // Declared after the server, the mutex and the list, so it is destroyed before the things the
    // handler uses.
    testing_support::HttpServer running(server);
    // A reference to the live configuration, so the changes further down apply to the next request
    // without reloading.
    AppsFlyerSDKConfig& config = sdkConfig->AppsFlyerSDKConfig;
    config.AppsFlyerCrossPromotionClickAddress = running.Url("/click");
    config.AppsFlyerCrossPromotionImpressionAddress = running.Url("/impression");
    config.AppsFlyerCrossPromotionAttributeClickIosPromotedAppId = "id1";
    config.AppsFlyerCrossPromotionAttributeImpressionPromotedAppId = "id2";

    // Empty means not answered yet, which a plain bool could not tell apart from a false answer.
    std::optional<bool> click, impression, unreachable;
    appsFlyer->AttributeAndOpenStoreViaRequest([&](bool ok) { click = ok; });
    appsFlyer->RecordCrossPromoteImpressionViaRequest([&](bool ok) { impression = ok; });
    // Tests that both optionals hold a value, not that the answers are true; the click's answer is
    // expected to be false.
    ASSERT_TRUE(RunUntil([&] { return click && impression; }));
    EXPECT_FALSE(*click) << "a redirect is no success";
    EXPECT_TRUE(*impression);
    // The two requests may arrive in either order, so the list is sorted under the lock before it
    // is compared.
    std::unique_lock lock(askedMutex);
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"/click/id1 pid=af_cross_promotion af_siteid=quintara",
                                               "/impression/id2 pid=af_cross_promotion af_siteid=quintara"}));
    // Released so that a handler thread could still record a further request; the final check
    // takes the lock again.
    lock.unlock();

    config.AppsFlyerCrossPromotionImpressionAddress = ""; // no address configured: no answer at all
    appsFlyer->RecordCrossPromoteImpressionViaRequest([&](bool ok) { unreachable = ok; });
    ASSERT_TRUE(RunUntil([&] { return unreachable.has_value(); }));
    EXPECT_FALSE(*unreachable);
    EXPECT_FALSE(appsFlyer->IsInitialized());

    // Switched off, the attribution service hears nothing from the game, these requests included.
    config.IsAppsFlyerEnabled = false;
    // A working address is put back, so the switch alone can explain why no request arrives.
    config.AppsFlyerCrossPromotionImpressionAddress = running.Url("/impression");
    // Without the resets, the wait below would end at once on the answers from the first round.
    click.reset();
    impression.reset();
    appsFlyer->AttributeAndOpenStoreViaRequest([&](bool ok) { click = ok; });
    appsFlyer->RecordCrossPromoteImpressionViaRequest([&](bool ok) { impression = ok; });
    ASSERT_TRUE(RunUntil([&] { return click && impression; }));
    EXPECT_FALSE(*click);
    EXPECT_FALSE(*impression);
    lock.lock();
    // Still the two requests of the first round, although both callbacks have been answered again.
    EXPECT_EQ(asked.size(), 2u) << "no request went out";
}

struct ReferrerCase {
    const char* data;
    // An empty string in either field means that no referrer is expected.
    const char* install;  // referrer read from install data
    const char* deepLink; // referrer read from deep-link data
};

// Install data counts when is_first_launch is the boolean true, so the string "true" in the second
// row gives no install referrer. The deep-link reader ignores that flag and still returns u7. Text
// that is not JSON has to give an empty result from both readers.
TEST(AppsFlyerReferrerTest, OnlyAFirstLaunchFlaggedAsABooleanCarriesAnInstallReferrer) {
    const ReferrerCase cases[] = {
        {R"({"is_first_launch":true,"ref_user_id":"u7"})", "u7", "u7"},
        {R"({"is_first_launch":"true","ref_user_id":"u7"})", "", "u7"},
        {R"({"is_first_launch":false,"ref_user_id":"u7"})", "", "u7"},
        {R"({"is_first_launch":true})", "", ""},
        {R"({})", "", ""},
        {"not json", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppsFlyerController::GetAppropriateReferrerUserIdFromConversionData(c.data), c.install)
            << c.data;
        EXPECT_EQ(AppsFlyerController::GetAppropriateReferrerUserIdFromAttributionData(c.data), c.deepLink)
            << c.data;
    }
}

// A locale that writes decimals with a comma.
struct CommaDecimals : std::numpunct<char> {
    // Replaces the point of the standard facet, so a stream that follows the global locale would
    // write 3.49 as "3,49".
    char do_decimal_point() const override { return ','; }
};

TEST(AppsFlyerAmountTest, AmountsUseAPointWhateverTheLocale) {
    // The locale takes ownership of the new facet, so nothing has to delete it. The global locale
    // affects the whole process and is put back at the end; the EXPECT checks in between do not
    // leave the test early.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // Two decimals in both cases: 3.493 is rounded to "3.49", and 12.0 is filled up to "12.00".
    EXPECT_EQ(AppsFlyerController::FormatAmount(3.493), "3.49");
    EXPECT_EQ(AppsFlyerController::FormatAmount(12.0), "12.00");
    std::locale::global(previous);
}

} // namespace
