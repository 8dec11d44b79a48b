/*
 * Turns tiers into targets and scores into tiers for checkpoints and stages, prices both in gold,
 * and keeps the checkpoint tables that remote targets can rewrite. The free functions hold no
 * state and read the table they are given, so the same score and table give the same tier. The
 * stage functions with a start tier share one walk that spends points stage by stage. The
 * controller copies its shipped tables, writes parsed remote targets over the copies, and hands
 * out pointers to the result; its getters give null until a fetch has finished.
 */
#include "gameplay/RewardProgressConfigs.h"

#include <algorithm>
#include <cmath>

#include "framework/config/ConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "platform/JsonRecord.h"
#include "plugins/VornLog/VornLogController.h"

namespace Assets::VornGames::Game::Scripts {

// Past the list the target grows linearly from the last entry, counted by that entry's Index
// rather than by the list size. With the default table, whose last entry is tier 11 at 100000 with
// a step of 50000, tier 13 gives 100000 + 50000 * 2 = 200000.
std::optional<ScoreRewardProgressData>
GetScoreRewardProgressDataFromTier(const ScoreRewardProgressConfig& config, int tier) {
    const auto& list = config.ScoreRewardProgressDataList;
    if (tier <= 0 || list.empty())
        return std::nullopt;
    if (tier <= static_cast<int>(list.size()))
        return list[tier - 1];
    const ScoreRewardProgressData& last = list.back();
    return ScoreRewardProgressData{tier, last.TargetScore + config.GeneratedProgressDataTargetScoreOffset *
                                                                (tier - last.Index)};
}

// A tier without an entry reads as target 0. The previous-target lookup leans on this: tier 1 asks
// for tier 0, gets 0, and so the first checkpoint spans its whole target.
int GetCurrentTargetScoreFromTier(const ScoreRewardProgressConfig& config, int tier) {
    const auto entry = GetScoreRewardProgressDataFromTier(config, tier);
    return entry ? entry->TargetScore : 0;
}

int GetPreviousTargetScoreFromTier(const ScoreRewardProgressConfig& config, int tier) {
    return GetCurrentTargetScoreFromTier(config, tier - 1);
}

// Targets are compared strictly, so a score exactly on a target already belongs to the next tier:
// with the default table 499 is tier 1 and 500 is tier 2. An empty table puts every score in tier
// 1.
int GetTierFromScore(const ScoreRewardProgressConfig& config, int score) {
    const auto& list = config.ScoreRewardProgressDataList;
    if (list.empty())
        return 1;
    const ScoreRewardProgressData& last = list.back();
    if (score < last.TargetScore) {
        for (const ScoreRewardProgressData& entry : list)
            if (entry.TargetScore > score)
                return entry.Index;
        return 1;
    }
    // From the last target on, each full step adds a tier: 100000 gives 11 + 1 + 0 = 12 and 150000
    // gives 13. A step of zero or less generates no further tiers, which also keeps the division
    // from dividing by zero.
    const int offset = config.GeneratedProgressDataTargetScoreOffset;
    const int generated = offset > 0 ? (score - last.TargetScore) / offset : 0;
    return last.Index + 1 + generated;
}

// The cast drops the fraction, so a checkpoint narrower than 100 points pays nothing. The default
// tier 10 pays (60000 - 34000) / 100 = 260.
int CalculateScoreRewardEarnedGoldAmount(int currentTargetScore, int previousTargetScore) {
    return static_cast<int>(static_cast<float>(currentTargetScore - previousTargetScore) / 100.0f);
}

int CalculateStageRewardEarnedGoldAmount(int targetCollectScore) {
    return static_cast<int>(static_cast<float>(targetCollectScore) / 100.0f);
}

// ---- Stages ----------------------------------------------------------------------------------------

namespace {
int Sum(const std::vector<int>& list) {
    int sum = 0;
    for (int v : list)
        sum += v;
    return sum;
}

// Where a walk stops: the stage reached, and the points left over that did not cover it.
struct StageWalk {
    int tier = 0;
    int remaining = 0;
};

// Collects `score` points from the start of `startTier`, stage by stage, while they cover a stage.
StageWalk WalkFromStartTier(const StageRewardProgressConfig& config, int startTier, int score) {
    // The start tier must be at least 1, because it becomes a list index below; both callers
    // return earlier for anything lower. With the default table, 2000 points from tier 1 cover
    // 300, 500 and 800, and the walk stops in tier 4 with 400 left.
    const auto& starter = config.StageRewardProgressDataStarterScoresList;
    const auto& cycle = config.StageRewardProgressDataCycleScoresList;
    const int s = static_cast<int>(starter.size());
    const int l = static_cast<int>(cycle.size());
    const int cycleSum = Sum(cycle);
    StageWalk walk{startTier, score};
    // Whole cycles are taken out by division instead of being walked, so a very large score costs
    // no more steps than a small one. Afterwards fewer points remain than one cycle holds. A cycle
    // that sums to zero is left alone.
    auto removeCycles = [&] {
        const int k = cycleSum > 0 ? walk.remaining / cycleSum : 0;
        walk.remaining -= k * cycleSum;
        walk.tier += k * l;
    };
    auto walkCycle = [&](int from) {
        for (int position = from; position < l; ++position) {
            if (walk.remaining - cycle[position] < 0)
                return;
            walk.remaining -= cycle[position];
            ++walk.tier;
        }
    };
    // A start past the starter stages goes straight to the cycle, at the same remainder the target
    // lookup uses. The length check keeps an empty cycle from being a divisor.
    if (startTier > s) {
        removeCycles();
        if (l > 0)
            walkCycle(startTier % l);
        return walk;
    }
    for (int position = startTier - 1; position < s; ++position) {
        if (walk.remaining - starter[position] < 0)
            return walk;
        walk.remaining -= starter[position];
        ++walk.tier;
    }
    // Reached only when the points covered the remaining starter stages. With the default table,
    // 11000 points from tier 1 leave 8400 in tier 5; one cycle of 8200 moves that to tier 10 with
    // 200 left, which does not cover another stage.
    removeCycles();
    walkCycle(0);
    return walk;
}
} // namespace

int GetStageRewardProgressTargetCollectScoreFromTier(const StageRewardProgressConfig* config, int tier) {
    if (config == nullptr || tier <= 0)
        return 0;
    const auto& starter = config->StageRewardProgressDataStarterScoresList;
    const auto& cycle = config->StageRewardProgressDataCycleScoresList;
    if (tier <= static_cast<int>(starter.size()))
        return starter[tier - 1];
    if (cycle.empty())
        return 0;
    return cycle[tier % static_cast<int>(cycle.size())];
}

int GetStageRewardProgressTierFromScore(const StageRewardProgressConfig* config, int score) {
    if (config == nullptr || score <= 0)
        return 1;
    const auto& starter = config->StageRewardProgressDataStarterScoresList;
    const auto& cycle = config->StageRewardProgressDataCycleScoresList;
    const int s = static_cast<int>(starter.size());
    const int l = static_cast<int>(cycle.size());
    const int starterSum = Sum(starter);
    // A stage counts as reached when the running sum up to its start is covered, so exactly 300
    // points in the default table give stage 2, not stage 1.
    if (score < starterSum) {
        int running = 0;
        for (int n = 1; n <= s; ++n) {
            running += starter[n - 1];
            if (running > score)
                return n;
        }
    }
    // The full cycles are skipped first, then the stage is searched inside one cycle. For 11000
    // points in the default table k is 1 and the running sum starts at 2600 + 8200 = 10800; the
    // first cycle stage ends at 11800, so the result is 4 + 5 + 1 = 10.
    const int cycleSum = Sum(cycle);
    const int k = cycleSum > 0 ? (score - starterSum) / cycleSum : 0;
    int running = starterSum + k * cycleSum;
    for (int i = 1; i <= l; ++i) {
        running += cycle[i - 1];
        if (running > score)
            return s + l * k + i;
    }
    // An empty cycle ends up here, which gives the stage right after the starter list.
    return s + l * k + 1;
}

int GetStageRewardProgressCheckpointTierFromScore(const StageRewardProgressConfig* config, int score) {
    const int tier = GetStageRewardProgressTierFromScore(config, score);
    // Integer division rounds down to a multiple of five, so stage 13 gives 10; stages 1 to 4
    // share checkpoint 1.
    return tier < 5 ? 1 : (tier / 5) * 5;
}

StageTrackPlacement PlaceOnStageTrack(const StageRewardProgressConfig* config, bool resumedGame,
                                      int gameScore, int allTimeHighScore) {
    StageTrackPlacement placement;
    const int checkpointOfBest = GetStageRewardProgressCheckpointTierFromScore(config, allTimeHighScore);
    const int bestCheckpoint = checkpointOfBest < 2 ? 1 : checkpointOfBest;
    // A new game stands at the checkpoint itself with no points collected, while the passed record
    // still counts each stage below the best one. A best of 11000 in the default table reaches
    // stage 10, so the game starts at 10 with 9 passed.
    if (!resumedGame) {
        const int reached = GetStageRewardProgressTierFromScore(config, allTimeHighScore);
        placement.stageRewardProgressTier = bestCheckpoint;
        placement.maxPassedStageRewardProgressTier = reached < 2 ? 0 : reached - 1;
        placement.highestStageRewardProgressCheckpointTier = bestCheckpoint;
        return placement;
    }
    // The game's score is spent from the checkpoint of the best, not from stage 1. With the
    // default table a best of 5000 gives checkpoint 5, and a game score of 2500 from there covers
    // 1000 and 1200, so it lands in stage 7 with 300 points and 6 passed.
    const int reached = GetStageRewardProgressTierFromStartTierAndScore(config, bestCheckpoint, gameScore);
    const int stage = reached < 2 ? 1 : reached;
    placement.stageRewardProgressTier = stage;
    placement.stageRewardProgressCollectedScore =
        GetStageRewardProgressTierCollectedScoreFromStartTierAndScore(config, bestCheckpoint, gameScore);
    placement.maxPassedStageRewardProgressTier = stage - 1;
    int checkpoint = stage;
    if (stage % 5 != 0 && reached >= 2)
        checkpoint = std::max(1, (stage / 5) * 5);
    // The checkpoint record is the higher of the two, so placing a weak game does not pull it
    // below the player's best.
    placement.highestStageRewardProgressCheckpointTier = std::max(checkpoint, bestCheckpoint);
    return placement;
}

int GetStageRewardProgressTierFromStartTierAndScore(const StageRewardProgressConfig* config, int startTier,
                                                    int score) {
    // The start tier is checked before the score, so an invalid start gives stage 1, while a game
    // without points stays where it started.
    if (startTier <= 0)
        return 1;
    if (config == nullptr || score <= 0)
        return startTier;
    return WalkFromStartTier(*config, startTier, score).tier;
}

int GetStageRewardProgressTierCollectedScoreFromStartTierAndScore(const StageRewardProgressConfig* config,
                                                                  int startTier, int score) {
    if (config == nullptr || startTier <= 0 || score <= 0)
        return 0;
    return WalkFromStartTier(*config, startTier, score).remaining;
}

// ---- Tables ----------------------------------------------------------------------------------------

ScoreRewardProgressConfig DefaultScoreRewardProgressConfig() {
    ScoreRewardProgressConfig config;
    config.GeneratedProgressDataTargetScoreOffset = 50000;
    const int targets[] = {500, 1000, 2000, 3000, 5000, 8000, 13000, 21000, 34000, 60000, 100000};
    // The bound is the length of the array above and must change with it. Index has to stay the
    // 1-based position, because generated tiers are counted on from the last entry's Index.
    for (int i = 0; i < 11; ++i)
        config.ScoreRewardProgressDataList.push_back({i + 1, targets[i]});
    config.ScoreRewardProgressColorList = {
        engine::Color::FromBytes(132, 89, 205), engine::Color::FromBytes(61, 85, 196),
        engine::Color::FromBytes(26, 125, 68),  engine::Color::FromBytes(201, 138, 18),
        engine::Color::FromBytes(192, 57, 43),  engine::Color::FromBytes(22, 140, 160)};
    return config;
}

StageRewardProgressConfig DefaultStageRewardProgressConfig() {
    // The list lengths are tied together: the target lookup takes tier modulo cycle length, while
    // the walk enters the cycle at its first element. Both agree only while the starter count plus
    // one is a multiple of the cycle length, here 4 + 1 = 5.
    return {{300, 500, 800, 1000}, {1000, 1200, 1500, 2000, 2500}};
}

StageRewardProgressConfig SecondStageRewardProgressConfig() {
    return {{500, 800, 1000, 1200}, {1200, 1500, 1800, 2400, 3000}};
}

std::optional<ScoreRewardProgressConfigJSON> ParseCheckpointConfig(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    auto parsed = platform::FromJson<ScoreRewardProgressConfigJSON>(text);
    if (!parsed)
        return std::nullopt;
    ScoreRewardProgressConfigJSON record = std::move(parsed).Value();
    if (record.checkpointFrequencyAfterLastElement <= 0 || record.checkpointProgressDataList.empty())
        return std::nullopt;
    // Starting from 0 lets one comparison refuse both a first target that is not positive and a
    // later one that repeats or falls.
    int previous = 0;
    for (int target : record.checkpointProgressDataList) {
        if (target <= previous)
            return std::nullopt;
        previous = target;
    }
    return record;
}

} // namespace Assets::VornGames::Game::Scripts

namespace Assets::Scripts {

namespace G = ::Assets::VornGames::Game::Scripts;

void ScoreRewardProgressConfigController::Start() {
    if (const ControllerManager* registry = ControllerManager::Instance())
        _configController = registry->ConfigController;
    // The tables are fetched once before subscribing, so they can be handed out even if no remote
    // configuration ever arrives. Without a configuration controller both texts come back empty
    // and the shipped tables are used.
    ClearVariables();
    FetchScoreRewardProgressConfig();
    if (ConfigController* config = _configController.Get())
        _remoteConfigFetched = config->OnRemoteConfigFetched.Subscribe([this] { OnRemoteConfigFetched(); });
}

void ScoreRewardProgressConfigController::ClearVariables() {
    _handedOut = false;
}

void ScoreRewardProgressConfigController::OnRemoteConfigFetched() {
    ClearVariables();
    FetchScoreRewardProgressConfig();
}

std::string ScoreRewardProgressConfigController::GetRemoteScoreRewardProgressConfigJson() const {
    const ConfigController* config = _configController.Get();
    return config != nullptr ? config->GetStringConfig(kConfigKey) : std::string();
}

std::string ScoreRewardProgressConfigController::GetRemoteScoreRewardProgressConfigJsonDefaultValue() const {
    const ConfigController* config = _configController.Get();
    return config != nullptr ? config->GetStringConfigDefaultValue(kConfigKey) : std::string();
}

namespace {

const VornLog::VornLogController kLog{VornLog::VornLogLevels::Log, "ScoreRewardProgressConfigController"};

// Writes the remote targets over the shipped entries by position; the entries past the remote list
// keep their targets. False when the merged list does not rise from entry to entry.
template <class TConfig, class TList>
bool WriteTargets(TConfig& config, TList& list, const G::ScoreRewardProgressConfigJSON& record) {
    const auto& targets = record.checkpointProgressDataList;
    // Runs on the caller's copy, so the step and targets already written do no harm when the check
    // below fails. Remote targets beyond the shipped length are ignored. Over shipped targets 500,
    // 1000, 2000, a remote 600, 1100 merges to a rising list, while 600, 2500 is refused because
    // 2000 follows 2500.
    config.GeneratedProgressDataTargetScoreOffset = record.checkpointFrequencyAfterLastElement;
    for (std::size_t i = 0; i < list.size() && i < targets.size(); ++i)
        list[i].TargetScore = targets[i];
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i].TargetScore <= list[i - 1].TargetScore)
            return false;
    return true;
}

} // namespace

bool ScoreRewardProgressConfigController::ApplyCheckpointConfig(
    const G::ScoreRewardProgressConfigJSON& record) {
    // Both tables are merged as copies and moved in only when both pass, so the menu and the
    // gameplay bar cannot end up with different targets from one record.
    MenuScoreProgressConfig menu = _checkpointABMenuScoreProgressConfig;
    G::ScoreRewardProgressConfig gameplay = _checkpointABScoreRewardProgressConfig;
    if (!WriteTargets(menu, menu.MenuScoreProgressDataList, record) ||
        !WriteTargets(gameplay, gameplay.ScoreRewardProgressDataList, record)) {
        kLog.Log(VornLog::VornLogLevels::Warning,
                 "checkpoint targets refused: over the shipped ones they would not rise");
        return false;
    }
    _checkpointMenuScoreProgressConfig = std::move(menu);
    _checkpointScoreRewardProgressConfig = std::move(gameplay);
    return true;
}

void ScoreRewardProgressConfigController::FetchScoreRewardProgressConfig() {
    // Going back to the shipped tables first keeps targets of an earlier fetch from surviving when
    // the new text is refused.
    _checkpointMenuScoreProgressConfig = _checkpointABMenuScoreProgressConfig;
    _checkpointScoreRewardProgressConfig = _checkpointABScoreRewardProgressConfig;
    // The remote targets, else the default text's; a list that is not usable over the shipped tables
    // counts as none, and without any the shipped tables are handed out as they are.
    const std::optional<G::ScoreRewardProgressConfigJSON> remote =
        G::ParseCheckpointConfig(GetRemoteScoreRewardProgressConfigJson());
    if (!remote || !ApplyCheckpointConfig(*remote))
        if (const auto fallback =
                G::ParseCheckpointConfig(GetRemoteScoreRewardProgressConfigJsonDefaultValue()))
            ApplyCheckpointConfig(*fallback);
    _handedOut = true;
}

const G::ScoreRewardProgressConfig*
ScoreRewardProgressConfigController::GetScoreRewardProgressConfig() const {
    // The pointer is to a member that a later fetch rewrites in place, so it stays valid as long
    // as the controller and shows the new targets. References to single entries should not be kept
    // across a fetch.
    return _handedOut ? &_checkpointScoreRewardProgressConfig : nullptr;
}

const MenuScoreProgressConfig* ScoreRewardProgressConfigController::GetMenuScoreProgressConfig() const {
    return _handedOut ? &_checkpointMenuScoreProgressConfig : nullptr;
}

} // namespace Assets::Scripts
