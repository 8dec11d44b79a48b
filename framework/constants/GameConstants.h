/*
 * A stateless set of compile-time values: limits, prices, intervals and text patterns, read
 * through the struct's name without creating an object. Static constexpr members are implicitly
 * inline, so the header can be included widely without separate definitions, and a changed value
 * takes effect only in code that is recompiled. The unit of a time value is part of its name.
 * Related values are written out separately rather than computed from each other, so changing one
 * does not move its partners.
 */
#pragma once

#include <string_view>

namespace Assets::VornGames::Game::Scripts {

// Named tuning constants shared by the maker's games. Many belong to features this game does not have
// (crowds, diamonds, skins, guilds, lives, energy, subscriptions); they stay so the class matches the
// rest of the kit.
struct GameConstants {
    // The {0} placeholder takes one argument when the text is formatted: 42 gives Pet42.
    static constexpr std::string_view TOKEN_USER_DEFAULT_NICKNAME_PATTERN = "Pet{0}";
    // 300 minutes is 5 hours.
    static constexpr int TOKEN_SYNC_INTERVAL_MINUTES = 300;
    static constexpr int MORE_MOVES_PRICE = 100;
    static constexpr int TOKEN_STAR_CLAIM_MULTIPLIER = 3;
    static constexpr int TOKEN_STAR_CLAIM_MULTIPLIER_MAX_TIER = 7;
    static constexpr int TOKEN_REVIVE_EXTRA_SECONDS = 60;
    static constexpr int MAX_LEVEL = 10000000;
    static constexpr int AUTOMATED_MAX_LEVEL = 100;
    static constexpr int LEVEL_VERSION = 1;
    static constexpr int TOKEN_LEVEL_DIAMOND_DEFAULT_AMOUNT = 300;
    static constexpr int TOKEN_LEVEL_DIAMOND_MULTIPLIER = 1;
    static constexpr int TOKEN_CROWD_INITIAL_AMOUNT = 4;
    // The two bounds run from normal speed to one and a half times it; keep the minimum at or
    // below the maximum.
    static constexpr float TOKEN_CROWD_MIN_VERTICAL_SPEED_MULTIPLIER = 1.0f;
    static constexpr float TOKEN_CROWD_MAX_VERTICAL_SPEED_MULTIPLIER = 1.5f;
    // A float, because the value after level 7 is half a minute: 1.0 is 60 seconds and 0.5 is 30.
    // Converting to whole minutes would turn the second into 0.
    static constexpr float TOKEN_INTERSTITIAL_WATCH_FREQUENCY_MINUTES_UNTIL_LEVEL7 = 1.0f;
    static constexpr float TOKEN_INTERSTITIAL_WATCH_FREQUENCY_MINUTES_AFTER_LEVEL7 = 0.5f;
    static constexpr int TOKEN_REWARDED_VIDEO_DAILY_LIMIT = 10;
    static constexpr int TOKEN_REWARDED_VIDEO_EARN_COIN_AMOUNT = 10;
    static constexpr int TOKEN_REWARDED_VIDEO_EARN_SECONDS = 20;
    static constexpr int TOKEN_REWARDED_VIDEO_SHOP_EARN_FREE_GOLD_AMOUNT = 100;
    // 10080 minutes is 7 days (7 x 24 x 60).
    static constexpr int TOKEN_INTERSTITIAL_REMOVE_VIA_PURCHASE_MINUTES = 10080;
    static constexpr int TOKEN_REWARDED_VIDEO_DIAMOND_MULTIPLIER = 5;
    static constexpr int TOKEN_TOP_RANKINGS_DISPLAY_COUNT = 10;
    // Products with this factor outgrow a 32-bit int quickly: 214 x 10000000 = 2140000000 still
    // fits, but 215 x 10000000 does not. Widen to 64 bits before multiplying larger scores.
    static constexpr int TOKEN_RANKING_SCORE_MULTIPLIER = 10000000;
    static constexpr float TOKEN_RANKING_UPDATE_FREQUENCY_MINUTE = 0.0f;
    // The ranking patterns come in pairs, one for the time and one for the data. With 7 as the
    // argument this pair gives GlobalRanking_LastShowTime_7 and GlobalRanking_7; the Global, Local
    // and All prefixes keep the three scopes from colliding on the same argument.
    static constexpr std::string_view TOKEN_GLOBAL_RANKING_LIVE_TIME = "GlobalRanking_LastShowTime_{0}";
    static constexpr std::string_view TOKEN_GLOBAL_RANKING_DATA = "GlobalRanking_{0}";
    static constexpr std::string_view TOKEN_LOCAL_RANKING_LIVE_TIME = "LocalRanking_LastShowTime_{0}";
    static constexpr std::string_view TOKEN_LOCAL_RANKING_DATA = "LocalRanking_{0}";
    static constexpr std::string_view TOKEN_ALL_RANKING_LIVE_TIME = "AllRanking_LastShowTime_{0}";
    static constexpr std::string_view TOKEN_ALL_RANKING_DATA = "AllRanking_{0}";
    static constexpr int TOKEN_SKIN_REWARDED_VIDEO_EARN_DIAMOND_AMOUNT = 1500;
    static constexpr int TOKEN_SKIN_SILHOUETTE_FILL_TOTAL_DIAMOND_AMOUNT = 150;
    static constexpr int TOKEN_SKIN_PURCHASE_COMMON_EXTRA_DIAMOND_AMOUNT = 2000;
    static constexpr int TOKEN_SKIN_PURCHASE_RARE_EXTRA_DIAMOND_AMOUNT = 2500;
    static constexpr int TOKEN_PAIR_MATCH_PACK_EARN_FREQUENCY = 10;
    // At 20 progress a step, the required 100 is reached in exactly 5 steps.
    static constexpr int TOKEN_GIFT_BOX_REQUIRED_PROGRESS = 100;
    static constexpr int TOKEN_GIFT_BOX_INCREASE_PROGRESS = 20;
    static constexpr int TOKEN_BONUS_MAX_COUNT = 3;
    static constexpr int TOKEN_QUEST_PIGGY_BANK_REQUIRED_GOLD_COLLECT_AMOUNT = 3000;
    static constexpr int TOKEN_QUEST_PIGGY_BANK_INCREASE_GOLD_COLLECT_AMOUNT_MULTIPLIER = 30;
    static constexpr int TOKEN_POWER_UP_DEFAULT_AMOUNT = 3;
    // A rewarded ad has amounts for types 1 and 2 only, while the gold amounts below cover all
    // three types.
    static constexpr int TOKEN_POWER_UP_TYPE_1_EARN_FROM_REWARDED_AD_AMOUNT = 1;
    static constexpr int TOKEN_POWER_UP_TYPE_2_EARN_FROM_REWARDED_AD_AMOUNT = 1;
    static constexpr int TOKEN_POWER_UP_TYPE_1_EARN_FROM_GOLD_AMOUNT = 3;
    static constexpr int TOKEN_POWER_UP_TYPE_2_EARN_FROM_GOLD_AMOUNT = 3;
    static constexpr int TOKEN_POWER_UP_TYPE_3_EARN_FROM_GOLD_AMOUNT = 3;
    // The pair count doubles with each tier: 2, 4, 8.
    static constexpr int TOKEN_CROWN_RUSH_UFO_TIER1_PAIR_COUNT = 2;
    static constexpr int TOKEN_CROWN_RUSH_UFO_TIER2_PAIR_COUNT = 4;
    static constexpr int TOKEN_CROWN_RUSH_UFO_TIER3_PAIR_COUNT = 8;
    static constexpr int TOKEN_CRYSTAL_PET_EGG_FREE_PRICE = 100;
    static constexpr int TOKEN_CRYSTAL_PET_EGG_PRICE = 1000;
    // The bronze price equals the plain egg price, and each tier after it costs ten times the one
    // before: 1000, 10000, 100000.
    static constexpr int TOKEN_CRYSTAL_PET_EGG_BRONZE_PRICE = 1000;
    static constexpr int TOKEN_CRYSTAL_PET_EGG_SILVER_PRICE = 10000;
    static constexpr int TOKEN_CRYSTAL_PET_EGG_GOLD_PRICE = 100000;
    static constexpr int TOKEN_CRYSTAL_DAILY_LIMIT = 1000;
    static constexpr int TOKEN_GOLD_POWERUP_TYPE_1_PRICE = 1900;
    static constexpr int TOKEN_GOLD_POWERUP_TYPE_2_PRICE = 2900;
    static constexpr int TOKEN_GOLD_POWERUP_TYPE_3_PRICE = 3900;
    // Start and interval are equal, so a price that grows by one interval for each revive runs
    // 900, 1800, 2700.
    static constexpr int TOKEN_GOLD_REVIVE_PRICE_START = 900;
    static constexpr int TOKEN_GOLD_REVIVE_PRICE_INTERVAL = 900;
    static constexpr int TOKEN_GOLD_EARN_AMOUNT_MULTIPLIER = 100;
    static constexpr int TOKEN_GOLD_EARN_WITH_REWARDED_AMOUNT = 50;
    static constexpr int TOKEN_QUEST_CHEST_REWARD_MIN_GOLD = 4;
    static constexpr int TOKEN_QUEST_CHEST_REWARD_MAX_GOLD = 21;
    static constexpr int TOKEN_QUEST_CHEST_TOTAL_GOLD_VALUE = 60;
    static constexpr int TOKEN_QUEST_CHEST_UNIT_GOLD_VALUE = 50;
    static constexpr int TOKEN_FLYING_CHEST_REWARD_GOLD = 10;
    static constexpr int TOKEN_FLYING_CHEST_REWARD_POWER_UP_COUNT = 1;
    static constexpr int MAX_LIFE = 5;
    // Filling all 5 lives from zero at 30 minutes each takes 150 minutes; at 25 gold each it costs
    // 125.
    static constexpr int TOKEN_LIFE_UNIT_FILL_MINUTES = 30;
    static constexpr int TOKEN_LIFE_UNIT_GOLD_AMOUNT = 25;
    static constexpr int MAX_ENERGY = 10;
    static constexpr int TOKEN_ENERGY_UNIT_FILL_MINUTES = 30;
    // A float, since the unit price has a half: 3 units come to 37.5 gold, so an odd count needs
    // rounding before whole gold is charged. All 10 units cost 125, the same as 5 lives.
    static constexpr float TOKEN_ENERGY_UNIT_GOLD_AMOUNT = 12.5f;
    static constexpr int TOKEN_SUBSCRIPTION_REWARD_GOLD_AMOUNT = 200;
    static constexpr int TOKEN_SUBSCRIPTION_REWARD_INFINITE_LIFE_MINUTES = 60;
    // 2880 minutes is 2 days; the wait below is only 2 minutes, although both use the same unit.
    static constexpr int TOKEN_IN_APP_OFFER_INTERVAL_MINUTES = 2880;
    static constexpr int TOKEN_IN_APP_OFFER_WAIT_MINUTES = 2;
    static constexpr int TOKEN_FREE_GOLD_AMOUNT = 20;
    // 360 minutes is 6 hours, which allows about four claims a day, or 80 gold at 20 each.
    static constexpr int TOKEN_FREE_GOLD_CLAIM_INTERVAL_MINUTES = 360;
    static constexpr int TOKEN_SURVEY_GOLD_AMOUNT = 200;
    static constexpr int TOKEN_PIGGY_BANK_UNLOCK_LEVEL = 5;
    // At 50 collected per level, the 300 minimum takes 6 levels and the 600 maximum takes 12.
    static constexpr int TOKEN_PIGGY_BANK_UNLOCK_MIN_GOLD = 300;
    static constexpr int TOKEN_PIGGY_BANK_UNLOCK_MAX_GOLD = 600;
    static constexpr int TOKEN_PIGGY_BANK_COLLECT_COUNT_PER_LEVEL = 50;
    static constexpr int TOKEN_TOURNAMENT_MIN_JOIN_LEVEL = 11;
    static constexpr int TOKEN_GUILD_UNLOCK_LEVEL = 6;
    static constexpr int TOKEN_GUILD_MAX_MEMBER_COUNT = 50;
    static constexpr int TOKEN_GUILD_LEVEL_FREQUENCY = 50;
    static constexpr int TOKEN_GUILD_CREATE_GOLD_AMOUNT = 200;
    static constexpr int TOKEN_GUILD_JOIN_FIRST_TIME_GOLD_AMOUNT = 100;
    // 240 minutes is 4 hours, so requests made as often as this allows come to six a day.
    static constexpr int TOKEN_GUILD_HELP_REQUEST_INTERVAL_MINUTES = 240;
    static constexpr int TOKEN_GUILD_HELP_MAX_COUNT = 5;
    static constexpr int TOKEN_GUILD_SEND_HELP_LIMIT = 15;
    static constexpr int TOKEN_GUILD_SEND_HELP_COIN_AMOUNT = 1;
    static constexpr int TOKEN_GUILD_HELP_REQUEST_LIFE_INVENTORY_MAX_COUNT = 10;
    static constexpr int TOKEN_SOCIAL_FRIEND_MAX_COUNT = 1000;
    static constexpr int TOKEN_SOCIAL_INVITE_FRIEND_GOLD_AMOUNT = 100;
    static constexpr int TOKEN_LOG_LINE_MAX_COUNT = 22000;
    // The quotes inside the text are typographic characters outside ASCII, so the source must be
    // read as UTF-8, where size() counts bytes rather than letters. The two literals are joined as
    // they stand: without the space that ends the first, the words would run together.
    static constexpr std::string_view TOKEN_CUSTOM_ATT_TITLE =
        "To use ”Tessaroon” you must agree to our Privacy Policy. We put a lot of love into this app and we "
        "hope you enjoy it!";
    // The leading newline is part of the text and puts an empty line or a break before the message
    // wherever it is shown.
    static constexpr std::string_view TOKEN_CUSTOM_ATT_MESSAGE =
        "\nPlease press ”Allow” to agree and start using our app.";
};

} // namespace Assets::VornGames::Game::Scripts
