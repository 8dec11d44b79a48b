/*
 * Builds the list of debug options, each a number with a getter and a setter or an action to run.
 * The constructor adds the remote config keys from a table, then the options that read and write
 * the user record or the preferences, then the actions. Nothing is read or changed while the list
 * is built: the closures do their work when the panel calls them. They refer to the controllers
 * and services they were given, so those must outlive the options. The newest instance also
 * records itself as the current one and withdraws when it is destroyed.
 */
#include "startup/debug/DebugPanelOptions.h"

#include <algorithm>

#include "framework/config/ConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "menu/MinigameResultArgs.h"
#include "platform/AdMediation.h"
#include "platform/PreferenceStore.h"
#include "platform/UrlOpener.h"
#include "player/UserController.h"
#include "player/WeeklyTournamentRewardArgs.h"
#include "services/AppsFlyerController.h"
#include "services/CrossPromotionConfigController.h"

namespace Assets::Scripts {

namespace {
// One integer config value offered on the panel. The name is what Find matches, the display name
// is what the row shows, sort orders the row within its category, and key is what the config
// controller is asked for.
struct RemoteKey {
    const char* name;
    const char* displayName;
    int sort;
    const char* key;
};
// Name and display name can differ: DailyChallengeAB is shown as DailyChallengeV2AB. A sort value
// may occur twice, as 320 and 350 do; such rows keep the order of this table. The numbers leave
// gaps so that a row can be put between two others without renumbering.
constexpr RemoteKey kRemoteKeys[] = {
    {"DailyChallengeAB", "DailyChallengeV2AB", 20, "daily_challenge_v2_ab"},
    {"DailyChallengeUnlockScore", "DailyChallengeUnlockScore", 25, "daily_challenge_unlock_score"},
    {"ScoreMultiplier", "ScoreMultiplier", 35, "score_multiplier"},
    {"PieceHolderAB", "PieceHolderAB", 65, "piece_holder_ab"},
    {"PowerUpRecommendationAB", "PowerUpRecommendationAB", 75, "power_up_recommendation_ab"},
    {"RemoteCheckpointAB", "RemoteCheckpointAB", 100, "checkpoint_ab"},
    {"FindBundleAlgorithmV3AB", "FindBundleAlgorithmV3AB", 120, "find_bundle_algorithm_v3_ab"},
    {"FindBundleAlgorithmV4AB", "FindBundleAlgorithmV4AB", 130, "find_bundle_v4_ab"},
    {"FindBundleAlgorithmV4StartCount", "FindBundleAlgorithmV4StartCount", 140, "find_bundle_v4_start_count"},
    {"FindBundleAlgorithmV4MinCount", "FindBundleAlgorithmV4MinCount", 150, "find_bundle_v4_min_count"},
    {"FindBundleAlgorithmV4DecreaseCountScore", "FindBundleAlgorithmV4DecreaseCountScore", 160,
     "find_bundle_v4_decrease_count_score"},
    {"TileInventoryWidth", "TileInventoryWidth", 170, "tile_inventory_width"},
    {"FindBestBlockAlgorithmCount", "FindBestBlockAlgorithmCount", 180, "find_best_block_algorithm_count"},
    {"FindBestBlockAlgorithmChance", "FindBestBlockAlgorithmChance", 190, "find_best_block_algorithm_chance"},
    {"FindBestBlockV2ABStatus", "FindBestBlockV2ABStatus", 195, "find_best_block_v2_ab"},
    {"FindBestBlockV2MinChance", "FindBestBlockV2MinChance", 196, "find_best_block_v2_min_chance"},
    {"FindBestBlockV2MaxChance", "FindBestBlockV2MaxChance", 197, "find_best_block_v2_max_chance"},
    {"FindBestBlockV2DecreaseChanceScore", "FindBestBlockV2DecreaseChanceScore", 198,
     "find_best_block_v2_decrease_chance_score"},
    {"LevelEndShowDarkDuration", "LevelEndShowDarkDuration", 200, "level_end_show_dark_duration"},
    {"DisablePieceHolderABStatus", "DisablePieceHolderABStatus", 210, "disable_piece_holder_ab"},
    {"FindBundleV4DecreaseCountMultiplier", "FindBundleV4DecreaseCountMultiplier", 220,
     "find_bundle_v4_decrease_count_multiplier"},
    {"RemoveSingleBlockABStatus", "RemoveSingleBlockABStatus", 230, "remove_single_block_ab"},
    {"FindBundleV4RemoveRegionABStatus", "FindBundleV4RemoveRegionABStatus", 240,
     "find_bundle_v4_remove_region_ab"},
    {"FindBundleAlgorithmV4CustomPieceChancesABStatus", "FindBundleAlgorithmV4CustomPieceChancesABStatus",
     250, "find_bundle_v4_custom_piece_chances_ab"},
    {"ScoreRewardPopupDelayABStatus", "ScoreRewardPopupDelayABStatus", 260, "score_reward_popup_delay_ab"},
    {"ExtraPiecesABStatus", "ExtraPiecesABStatus", 270, "extra_pieces_ab"},
    {"FindBundleV4BelowMinCountABStatus", "FindBundleV4BelowMinCountABStatus", 280,
     "find_bundle_v4_below_min_count_ab"},
    {"FindBundleV4BelowMinCountScore1", "FindBundleV4BelowMinCountScore1", 290,
     "find_bundle_v4_below_min_count_score_1"},
    {"FindBundleV4BelowMinCountScore2", "FindBundleV4BelowMinCountScore2", 300,
     "find_bundle_v4_below_min_count_score_2"},
    {"TutorialABStatus", "TutorialABStatus", 310, "tutorial_v2_ab"},
    {"_calvixSystemABStatus", "CalvixSystemABStatus", 320, "_calvix_system_config_ab"},
    {"NewGameplayAnimationsABStatus", "NewGameplayAnimationsABStatus", 320, "new_gameplay_animations_ab"},
    {"PowerUpTutorialABStatus", "PowerUpTutorialABStatus", 330, "power_up_tutorial_ab"},
    {"BlockEliminateNewConfigAB", "BlockEliminateNewConfigAB", 342, "block_eliminate_new_config_ab"},
    {"HapticABStatus", "HapticABStatus", 350, "haptic_ab"},
    {"InterstitialBreakABStatus", "InterstitialBreakABStatus", 350, "interstitial_break_ab"},
    {"ComboAnimationABStatus", "ComboAnimationABStatus", 360, "combo_animation_ab"},
};
} // namespace

// Each entry is filled in the order name, category, display name, sort priority, increment,
// getter, setter, action. Numbers leave the action empty; actions leave the getter and setter
// empty. The two pointer parameters may be null, and the actions that use them check for it.
DebugPanelOptions::DebugPanelOptions(ConfigController& config, UserController& user,
                                     platform::Preferences& securePrefs, platform::UrlOpener& urlOpener,
                                     const CrossPromotionConfigController* crossPromotion,
                                     platform::AdMediation* mediation) {
    for (const RemoteKey& remote : kRemoteKeys) {
        // Each pair of closures gets its own copy of the key, so neither depends on the loop
        // variable.
        const std::string key = remote.key;
        // The panel works in 64 bits and the config in 32, so the getter widens and the setter
        // narrows. With a value of 3 and the increment of 1, a press on plus reads 3 and sets 4.
        _options.push_back({remote.name,
                            "AB",
                            remote.displayName,
                            remote.sort,
                            1,
                            [&config, key] { return int64_t{config.GetIntConfig(key)}; },
                            [&config, key](int64_t v) { config.SetIntConfig(key, static_cast<int32_t>(v)); },
                            {}});
    }
    // This value lives in the user record, not in the config. Priority 101 puts it directly after
    // RemoteCheckpointAB, which has 100 in the same category, so the two can be compared.
    _options.push_back({"UserCheckpointAB",
                        "AB",
                        "UserCheckpointAB",
                        101,
                        1,
                        [&user] { return int64_t{user.GetCheckpointABStatus()}; },
                        [&user](int64_t v) { user.SetCheckpointABStatus(static_cast<int>(v)); },
                        {}});
    // The minimum serves twice: as the value read when nothing is stored, and as the lower bound
    // on writing. A press on minus at the minimum therefore stores the minimum again. The clamp is
    // done in 64 bits, before the value is narrowed for SetInt.
    _options.push_back(
        {"MaxReachTier",
         "Tier",
         "MaxReachTier",
         1,
         1,
         [&securePrefs] { return int64_t{securePrefs.GetInt(kMaxReachTierKey, kMinimumMaxReachTier)}; },
         [&securePrefs](int64_t v) {
             securePrefs.SetInt(kMaxReachTierKey,
                                static_cast<int32_t>(std::max<int64_t>(v, kMinimumMaxReachTier)));
         },
         {}});
    // Timestamps pass through as 64-bit values without a cast, unlike the counts above. The
    // increment of 1 moves the stored timestamp by one unit for each press.
    _options.push_back({"ShowWelcomeOfferPopupNextTimestamp",
                        "Welcome Offer",
                        "ShowWelcomeOfferPopupNextTimestamp",
                        0,
                        1,
                        [&user] { return user.GetShowWelcomeOfferPopupNextTimestamp(); },
                        [&user](int64_t v) { user.SetShowWelcomeOfferPopupNextTimestamp(v); },
                        {}});
    // Priority 10 places the finish time below the next show time, which has 0, in their shared
    // category.
    _options.push_back({"WelcomeOfferFinishTimestamp",
                        "Welcome Offer",
                        "WelcomeOfferFinishTimestamp",
                        10,
                        1,
                        [&user] { return user.GetWelcomeOfferFinishTimestamp(); },
                        [&user](int64_t v) { user.SetWelcomeOfferFinishTimestamp(v); },
                        {}});
    // The setter replaces the high score; the increase comes from the panel, which adds the
    // increment of 1000 to what it has just read. A score of 2500 becomes 3500 with plus and 1500
    // with minus.
    _options.push_back(
        {"IncreaseHighScore",
         "HighScore",
         "IncreaseHighScore",
         10,
         1000,
         [&user] { return int64_t{user.GetAllTimeMinigameLeaderboardHighScore()}; },
         [&user](int64_t v) { user.SetAllTimeMinigameLeaderboardHighScore(static_cast<int>(v)); },
         {}});
    // The first of the actions: the empty getter and setter mean it must be drawn as a button and
    // never read as a number. Without a mediation service the press does nothing.
    _options.push_back(
        {"ShowMediationDebugger", "Misc", "Show Mediation Debugger", 0, 1, {}, {}, [mediation] {
             if (mediation != nullptr)
                 mediation->ShowMediationDebugger();
         }});
    // Shared by the two store actions below, which therefore open the same address. The address is
    // read from the config at the press, so a config loaded after the options were made is still
    // used.
    auto openCrossPromotion = [&urlOpener, crossPromotion] {
        if (crossPromotion != nullptr)
            urlOpener.Open(crossPromotion->CrossPromotionConfig.CrossPromotionInterstitialAndroidUrl);
    };
    _options.push_back(
        {"ShowNativeStore", "Misc", "Show App Store Full Screen", 30, 1, {}, {}, openCrossPromotion});
    _options.push_back(
        {"ShowNativeStoreBanner", "Misc", "Show App Store Banner", 40, 1, {}, {}, openCrossPromotion});
    _options.push_back({"HideNativeStoreBanner", "Misc", "Hide App Store Banner", 45, 1, {}, {}, [] {}});
    // The attribution service's cross-promotion requests, as the promotion video sends them.
    auto attribution = [] {
        // The registry is asked at each press instead of once in the constructor, so the action
        // finds the controller of that moment. A missing registry and an empty field both give
        // null, and the callers then do nothing.
        ControllerManager* registry = ControllerManager::Instance();
        return registry != nullptr ? registry->AppsFlyerController.Get() : nullptr;
    };
    _options.push_back({"AttributeAndOpenStoreViaRequest",
                        "Misc",
                        "AttributeAndOpenStoreViaRequest",
                        50,
                        1,
                        {},
                        {},
                        [attribution] {
                            if (AppsFlyerController* controller = attribution())
                                controller->AttributeAndOpenStoreViaRequest();
                        }});
    _options.push_back({"RecordCrossPromoteImpressionViaRequest",
                        "Misc",
                        "RecordCrossPromoteImpressionViaRequest",
                        60,
                        1,
                        {},
                        {},
                        [attribution] {
                            if (AppsFlyerController* controller = attribution())
                                controller->RecordCrossPromoteImpressionViaRequest();
                        }});
    AddLeaderboardViewOptions();
    // The last instance made becomes the current one, even if an earlier one still exists.
    _current = this;
}

// The tournament prize and the minigame result screens, opened with sample records so that testers can
// look at them. The sample prize is shown only: nothing claims or credits it.
void DebugPanelOptions::AddLeaderboardViewOptions() {
    // Looks the popup controller up at the press, in the same way as the attribution actions, so
    // opening a popup before the registry exists simply has no effect.
    auto popups = [] {
        ControllerManager* registry = ControllerManager::Instance();
        return registry != nullptr ? registry->PopupController.Get() : nullptr;
    };
    _options.push_back(
        {"ShowWeeklyTournamentRewardPopup", "Leaderboard", "Show Tournament Prize", 10, 1, {}, {}, [popups] {
             if (PopupController* queue = popups()) {
                 // A fresh sample record is made for every press: first place with 50000 coins. It
                 // is passed to the popup as arguments and written to no player data here.
                 Model::DTO::Reward::WeeklyMinigameLeaderboardRewardDTO reward;
                 reward.gameId = "Durnwick";
                 reward.rank = 1;
                 reward.reward.coinAmount = 50000;
                 queue->ShowWeeklyMinigameTournamentRewardPopup(
                     std::make_shared<WeeklyMinigameTournamentRewardPopupArgs>(reward));
             }
         }});
    _options.push_back(
        {"ShowMinigameResultPopup", "Leaderboard", "Show Minigame Result", 20, 1, {}, {}, [popups] {
             if (PopupController* queue = popups()) {
                 queue->ShowMinigameResultPopup(std::make_shared<MinigameResultPopupArgs>(true, true, false));
             }
         }});
    // Uses the same three flags as the option above, so any difference between the two popups
    // comes from the popup and not from its data.
    _options.push_back(
        {"ShowMinigameResultPopupAB", "Leaderboard", "Show Minigame Result B", 30, 1, {}, {}, [popups] {
             if (PopupController* queue = popups()) {
                 queue->ShowMinigameResultPopupAB(
                     std::make_shared<MinigameResultPopupArgs>(true, true, false));
             }
         }});
    // This one is a page, so it goes through the page controller instead of the popup controller
    // and takes arguments of its own type.
    _options.push_back(
        {"ShowMinigameResultPageAB", "Leaderboard", "Show Minigame Result Page", 40, 1, {}, {}, [] {
             ControllerManager* registry = ControllerManager::Instance();
             // Covers both a missing registry and a registry whose page controller is not set.
             if (PageController* pages = registry ? registry->PageController.Get() : nullptr) {
                 pages->ShowMinigameResultPageAB(
                     std::make_shared<PageArgs::MinigameResultPageABArgs>(800, 150, false));
             }
         }});
}

// Clears the current instance only if it is still this one. If A is made and then B, destroying A
// leaves B current; an unconditional reset would lose B.
DebugPanelOptions::~DebugPanelOptions() {
    if (_current == this)
        _current = nullptr;
}

// Searches the list in order for an exact match on the name, not the display name:
// DailyChallengeAB is found, while DailyChallengeV2AB gives null. The pointer returned points into
// the option list, so it must not be kept after the options are destroyed.
const DebugOption* DebugPanelOptions::Find(const std::string& name) const {
    const auto found =
        std::find_if(_options.begin(), _options.end(), [&](const DebugOption& o) { return o.Name == name; });
    return found != _options.end() ? &*found : nullptr;
}

} // namespace Assets::Scripts
