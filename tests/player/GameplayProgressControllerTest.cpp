/*
 * Checks how saved minigame progress is written, read back, deleted and set aside, using a real
 * preference store opened on a temporary folder. The fixture lends that store to a
 * GameplayProgressController component, records its save and load events as strings and captures
 * the console. Tests then compare three traces of a call: the returned value or stored text, the
 * events raised and the warnings logged. Damaged entries are planted by writing to the store
 * directly, under the key the controller itself computes.
 */
#include "player/GameplayProgressController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../framework/FrameworkTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/TimeSource.h"
#include "framework/models/BaseGameplayProgress.h"
#include "platform/PreferenceStore.h"
#include "plugins/VornLog/VornLogController.h"

using namespace Assets::Scripts;
using Assets::VornGames::Common::Scripts::BaseGameplayProgress;
using Assets::VornGames::Common::Scripts::GameModes;

namespace {

class GameplayProgressControllerTest : public ::testing::Test {
protected:
    GameplayProgressControllerTest()
        : runtime(std::make_shared<engine::ManualTimeSource>(1'798'389'829'000, 0)) {
        auto opened = platform::PreferenceStore::Open(folder.Path(), [](std::string_view) {});
        EXPECT_TRUE(opened) << opened.Error();
        store = std::move(opened.Value());
        progress = &engine::GameObject::Create("GameplayProgressController")
                        .AddComponent<GameplayProgressController>();
        // The store is handed over before any save or load, and the fixture keeps ownership of it.
        progress->UsePreferenceStore(*store);
        // Events land in one list in the order raised, so a test can check order and count
        // together. The id is kept exactly as the event delivers it.
        progress->OnSaveGameplayProgress.Add([this](const std::string& id, GameModes mode) {
            events.push_back("save " + id + " " + std::string(ToString(mode)));
        });
        progress->OnLoadGameplayProgress.Add([this](const std::string& id, GameModes mode) {
            events.push_back("load " + id + " " + std::string(ToString(mode)));
        });
        VornLog::VornLogController::IsLoggingEnabled = true;
    }
    // The logging flag is static and outlives the fixture, so it is cleared here to keep it from
    // leaking into later tests.
    ~GameplayProgressControllerTest() override { VornLog::VornLogController::IsLoggingEnabled = false; }

    // Only the score varies between games. 41.5 has an exact float form, so a game that went
    // through the store can be compared for equality.
    static BaseGameplayProgress Game(int score) {
        BaseGameplayProgress game;
        game.AllTimeScore = score;
        game.ReviveTier = 2;
        game.PlayTimeInSeconds = 41.5f;
        return game;
    }

    std::vector<std::string> Warnings() const { return console.Texts(engine::LogType::Warning); }

    // Declaration order matters: members are destroyed in reverse, so the store goes before the
    // folder it was opened on.
    frameworktest::ConsoleCapture console;
    frameworktest::TempFolder folder;
    engine::Runtime runtime;
    std::unique_ptr<platform::PreferenceStore> store;
    GameplayProgressController* progress = nullptr;
    std::vector<std::string> events;
};

TEST(GameplayProgressSaveName, LowerCasesTheIdAndNamesEveryModeButStandard) {
    struct Case {
        const char* gameId;
        GameModes mode;
        const char* expected;
    };
    // The key is a fixed prefix plus the lower-cased id, and DailyChallenge adds its own
    // lower-cased name as a suffix. Standard adds nothing, and the digit and underscore in
    // calvix_2 pass through unchanged.
    for (const Case& c :
         {Case{"Calvix", GameModes::Standard, "minigame-progress-calvix"},
          Case{"Calvix", GameModes::DailyChallenge, "minigame-progress-calvix-dailychallenge"},
          Case{"calvix_2", GameModes::Standard, "minigame-progress-calvix_2"}}) {
        EXPECT_EQ(GameplayProgressController::GetGameplayProgressSaveName(c.gameId, c.mode), c.expected)
            << c.gameId;
    }
}

TEST_F(GameplayProgressControllerTest, ModesAreKeptApartAndTheIdIgnoresCase) {
    progress->SaveGameplayProgress("Game", GameModes::Standard, Game(120));
    progress->SaveGameplayProgress("Game", GameModes::DailyChallenge, Game(75));

    EXPECT_EQ(progress->LoadGameplayProgress<BaseGameplayProgress>("game", GameModes::Standard), Game(120));
    EXPECT_EQ(progress->LoadGameplayProgress<BaseGameplayProgress>("GAME", GameModes::DailyChallenge),
              Game(75));
    // The key ignores case but the events do not: they carry the id as the caller spelled it, so
    // "GAME" stays "GAME".
    EXPECT_EQ(events, (std::vector<std::string>{"save Game Standard", "save Game DailyChallenge",
                                                "load game Standard", "load GAME DailyChallenge"}));

    // A save replaces the previous game of that id and mode only.
    progress->SaveGameplayProgress("game", GameModes::Standard, Game(300));
    EXPECT_EQ(progress->LoadGameplayProgress<BaseGameplayProgress>("Game", GameModes::Standard), Game(300));
    EXPECT_EQ(progress->LoadGameplayProgress<BaseGameplayProgress>("Game", GameModes::DailyChallenge),
              Game(75));

    // Deleting as "Game" must remove what "game" finds, and must leave the other mode's entry
    // alone.
    progress->DeleteGameplayProgress("Game", GameModes::Standard);
    EXPECT_FALSE(progress->IsGameplayProgressExist("game", GameModes::Standard));
    EXPECT_TRUE(progress->IsGameplayProgressExist("game", GameModes::DailyChallenge));
    EXPECT_TRUE(Warnings().empty());
}

// An unreadable saved game is the only copy of a player's game: it moves to an aside key, never over
// an earlier one, and the line that says so names both keys.
TEST_F(GameplayProgressControllerTest, AnUnreadableEntryIsKeptAsideAndAnEmptyOneKept) {
    const std::string key =
        GameplayProgressController::GetGameplayProgressSaveName("game", GameModes::Standard);
    // Three ways to be unreadable: JSON cut off in the middle, a field of the wrong type, and
    // valid JSON that is an array instead of an object.
    const std::vector<std::string> texts = {"{\"AllTimeScore\":", "{\"AllTimeScore\":\"many\"}", "[1,2]"};
    for (const std::string& text : texts) {
        store->Secure().SetString(key, text);
        EXPECT_EQ(progress->LoadGameplayProgress<BaseGameplayProgress>("game", GameModes::Standard),
                  std::nullopt)
            << text;
        // The original key must be free after the failed load, otherwise the same text would fail
        // again at the next one.
        EXPECT_FALSE(progress->IsGameplayProgressExist("game", GameModes::Standard)) << text;
    }
    // Aside keys count from 1, so texts[0] is expected under ".damaged-1" and texts[2] under
    // ".damaged-3", each with its text unchanged.
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(store->Secure().GetString(key + ".damaged-" + std::to_string(i + 1)), texts[i]);
    // One warning and one error are expected per damaged text. The size is asserted first because
    // the lines below index into the list.
    ASSERT_EQ(Warnings().size(), 3u);
    EXPECT_TRUE(
        Warnings()[0].starts_with("[GameplayProgressController] -> Load gameplay progress error! Err: "));
    EXPECT_TRUE(Warnings()[0].ends_with(" - Game: game"));
    const std::vector<std::string> errors = console.Texts(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_TRUE(errors[2].starts_with("The saved game \"minigame-progress-game\" cannot be resumed ("))
        << errors[2];
    EXPECT_TRUE(errors[2].ends_with("it is kept aside under \"minigame-progress-game.damaged-3\" and a new "
                                    "game starts."))
        << errors[2];

    store->Secure().SetString(key, "");
    EXPECT_EQ(progress->LoadGameplayProgress<BaseGameplayProgress>("game", GameModes::Standard),
              std::nullopt);
    // Unlike the three texts above, this entry stays under its key although the load returned
    // nothing, and the warning has its own wording.
    EXPECT_TRUE(progress->IsGameplayProgressExist("game", GameModes::Standard));
    EXPECT_EQ(Warnings().back(),
              "[GameplayProgressController] -> Load gameplay progress load minigame json error! Game: game");
    // None of the failed loads may raise a load event, and writing to the store directly raises no
    // save event.
    EXPECT_TRUE(events.empty());
    // No DailyChallenge entry was stored in this test, so there is nothing to move and no aside
    // key to return.
    EXPECT_EQ(progress->SetAsideGameplayProgress("game", GameModes::DailyChallenge, "none"), std::nullopt);
}

TEST_F(GameplayProgressControllerTest, MissingGamesAndRecordsOnlyWarn) {
    EXPECT_EQ(progress->LoadGameplayProgress<BaseGameplayProgress>("Game", GameModes::Standard),
              std::nullopt);
    progress->DeleteGameplayProgress("Game", GameModes::DailyChallenge);
    // The type is spelled out because nullptr gives the compiler nothing to deduce it from.
    progress->SaveGameplayProgress<BaseGameplayProgress>("Game", GameModes::Standard, nullptr);

    EXPECT_FALSE(progress->IsGameplayProgressExist("Game", GameModes::Standard));
    EXPECT_TRUE(events.empty());
    // The whole list is compared, so each of the three calls must warn exactly once and in call
    // order.
    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{
                  "[GameplayProgressController] -> Load gameplay progress not exist! Game: Game",
                  "[GameplayProgressController] -> Delete gameplay progress not exist! Game: Game",
                  "[GameplayProgressController] -> Save gameplay progress null! Game: Game",
              }));
}

} // namespace
