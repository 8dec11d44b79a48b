#pragma once

#include "board/CalvixGameplayLevelGeneratorController.h"
#include "board/CalvixGameplayQuintaraController.h"
#include "board/CalvixGameplayUtilController.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/tween/TweenManager.h"

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Assets::VornGames::Game::Scripts {
// GoogleTest finds this by argument-dependent lookup, so it has to live in the namespace of
// VornGridPoint. With it, a failed comparison prints cells as (2, 3).
inline void PrintTo(const VornGridPoint& p, std::ostream* os) {
    *os << "(" << p.X << ", " << p.Y << ")";
}
} // namespace Assets::VornGames::Game::Scripts

namespace boardtest {
using namespace Assets::VornGames::Game::Scripts;

// Answers the level's questions from fields a test may change at any time. The defaults describe a
// phone with no weekly challenge and no checkpoint, and warnings are collected instead of printed.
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

// The scene's side of the board's flows: the input lock, milestones and block popups, all recorded. Popups
// close at once unless held; a tier-up offer is accepted when acceptTierUp says so.
struct FakeBoardServices : ICalvixBoardServices {
    int locks = 0;
    int unlocks = 0;
    int lastSent = 0;
    std::vector<std::string> milestones;
    std::vector<std::string> popups; // "unlocked 7 8 9", "removed 1 2", "tier-up 7 8"
    // Asked once for each tier-up offer, at the moment the offer is shown. The default declines.
    std::function<bool()> acceptTierUp = [] { return false; };
    bool holdPopups = false;
    std::vector<Action> heldCloses;

    void LockInput() override { ++locks; }
    void UnlockInput() override { ++unlocks; }
    int GetLastSendMaxReachTier() const override { return lastSent; }
    void SetLastSendMaxReachTier(int tier) override { lastSent = tier; }
    void SendReachBlockNumberEvent(const std::string& name) override { milestones.push_back(name); }

    static std::string Describe(const char* kind, const PopupList& list) {
        std::string text = kind;
        for (const auto& tile : list)
            text += " " + std::to_string(tile.BlockTier);
        return text;
    }
    // Records the popup, reports it open, and then either closes it within the same call or keeps
    // the close callback for CloseHeld. A board step waiting on a popup therefore continues before
    // this returns, unless popups are held.
    void Open(const char* kind, const PopupList& list, const Action& onOpen, Action onClose) {
        popups.push_back(Describe(kind, list));
        if (onOpen)
            onOpen();
        if (holdPopups)
            heldCloses.push_back(std::move(onClose));
        else if (onClose)
            onClose();
    }
    // The unnamed action is ignored; the popup goes straight from open to close.
    void ShowBlockUnlockedPopup(const PopupList& list, Action, Action onOpen, Action onClose) override {
        Open("unlocked", list, onOpen, std::move(onClose));
    }
    void ShowBlockRemovedPopup(const PopupList& list, Action, Action onOpen, Action onClose) override {
        Open("removed", list, onOpen, std::move(onClose));
    }
    // The player's answer is delivered before the popup is recorded or reported open, so the
    // accept or continue callback runs ahead of onOpen and onClose.
    void ShowRewardedTierUpSecondPopup(const PopupList& list, Action onContinue, Action onAccept,
                                       Action onOpen, Action onClose) override {
        (acceptTierUp() ? onAccept : onContinue)();
        Open("tier-up", list, onOpen, std::move(onClose));
    }
    // Closes the popup held longest.
    void CloseHeld() {
        // The callback is taken out of the list before it runs, because closing one popup may open
        // another and append to the same list. At least one popup must be held.
        Action close = std::move(heldCloses.front());
        heldCloses.erase(heldCloses.begin());
        if (close)
            close();
    }
};

inline const Vector3 CellScale{1, 1, 1};
// With the scale of 1 this gives the cell pitch of 1.67 that the timing tests count with.
inline const Vector3 CellGap{0.67f, 0.67f, 0.67f};

// A board controller on a grid of its own runtime, with its generator, tables and random source.
struct Board {
    // Members are built in this order and destroyed in reverse. The runtime must exist before
    // MakeGrid creates an object, and the generator and board come last because they are handed
    // the members above them. The lookup in util captures this, so a Board must stay where it was
    // built.
    std::map<std::string, int> remote;
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
    VornGridController& grid = MakeGrid();
    FakeLevelServices services;
    FakeBoardServices boardServices;
    engine::TweenManager tweens;
    engine::Random random;
    CalvixGameplayUtilController util{[this](const std::string& key) {
        auto it = remote.find(key);
        // A key that no test has set reads as 0.
        return it == remote.end() ? 0 : it->second;
    }};
    CalvixGameplayLevelGeneratorController generator{grid, util, random, services, tweens};
    CalvixGameplayQuintaraController board{grid, generator, util, random, tweens};

    // Lays out the given tiers (top row first, as on screen) and starts play.
    void Load(const std::vector<std::vector<int>>& topFirst, int maxReachTier = 6, int newAnimations = 0,
              int maxReachTierSpawnCount = 0) {
        // There must be at least one row, and all rows must be as long as the first. The input is
        // flipped because grid row 0 is at the bottom: {{1, 1, 2}, {3, 4, 5}} puts the 3 at (0, 0)
        // and the first 1 at (0, 1).
        const int rows = static_cast<int>(topFirst.size());
        const int columns = static_cast<int>(topFirst.front().size());
        std::vector<CalvixGameplayProgressBlockItem> items;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                items.emplace_back(CalvixBlockTypes::Standard, topFirst[rows - 1 - r][c],
                                   VornGridPoint{c, r});
        generator.PrepareLevelGenerationFromProgress(maxReachTier, rows, columns, CellScale, CellGap, items);
        Adopt(maxReachTier, newAnimations, maxReachTierSpawnCount);
        Settle();
    }

    // Static because it runs while the members are still being initialised, when only the runtime
    // is ready.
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
    // Runs the board's animations and timed steps (all on its tweens) until none is left, in steps of
    // game time; answers the game time that took.
    double Play(double step = 10.0, int maxSteps = 1000) {
        // A 10 s step finishes what is running, and steps started by callbacks are picked up by
        // the next pass. The answer is a multiple of the step, so measuring a duration needs a
        // small one. The step limit ends the loop even if something keeps animating.
        double elapsed = 0.0;
        for (int i = 0; i < maxSteps && tweens.ActiveCount() > 0; ++i) {
            tweens.Update(step, step);
            elapsed += step;
        }
        return elapsed;
    }

    void Adopt(int maxReachTier, int newAnimations = 0, int maxReachTierSpawnCount = 0) {
        // The generator must have prepared a level first, as its blocks, array and spawn tiers are
        // passed on here. Services are set before StartQuintara, so they are there from the first
        // move.
        board.PrepareQuintara(generator.GetRowCount(), generator.GetColumnCount(), maxReachTier,
                              maxReachTierSpawnCount, generator.GetSpawnBlockTierList(),
                              generator.GetInstantiatedBlockList(), generator.GetInstantiatedBoardArray(),
                              newAnimations);
        board.SetServices(&boardServices);
        board.StartQuintara();
    }

    // The block at column x, row y (row 0 at the bottom).
    CalvixBlockHandle At(int x, int y) const {
        return board.GetBlockItemFromInstantiatedBoardBlockItemArray({x, y});
    }
    int TierAt(int x, int y) const {
        const CalvixBlockState* s = board.Block(At(x, y));
        // A cell without a live block reads as 0, so tests can compare tiers without checking the
        // handle.
        return s ? s->BlockTier : 0;
    }
    // Drags over the listed cells in order, then lifts the finger and lets everything settle.
    void Merge(std::initializer_list<VornGridPoint> cells) {
        Drag(cells);
        board.StopDetectQuintaraItem();
        Play();
    }
    // Drags over the listed cells in order.
    void Drag(std::initializer_list<VornGridPoint> cells) {
        // The chain stays open afterwards, so a test can inspect ChainCells before it lifts the
        // finger.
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
