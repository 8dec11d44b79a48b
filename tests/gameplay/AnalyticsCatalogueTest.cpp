// A scripted run of the whole game (a standard game to its result page, then two purchases in the menu)
// and every line the three analytics sinks wrote, checked against the event catalogue: each event goes
// only to the sinks the catalogue names, with exactly its parameters, and the run's milestones come in
// the order the player met them.
#include "GameRun.h"

#include <regex>

#include "framework/time/TimeController.h"
#include "menu/MainMenuPage.h"
#include "platform/AttributionSdk.h"
#include "platform/CloudBackend.h"
#include "platform/JsonRecord.h"
#include "platform/PurchaseStore.h"
#include "platform/Reachability.h"
#include "platform/SocialSdk.h"
#include "player/FirebaseController.h"
#include "player/NetworkController.h"
#include "services/AppsFlyerController.h"
#include "services/FacebookController.h"
#include "services/ShopPages.h"

using namespace gameplaytest;

namespace {

// One event of the catalogue: its name (a pattern where the name carries a number or a type), the sinks
// that receive it (C cloud analytics, S social events, A attribution) and its parameters in order, each
// with its kind (s text, i integer, f floating point). Rows with one name and other parameters are the
// event's other forms.
struct CatalogueEvent {
    const char* name;
    const char* sinks;
    std::vector<std::pair<std::string, char>> parameters;
};

const std::vector<CatalogueEvent>& Catalogue() {
    static const std::vector<CatalogueEvent> rows = {
        // Launch, account and scenes.
        {"local_user_data_initialized", "CA", {}},
        {"firebase_initialized", "CA", {}},
        {"firebase_token_initialized", "CA", {}},
        {"signup", "C", {}},
        {"sliding_main_menu_scene_opened", "C", {}},
        {"vorn_app_opened", "A", {}},
        // Milestones.
        {"retention(1|2|3|4|5|6|7|10|12|14|20|25|30)", "CSA", {}},
        {"play_(1|2|3|5|10|30|60|70|80|90|100|120|180|220|250|280|300|320|360|400|420|450|500)_minutes",
         "CSA",
         {}},
        {"play_60_seconds", "C", {}},
        {"play_120_value_(50|60|80)", "CSA", {}},
        {"total_play_(1|3|5|7|10|12|15|18|20|25|30|35|40|45|50|60)", "CSA", {}},
        {"one_dollar", "CS", {}},
        {"three_dollar", "CS", {}},
        // Gameplay.
        {"level_start", "C", {{"mini_game", 's'}}},
        {"daily_level_start", "C", {{"mini_game", 's'}}},
        {"level_end",
         "C",
         {{"mini_game", 's'},
          {"time", 'f'},
          {"collected_crystal", 'i'},
          {"score", 'i'},
          {"weekly_score", 'i'}}},
        {"daily_level_end", "C", {{"mini_game", 's'}, {"time", 'f'}, {"score", 'i'}}},
        {"checkpoint([1-9]|1[0-5])", "CSA", {}},
        {"checkpoint_reached", "CS", {{"reachedTier", 'i'}}},
        {"checkpoint_reached", "A", {}},
        {"tutorial_step_event", "C", {{"step", 'i'}, {"seen_count", 'i'}}},
        {"calvix_tutorial_completed", "C", {}},
        {"reach_block_number_(8192|65K|131K|2M|16M|33M|536M)", "CSA", {}},
        {"daily_win_(1|3|10|24)", "C", {}},
        {"piggy_bank_full", "C", {}},
        {"daily_gift_claim_(onetimefree|threetimewithad|onetimewithad)", "C", {}},
        // The power-up inventory.
        {"power_up_(use|earn_from_gold|earn_from_checkpoint_rewarded_ad|earn_from_in_app_purchase|"
         "earn_from_chest|earn_from_daily_challenge|earn_from_rewarded_ad)",
         "C",
         {{"minigame_type", 's'}, {"power_up_type", 's'}}},
        {"power_up_(earn|infinite)_from_weekly_challenge", "C", {{"game_id", 's'}, {"power_up_type", 's'}}},
        // Advertisements.
        {"show_(rewarded|interstitial)", "C", {}},
        {"show_(rewarded|interstitial)_[a-z0-9_]+", "C", {}},
        {"rewarded_video", "C", {{"rewarded_video_show_location", 's'}}},
        {"ad_impression",
         "C",
         {{"ad_platform", 's'},
          {"ad_source", 's'},
          {"ad_unit_name", 's'},
          {"ad_format", 's'},
          {"value", 'f'},
          {"currency", 's'}}},
        {"ad_freeze", "C", {{"ad_type", 's'}, {"network_name", 's'}, {"creative_identifier", 's'}}},
        {"vorn_(total|ad)_revenue", "C", {{"value", 'f'}, {"currency", 's'}}},
        {"vorn_(total|ad)_revenue", "A", {{"vorn_revenue", 's'}}},
        {"vorn_(total|ad)_revenue", "S", {}},
        // Purchases.
        {"in_app_purchase_(noads|gold|offer|piggy|bundle|total)", "C", {}},
        {"vorn_total_revenue", "C", {{"currency", 's'}, {"productId", 's'}, {"amount", 'f'}}},
        {"purchase_remove_ads_(settings|menu_settings|menu)", "C", {}},
        // Buttons and screens.
        {"button_clicked", "C", {{"button_name", 's'}}},
        {"rate_us_rate_button_clicked", "C", {}},
        {"rate_us_star_amount_clicked", "C", {{"star", 'f'}}},
        {"revive_popup_revive_gold", "C", {}},
        {"shop_page_earn_free_gold", "C", {}},
        {"earn_gold_with_ad_panel_rewarded_ad", "C", {}},
        {"earn_power_up_popup_earn_with_gold", "C", {}},
        {"minigame_result_page_(next|home)_click", "C", {}},
        {"minigame_result_page_claim_x(1|2)_click", "C", {}},
        {"leaderboard_(home|next)_click", "C", {}},
        {"change_nickname", "C", {{"old_name", 's'}, {"new_name", 's'}}},
        // Cross promotion and referral.
        {"cross_promo_(show|click)_(interstitial|rewarded)", "CS", {}},
        {"cross_promo_(show|click)_[0-9]+_level_end", "CS", {}},
        {"referral_invitation_(install|accept)", "C", {}},
        // The social SDK's standard events.
        {"fb_mobile_complete_registration", "S", {}},
        {"fb_mobile_(content_view|tutorial_completion|achievement_unlocked)", "S", {}},
        {"fb_mobile_purchase",
         "S",
         {{"fb_num_items", 'i'},
          {"fb_content_type", 's'},
          {"fb_content_id", 's'},
          {"fb_currency", 's'},
          {"isSubscriptionProduct", 'i'}}},
    };
    return rows;
}

char KindOf(const platform::OrderedJson& value) {
    if (value.is_string())
        return 's';
    if (value.is_number_integer())
        return 'i';
    if (value.is_number_float())
        return 'f';
    return '?';
}

// Whether the catalogue has the event for this sink with exactly these parameters.
bool InCatalogue(char sink, const std::string& name, const platform::OrderedJson& parameters) {
    for (const CatalogueEvent& row : Catalogue()) {
        if (std::string(row.sinks).find(sink) == std::string::npos ||
            !std::regex_match(name, std::regex(row.name)) || parameters.size() != row.parameters.size())
            continue;
        bool same = true;
        std::size_t i = 0;
        for (const auto& [key, value] : parameters.items()) {
            same = same && key == row.parameters[i].first && KindOf(value) == row.parameters[i].second;
            ++i;
        }
        if (same)
            return true;
    }
    return false;
}

struct Line {
    char sink;
    std::string name;
    platform::OrderedJson parameters;
};

std::vector<platform::OrderedJson> JsonLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<platform::OrderedJson> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(platform::OrderedJson::parse(line));
    return lines;
}

// The events of the three files, each file in its own order.
std::vector<Line> Written(const std::filesystem::path& folder) {
    std::vector<Line> out;
    for (const auto& line : JsonLines(folder / platform::CloudBackend::kAnalyticsFileName))
        if (line.value("type", "") == "event")
            out.push_back({'C', line["name"], line["params"]});
    for (const auto& line : JsonLines(folder / platform::SocialSdk::kEventsFileName))
        out.push_back({'S', line["name"], line["params"]});
    for (const auto& line : JsonLines(folder / platform::AttributionSdk::kFileName)) {
        const std::string type = line["type"];
        if (type == "event")
            out.push_back({'A', line["name"], line["values"]});
        else if (type == "purchase")
            out.push_back(
                {'A',
                 "purchase " + line["revenue"].get<std::string>() + " " + line["currency"].get<std::string>(),
                 platform::OrderedJson::object()});
    }
    return out;
}

// The names one sink wrote, keeping only those the filter takes.
std::vector<std::string> Names(const std::vector<Line>& lines, char sink,
                               const std::function<bool(const std::string&)>& keep) {
    std::vector<std::string> names;
    for (const Line& line : lines)
        if (line.sink == sink && keep(line.name))
            names.push_back(line.name);
    return names;
}

TEST(AnalyticsCatalogue, AScriptedGameAndTwoPurchasesWriteOnlyCatalogueEventsInTheOrderPlayed) {
    testing_support::TempFolder folder;
    platform::Reachability::Settings always;
    always.mode = platform::Reachability::Mode::AlwaysOnline;
    platform::Reachability online(always, [] { return 0.0; }); // outlives the game that uses it
    GameRun run(folder.Path());
    ASSERT_TRUE(run.RunUntilScene("MenuScene"));
    S::ControllerManager& registry = run.Registry();
    registry.NetworkController->UseReachability(online);
    // The three SDKs are up (the attribution SDK starts five seconds late on a first run), and the
    // player is signed in, as the store asks.
    ASSERT_TRUE(run.RunUntil([&] {
        return registry.FirebaseController->IsInitialized() && registry.FacebookController->IsInitialized() &&
               registry.AppsFlyerController->IsInitialized() &&
               registry.UserController->IsUserAuthFlowCompleted();
    }));
    S::UserController& user = *registry.UserController;
    // The player registered yesterday: the first game of today reports the first day back.
    user.SetRegisterTimestamp(registry.TimeController->GetClientUTCTimestampInSeconds() - 86400);

    CalvixGameplaySceneController& scene = run.OpenGame();
    run.SkipPowerUpTutorials();
    run.PlayToTheReviveOffer();
    run.DeclineRevive();
    ASSERT_TRUE(run.RunUntil([&] { return run.ResultPage() != nullptr; }));
    const int checkpoints = run.rewardPopupsAnswered;
    ASSERT_GE(checkpoints, 2);
    ASSERT_LT(checkpoints, 16) << "the table below expects the short form";
    EXPECT_EQ(scene.GetScoreRewardProgressTier(), checkpoints + 1);
    const int score = scene.GetAllTimeScore();
    run.ResultPage()->OnNextButtonClicked();
    ASSERT_TRUE(run.RunUntilScene("MenuScene"));
    ASSERT_TRUE(run.RunUntil([&] { return !registry.SceneLoadingController->IsTransitionRunning(); }));

    // In the menu: the smallest gold pack from the shop page, then ads removed from the main page.
    platform::PurchaseStore& store = run.services->PurchaseStore();
    for (auto buy : std::initializer_list<std::function<void()>>{
             [&] {
                 run.runtime.FindObjectOfType<S::ShopContentUI>()->OnProductItemClicked(
                     S::ShopItems::GoldPack1);
             },
             [&] { run.runtime.FindObjectOfType<S::MainMenuPage>()->OnRemoveAdsButtonClicked(); }}) {
        const int before = store.PurchaseCount();
        store.ScriptNextPurchase(platform::PurchaseStore::Outcome::Succeed);
        buy();
        ASSERT_TRUE(run.RunUntil(
            [&] { return store.PurchaseCount() > before && store.PendingTransactions().empty(); }));
        run.Frames(5);
    }
    ASSERT_TRUE(user.GetIsAdsRemoved());

    const std::vector<Line> lines = Written(folder.Path());
    for (const Line& line : lines) {
        if (line.name.rfind("purchase ", 0) == 0)
            continue; // the attribution SDK's purchase report, checked below
        EXPECT_TRUE(InCatalogue(line.sink, line.name, line.parameters))
            << line.sink << " " << line.name << " " << line.parameters.dump();
    }

    // The run's own events, sink by sink, in the order they were met.
    std::vector<std::string> checkpointNames;
    for (int tier = 1; tier <= checkpoints; ++tier)
        checkpointNames.push_back("checkpoint" + std::to_string(tier));
    auto with = [](std::vector<std::string> head, const std::vector<std::string>& middle,
                   const std::vector<std::string>& tail) {
        head.insert(head.end(), middle.begin(), middle.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const std::regex played("retention.*|level_.*|checkpoint.*|total_play_.*|minigame_result_page_.*|"
                            "sliding_main_menu_scene_opened|in_app_purchase_.*|vorn_total_revenue|"
                            "purchase_remove_ads_.*|one_dollar|three_dollar|fb_mobile_.*|purchase .*");
    auto keep = [&](const std::string& name) { return std::regex_match(name, played); };
    EXPECT_EQ(Names(lines, 'C', keep),
              with({"sliding_main_menu_scene_opened", "retention1", "level_start"}, checkpointNames,
                   {"level_end", "total_play_1", "minigame_result_page_next_click",
                    "sliding_main_menu_scene_opened",
                    // the gold pack: 1.99, of which the player's value counts 70 %
                    "in_app_purchase_gold", "in_app_purchase_total", "vorn_total_revenue",
                    "vorn_total_revenue", "one_dollar",
                    // ads removed
                    "in_app_purchase_noads", "in_app_purchase_total", "vorn_total_revenue",
                    "vorn_total_revenue", "three_dollar", "purchase_remove_ads_menu"}));
    EXPECT_EQ(Names(lines, 'S', keep),
              with({"retention1", "fb_mobile_complete_registration"}, checkpointNames,
                   {"total_play_1", "fb_mobile_content_view", "fb_mobile_purchase", "vorn_total_revenue",
                    "one_dollar", "fb_mobile_purchase", "vorn_total_revenue", "three_dollar"}));
    EXPECT_EQ(Names(lines, 'A', keep), with({"retention1"}, checkpointNames,
                                            {"total_play_1", "purchase 1.39 USD", "vorn_total_revenue",
                                             "purchase 4.19 USD", "vorn_total_revenue"}));

    // The parameters the run fixed: the game's names, its score and the products.
    auto cloud = [&](const std::string& name, int nth = 0) {
        for (const Line& line : lines)
            if (line.sink == 'C' && line.name == name && nth-- == 0)
                return line.parameters;
        return platform::OrderedJson();
    };
    EXPECT_EQ(cloud("level_start")["mini_game"], "Calvix");
    const platform::OrderedJson end = cloud("level_end");
    EXPECT_EQ(end["mini_game"], "calvix");
    EXPECT_EQ(end["score"], score);
    EXPECT_EQ(end["collected_crystal"], 0);
    EXPECT_GT(end["time"].get<double>(), 0.0);
    EXPECT_EQ(cloud("vorn_total_revenue", 0)["productId"], "com.vorngames.calvix.goldpack10");
    EXPECT_EQ(cloud("vorn_total_revenue", 0)["currency"], "USD");
    EXPECT_NEAR(cloud("vorn_total_revenue", 1)["value"].get<double>(), 1.99 * 0.7, 1e-4);
}

} // namespace
