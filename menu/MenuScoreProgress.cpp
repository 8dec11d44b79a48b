/*
 * Finds the score a player should aim for next, with the words and colour that go with it. A best
 * score is looked up in the config's rising table, and past its end targets are generated in even
 * steps. The index of the chosen target then decides its colour and, in the checkpoint variant,
 * its wording. The only state touched is the config passed in, whose checkpoint entries can be
 * updated by a lookup.
 */
#include "menu/MenuScoreProgress.h"

#include <cstdio>

namespace Assets::Scripts {

MenuScoreProgressConfig DefaultMenuScoreProgressConfig() {
    MenuScoreProgressConfig config;
    config.GeneratedProgressDataTargetScoreOffset = 50000;
    const int targets[] = {500, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000, 350000, 500000};
    const float percentages[] = {92.0f, 80.0f, 65.0f, 48.0f, 33.0f, 21.0f, 12.0f, 6.5f, 3.2f, 1.6f, 0.8f};
    for (int i = 0; i < 11; ++i) {
        // Gives indices 1 to 11 and IQ figures from 80 to 130; both arrays must keep as many
        // entries as the loop counts.
        config.MenuScoreProgressDataList.push_back({i + 1, targets[i], 80 + 5 * i, 0, percentages[i]});
    }
    config.MenuScoreProgressColorList = {
        engine::Color::FromBytes(132, 89, 205), engine::Color::FromBytes(61, 85, 196),
        engine::Color::FromBytes(26, 125, 68),  engine::Color::FromBytes(201, 138, 18),
        engine::Color::FromBytes(192, 57, 43),  engine::Color::FromBytes(22, 140, 160)};
    return config;
}

std::int64_t FindNextMultipleOfNumber(std::int64_t value, std::int64_t step) {
    if (step <= 0) {
        return value;
    }
    // Floor division, so that values below zero round the same way.
    std::int64_t quotient = value / step;
    if (value % step != 0 && value < 0) {
        // Division cuts toward zero, so -3 / 5 is 0; lowering it to -1 makes the result 0 instead
        // of 5.
        --quotient;
    }
    return step * (quotient + 1);
}

MenuScoreProgressData GetTargetMenuScoreProgressDataFromHighScore(MenuScoreProgressConfig& config, int score,
                                                                  bool checkpointVariant) {
    const auto& table = config.MenuScoreProgressDataList;
    if (table.empty()) {
        return {};
    }
    const MenuScoreProgressData& last = table.back();
    if (score < last.TargetScore) {
        for (const MenuScoreProgressData& entry : table) {
            // A score equal to a target has reached it, so 500 aims at 1000. The test above
            // ensures that at least the last entry matches.
            if (entry.TargetScore > score) {
                return entry;
            }
        }
    }
    const std::int64_t step =
        config.GeneratedProgressDataTargetScoreOffset > 0 ? config.GeneratedProgressDataTargetScoreOffset : 1;
    const std::int64_t lastTarget = last.TargetScore;
    const std::int64_t first = FindNextMultipleOfNumber(lastTarget, step);
    // Counts the steps from the last table target even if that is no multiple of the step. With
    // 500000 and 50000, a score of 520000 gives 600000 - 50000 = 550000, and a score of 550000
    // gives 600000.
    const std::int64_t target =
        FindNextMultipleOfNumber(first + score - lastTarget, step) + lastTarget - first;
    const int k = static_cast<int>((target - lastTarget + step - 1) / step);
    const int index = last.Index + k;
    if (!checkpointVariant) {
        return {index, static_cast<int>(target), last.TargetIQ + k, 0, 0.1f};
    }
    auto& checkpoints = config.MenuScoreCheckpointProgressDataList;
    for (MenuScoreProgressData& entry : checkpoints) {
        if (entry.Index == index) {
            entry.TargetScore = static_cast<int>(target);
            return entry;
        }
    }
    MenuScoreProgressData made{index, static_cast<int>(target), 0, 0, 0.1f};
    if (!checkpoints.empty()) {
        made.TargetIQ = checkpoints.back().TargetIQ;
        made.TargetPassNumber = checkpoints.back().TargetPassNumber;
        made.TargetPercentage = checkpoints.back().TargetPercentage;
    }
    return made;
}

std::string MenuScoreProgressDescription(const MenuScoreProgressData& target, bool checkpointVariant) {
    if (checkpointVariant && target.Index > 11) {
        return std::to_string(target.TargetPassNumber) + " people passed\nthis score!";
    }
    char number[32];
    // %g drops trailing zeros, so 92.0 prints as "92" and 6.5 as "6.5".
    std::snprintf(number, sizeof number, "%g", static_cast<double>(target.TargetPercentage));
    return std::string(number) + "% passed this score!";
}

engine::Color MenuScoreProgressColor(const MenuScoreProgressConfig& config,
                                     const MenuScoreProgressData& target) {
    const auto& colors = config.MenuScoreProgressColorList;
    if (colors.empty()) {
        return {0.5176471f, 0.3490196f, 0.8039216f, 1.0f};
    }
    const int n = static_cast<int>(colors.size());
    // With six colours, index 12 gives 11 % 6 = 5. Adding n keeps index 0, which an empty table
    // yields, at 5 instead of -1.
    const int i = ((target.Index - 1) % n + n) % n;
    return colors[static_cast<std::size_t>(i)];
}

} // namespace Assets::Scripts
