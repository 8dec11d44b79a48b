#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "framework/models/ScoreRewardProgressConfig.h"
#include "menu/MenuScoreProgress.h"

namespace Assets::Scripts {
class ConfigController;
}

namespace Assets::VornGames::Game::Scripts {

using ::Assets::VornGames::Common::Scripts::ScoreRewardProgressConfig;
using ::Assets::VornGames::Common::Scripts::ScoreRewardProgressConfigJSON;
using ::Assets::VornGames::Common::Scripts::ScoreRewardProgressData;

// The stages of the stage reward track: the starter stages' points, then the cycle used over and over.
struct StageRewardProgressConfig {
    std::vector<int> StageRewardProgressDataStarterScoresList;
    std::vector<int> StageRewardProgressDataCycleScoresList;
};

// ---- Checkpoint lookups ----------------------------------------------------------------------------

// The checkpoint of a tier: a listed one, or past the list one every `offset` points; none below 1.
std::optional<ScoreRewardProgressData>
GetScoreRewardProgressDataFromTier(const ScoreRewardProgressConfig& config, int tier);
int GetCurrentTargetScoreFromTier(const ScoreRewardProgressConfig& config, int tier);
int GetPreviousTargetScoreFromTier(const ScoreRewardProgressConfig& config, int tier);
// The tier a score is filling towards, the generated checkpoints past the list counted too, so that a
// game resumed without its tier does not pay again for a checkpoint it already passed.
int GetTierFromScore(const ScoreRewardProgressConfig& config, int score);
// The checkpoint's gold: its width in points over 100.
int CalculateScoreRewardEarnedGoldAmount(int currentTargetScore, int previousTargetScore);

// ---- Stage lookups ---------------------------------------------------------------------------------

// The points of a stage, from the one lookup every reader uses: the starter list, then the cycle
// element at the tier's remainder. 0 without a configuration or below stage 1.
int GetStageRewardProgressTargetCollectScoreFromTier(const StageRewardProgressConfig* config, int tier);
// The stage reached with `score` points from stage 1, and its last checkpoint (a multiple of five).
int GetStageRewardProgressTierFromScore(const StageRewardProgressConfig* config, int score);
int GetStageRewardProgressCheckpointTierFromScore(const StageRewardProgressConfig* config, int score);
// The stage reached, and the points into it, collecting `score` points from the start of `startTier`.
int GetStageRewardProgressTierFromStartTierAndScore(const StageRewardProgressConfig* config, int startTier,
                                                    int score);
int GetStageRewardProgressTierCollectedScoreFromStartTierAndScore(const StageRewardProgressConfig* config,
                                                                  int startTier, int score);
// A stage's gold: its points over 100.
int CalculateStageRewardEarnedGoldAmount(int targetCollectScore);

// Where a player who never passed a stage stands when the stage track first runs for them: the stage and
// the points into it, and what their record then holds as passed and as the last checkpoint. A resumed
// game places its score from the checkpoint of the player's best; a new game starts at that checkpoint.
struct StageTrackPlacement {
    int stageRewardProgressTier = 1;
    int stageRewardProgressCollectedScore = 0;
    int maxPassedStageRewardProgressTier = 0;
    int highestStageRewardProgressCheckpointTier = 1;
};
StageTrackPlacement PlaceOnStageTrack(const StageRewardProgressConfig* config, bool resumedGame,
                                      int gameScore, int allTimeHighScore);

// ---- The shipped tables ----------------------------------------------------------------------------

ScoreRewardProgressConfig DefaultScoreRewardProgressConfig();
// The stage tables: four starter stages and a cycle of five, so stage 4 + j takes the cycle's element
// (j - 1) mod 5 whichever way it is counted.
StageRewardProgressConfig DefaultStageRewardProgressConfig();
StageRewardProgressConfig SecondStageRewardProgressConfig();

// The remote checkpoint list, when it is one the game can use: valid JSON with a non-empty list of
// positive, strictly rising targets and a positive step after them. Anything else gives none.
std::optional<ScoreRewardProgressConfigJSON> ParseCheckpointConfig(const std::string& text);

} // namespace Assets::VornGames::Game::Scripts

namespace Assets::Scripts {

// Hands out the checkpoint tables of the gameplay bar and of the menu's score bar, their targets
// rewritten from the remote "checkpoint_config_json": the fetched text when the game can use it, else
// the text's default, else the shipped tables unchanged. It fetches again whenever a new remote
// configuration arrives; a bar reads the tables at every lookup, so it sees the new targets.
class ScoreRewardProgressConfigController : public engine::Component {
public:
    static constexpr const char* kConfigKey = "checkpoint_config_json";

    ::Assets::VornGames::Game::Scripts::ScoreRewardProgressConfig _checkpointABScoreRewardProgressConfig =
        ::Assets::VornGames::Game::Scripts::DefaultScoreRewardProgressConfig();
    MenuScoreProgressConfig _checkpointABMenuScoreProgressConfig = DefaultMenuScoreProgressConfig();

    void FetchScoreRewardProgressConfig();
    std::string GetRemoteScoreRewardProgressConfigJson() const;
    std::string GetRemoteScoreRewardProgressConfigJsonDefaultValue() const;
    const ::Assets::VornGames::Game::Scripts::ScoreRewardProgressConfig* GetScoreRewardProgressConfig() const;
    const MenuScoreProgressConfig* GetMenuScoreProgressConfig() const;

protected:
    void Start() override;
    void OnDestroy() override { _remoteConfigFetched = {}; }

private:
    void ClearVariables();
    void OnRemoteConfigFetched();
    // Hands out the shipped tables with the record's targets over them, unless the merged targets
    // would not rise from checkpoint to checkpoint (then nothing changes and a warning is logged).
    bool
    ApplyCheckpointConfig(const ::Assets::VornGames::Game::Scripts::ScoreRewardProgressConfigJSON& record);

    // The tables handed out: the shipped ones with the remote targets written over them.
    ::Assets::VornGames::Game::Scripts::ScoreRewardProgressConfig _checkpointScoreRewardProgressConfig;
    MenuScoreProgressConfig _checkpointMenuScoreProgressConfig;

    engine::Handle<ConfigController> _configController;
    engine::Subscription _remoteConfigFetched;
    bool _handedOut = false;
};

} // namespace Assets::Scripts
