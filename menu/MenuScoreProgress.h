#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Color.h"

namespace Assets::Scripts {

// One target of the menu's score gauge.
struct MenuScoreProgressData {
    int Index = 0; // 1-based; picks the colour and, in the checkpoint variant, the description's form
    int TargetScore = 0;
    int TargetIQ = 0;
    int TargetPassNumber = 0;
    float TargetPercentage = 0.0f;
};

// A score table: its targets in rising order, the step of the targets generated past its end, the
// targets of the checkpoint variant past the table, and the colours the targets cycle through.
struct MenuScoreProgressConfig {
    int GeneratedProgressDataTargetScoreOffset = 50000;
    std::vector<MenuScoreProgressData> MenuScoreProgressDataList;
    std::vector<MenuScoreProgressData> MenuScoreCheckpointProgressDataList;
    std::vector<engine::Color> MenuScoreProgressColorList;
};

// The table the menu ships with.
MenuScoreProgressConfig DefaultMenuScoreProgressConfig();

// The next multiple of `step` strictly above `value`, in whole numbers (a step of 0 or less gives the
// value back).
std::int64_t FindNextMultipleOfNumber(std::int64_t value, std::int64_t step);

// The target a best score aims at: the first table target above it, or past the table's last target L
// the generated one L + k * step, the first of those above the score. In the checkpoint variant a
// generated target takes (and updates) the checkpoint list's entry of its index, or copies the last
// entry's figures when the list has none.
MenuScoreProgressData GetTargetMenuScoreProgressDataFromHighScore(MenuScoreProgressConfig& config, int score,
                                                                  bool checkpointVariant);

// "{n}% passed this score!", or in the checkpoint variant past index 11 "{n} people passed\nthis score!".
std::string MenuScoreProgressDescription(const MenuScoreProgressData& target, bool checkpointVariant);

// The colour of a target: entry (Index - 1) mod n of the list; a neutral purple without a list.
engine::Color MenuScoreProgressColor(const MenuScoreProgressConfig& config,
                                     const MenuScoreProgressData& target);

} // namespace Assets::Scripts
