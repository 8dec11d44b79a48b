#pragma once

#include "board/CalvixGameplayLevelGeneratorController.h"
#include "board/CalvixGameplayQuintaraController.h"
#include "board/CalvixGameplayUtilController.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/tween/TweenManager.h"

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Assets::VornGames::Game::Scripts {
inline void PrintTo(const VornGridPoint& p, std::ostream* os) {
    *os << "(" << p.X << ", " << p.Y << ")";
}
} // namespace Assets::VornGames::Game::Scripts

namespace boardtest {
using namespace Assets::VornGames::Game::Scripts;

struct FakeLevelServices : ICalvixLevelServices {
    bool checkpoint = false;
    int userMaxTier = 0;
    bool weeklyOnline = false;
    bool weeklyAvailable = false;
    mutable bool afterUnlock = false;
    bool tablet = false;
    float aspect = 0.5625f;
    int systemAB = 0;
    std::vector<std::string> warnings;

    bool IsUserCheckpointABActive() const override { return checkpoint; }
    int GetUserMaxReachTier() const override { return userMaxTier; }
    bool IsWeeklyChallengeOnline() const override { return weeklyOnline; }
    bool IsWeeklyChallengeCollectObjectiveAvailable() const override { return weeklyAvailable; }
    bool IsWeeklyChallengeAfterUnlockLevel() const override { return afterUnlock; }
    void SetIsWeeklyChallengeAfterUnlockLevel(bool v) override { afterUnlock = v; }
    bool IsTablet() const override { return tablet; }
    float AspectRatio() const override { return aspect; }
    int GetCalvixSystemABStatus() const override { return systemAB; }
    void LogWarning(const std::string& m) override { warnings.push_back(m); }
};

inline const Vector3 CellScale{1, 1, 1};
inline const Vector3 CellGap{0.67f, 0.67f, 0.67f};

// A board controller on a grid of its own runtime, with its generator, tables and random source.
struct Board {
    std::map<std::string, int> remote;
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
    VornGridController& grid = MakeGrid();
    FakeLevelServices services;
    engine::TweenManager tweens;
    engine::Random random;
    CalvixGameplayUtilController util{[this](const std::string& key) {
        auto it = remote.find(key);
        return it == remote.end() ? 0 : it->second;
    }};
    CalvixGameplayLevelGeneratorController generator{grid, util, random, services, tweens};
    CalvixGameplayQuintaraController board{grid, generator, util, random};

    // Lays out the given tiers (top row first, as on screen) and starts play.
    void Load(const std::vector<std::vector<int>>& topFirst, int maxReachTier = 6, int newAnimations = 0) {
        const int rows = static_cast<int>(topFirst.size());
        const int columns = static_cast<int>(topFirst.front().size());
        std::vector<CalvixGameplayProgressBlockItem> items;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                items.emplace_back(CalvixBlockTypes::Standard, topFirst[rows - 1 - r][c],
                                   VornGridPoint{c, r});
        generator.PrepareLevelGenerationFromProgress(maxReachTier, rows, columns, CellScale, CellGap, items);
        Adopt(maxReachTier, newAnimations);
        Settle();
    }

    static VornGridController& MakeGrid() {
        auto& grid = engine::GameObject::Create("Grid").AddComponent<VornGridController>();
        grid.SetGridNodePrefab(engine::Template(
            "GridNode", [](engine::GameObject& root) { root.AddComponent<VornGridNode>(); }));
        return grid;
    }
    bool Blocked(VornGridPoint p) const { return board.IsCellOccupied(p); }
    Vector3 NodePosition(VornGridPoint p) const { return GridNodePosition(grid, p); }

    // Lets the drop-in land: every block in its cell and released.
    void Settle() { tweens.Update(10.0, 10.0); }

    void Adopt(int maxReachTier, int newAnimations = 0) {
        board.PrepareQuintara(generator.GetRowCount(), generator.GetColumnCount(), maxReachTier, 0,
                              generator.GetSpawnBlockTierList(), generator.GetInstantiatedBlockList(),
                              generator.GetInstantiatedBoardArray(), newAnimations);
        board.StartQuintara();
    }

    // The block at column x, row y (row 0 at the bottom).
    CalvixBlockHandle At(int x, int y) const {
        return board.GetBlockItemFromInstantiatedBoardBlockItemArray({x, y});
    }
    int TierAt(int x, int y) const {
        const CalvixBlockState* s = board.Block(At(x, y));
        return s ? s->BlockTier : 0;
    }
    // Drags over the listed cells in order.
    void Drag(std::initializer_list<VornGridPoint> cells) {
        for (VornGridPoint p : cells)
            board.ProcessDetectedBlockItem(At(p.X, p.Y));
    }
    std::vector<VornGridPoint> ChainCells() const {
        std::vector<VornGridPoint> cells;
        for (CalvixBlockHandle b : board.GetDetectedBlockItemList())
            cells.push_back(board.Block(b)->BlockGridPoint);
        return cells;
    }
};
} // namespace boardtest
