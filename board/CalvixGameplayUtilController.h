#pragma once

#include "board/CalvixBlockRecords.h"

#include <gmpxx.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace Assets::VornGames::Game::Scripts {
// Remote integers the board's tables depend on.
inline constexpr const char* CalvixSystemConfigKey = "_calvix_system_config_ab";
inline constexpr const char* BlockEliminateNewConfigKey = "block_eliminate_new_config_ab";
inline constexpr const char* NewGameplayAnimationsKey = "new_gameplay_animations_ab";

// Tier arithmetic of the board: merged tiers, colours and the spawn window.
class CalvixGameplayUtilController {
public:
    using IntConfigReader = std::function<int(const std::string& key)>;

    // The merged tier of a chain given its tiers in chain order: the tier of the running sum, never below
    // the first tier. Fewer than two tiers give 0.
    static int32_t CalculateBlockItemsTier(std::span<const int32_t> tiers);
    // 2^(merged tier), or 0 for fewer than two tiers.
    static mpz_class CalculateMergeScore(std::span<const int32_t> tiers);

    // Number colour for a block colour: dark text on light blocks (relative luminance of at least 0.53).
    static Color32 TextColorFor(const CalvixBlockConfig& config, Color32 blockColor);
    // Block colour of a tier: the palette repeats; an empty palette gives opaque blue.
    static Color32 BlockColorFor(const CalvixBlockConfig& config, int32_t tier);

    // The spawn window at reached tier t under the remote values a ("_calvix_system_config_ab") and
    // e ("block_eliminate_new_config_ab").
    static int32_t MinSpawnTier(int32_t reachedTier, int a, int e);
    static int32_t MaxSpawnTier(int32_t reachedTier, int a, int e);

    static constexpr int32_t StarterMinSpawnTier = 1;
    static constexpr int32_t StarterMaxSpawnTier = 6;

    // The scene wires the configuration source; without one every remote value reads 0.
    explicit CalvixGameplayUtilController(IntConfigReader readIntConfig = {},
                                          CalvixBlockConfig defaultConfig = CalvixBlockConfig::Default());

    Color32 GetAppropriateBlockColorFromTier(int32_t tier) const {
        return BlockColorFor(_calvixBlockConfig, tier);
    }
    Color32 GetAppropriateTextColorFromTier(Color32 blockColor) const {
        return TextColorFor(_calvixBlockConfig, blockColor);
    }

    int32_t GetMinSpawnTierFromReachedTier(int32_t tier) const;
    int32_t GetMaxSpawnTierFromReachedTier(int32_t tier) const;
    int32_t GetMinStarterSpawnTier() const { return GetMinSpawnTierFromReachedTier(0); }
    int32_t GetMaxStarterSpawnTier() const { return GetMaxSpawnTierFromReachedTier(0); }

    // Read anew on every call.
    int GetCalvixSystemConfigABStatus() const { return ReadInt(CalvixSystemConfigKey); }
    int GetBlockEliminateNewConfigABStatus() const { return ReadInt(BlockEliminateNewConfigKey); }

    const CalvixBlockConfig& GetCalvixBlockConfig() const { return _calvixBlockConfig; }
    void InitializeVariables() { _calvixBlockConfig = _calvixBlockConfigDefault; }

private:
    int ReadInt(const std::string& key) const { return _readIntConfig ? _readIntConfig(key) : 0; }

    IntConfigReader _readIntConfig;
    CalvixBlockConfig _calvixBlockConfigDefault;
    CalvixBlockConfig _calvixBlockConfig;
};
} // namespace Assets::VornGames::Game::Scripts
