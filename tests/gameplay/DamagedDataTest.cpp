// Damaged data on a returning player's device: the preference database, its key file or the saved
// game. Each damage is kept aside (beside the original, never deleted) with a log line, and the game
// starts and plays; a game played then is saved again and found by the next start.

#include <sqlite3.h>

#include "../support/ConsoleCapture.h"
#include "GameRun.h"
#include "platform/Crypto.h"

using namespace gameplaytest;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSaveKey = "minigame-progress-calvix";

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Garbage(std::size_t size) {
    std::mt19937 rng(static_cast<unsigned>(size));
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng());
    return bytes;
}

// A player who has played before: a record with gold and a best score, and a game under way.
struct ReturningPlayer {
    testing_support::TempFolder folder;
    int gold = 0;
    int best = 0;
    int savedScore = 0;
    std::string savedGame; // the saved game's stored text

    ReturningPlayer() {
        GameRun run(folder.Path());
        CalvixGameplaySceneController& scene = run.OpenGame();
        run.SkipPowerUpTutorials();
        for (int chain = 0; chain < 3 && !scene.IsGameFinished(); ++chain)
            EXPECT_TRUE(run.PlayOneChain());
        run.Registry().CurrencyDataController->EarnGoldFromGameplay(7);
        scene.SaveGameplayProgress();
        run.Frames(1);
        S::UserController& user = *run.Registry().UserController;
        gold = user.GetGold();
        best = user.GetAllTimeMinigameLeaderboardHighScore();
        savedScore = scene.GetAllTimeScore();
        savedGame = run.services->Store().Secure().GetString(kSaveKey);
        EXPECT_GT(best, 0);
        EXPECT_FALSE(savedGame.empty());
    }
};

const ReturningPlayer& Returning() {
    static const ReturningPlayer player;
    return player;
}

int RowCount(const fs::path& folder, const char* table) {
    sqlite3* db = nullptr;
    sqlite3_open_v2((folder / platform::PreferenceStore::kDatabaseFileName).c_str(), &db,
                    SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, (std::string("SELECT count(*) FROM ") + table).c_str(), -1, &count, nullptr);
    const int rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : -1;
    sqlite3_finalize(count);
    sqlite3_close(db);
    return rows;
}

// What a damage leaves to check: where its bytes went and what the player keeps.
struct Damage {
    const char* what;
    std::function<void(const fs::path& folder)> apply;
    const char* logged;    // part of the log line that reports it; none for a fresh start
    const char* asideFile; // the file kept aside with the damaged bytes, if one is
    bool asideKey;         // the saved game's text kept under its aside key
    bool unreadableKept;   // secure values that failed authentication kept in their table
    bool playerKept;       // the record comes back (gold, best); else the player starts anew
};

void Check(const Damage& damage) {
    SCOPED_TRACE(damage.what);
    const ReturningPlayer& returning = Returning();
    testing_support::TempFolder folder;
    fs::copy(returning.folder.Path(), folder.Path(), fs::copy_options::recursive);
    const fs::path damagedFile =
        damage.asideFile != nullptr
            ? folder.Path() /
                  std::string(damage.asideFile).substr(0, std::string(damage.asideFile).rfind('.'))
            : fs::path();
    damage.apply(folder.Path());
    const std::string damagedBytes = damagedFile.empty() ? std::string() : FileBytes(damagedFile);
    // Only a saved game's damage is read back before the start: opening the store would set aside the
    // other damages itself.
    const std::string damagedSave = [&] {
        if (!damage.asideKey)
            return std::string();
        auto store = platform::PreferenceStore::Open(folder.Path(), [](std::string_view) {});
        return store ? store.Value()->Secure().GetString(kSaveKey) : std::string();
    }();

    int score = 0;
    {
        testing_support::ConsoleCapture console;
        GameRun run(folder.Path());
        ASSERT_TRUE(run.RunUntilScene("MenuScene")) << "the game starts";
        S::UserController& user = *run.Registry().UserController;
        if (damage.playerKept) {
            EXPECT_EQ(user.GetGold(), returning.gold);
            EXPECT_EQ(user.GetAllTimeMinigameLeaderboardHighScore(), returning.best);
        } else {
            EXPECT_EQ(user.GetAllTimeMinigameLeaderboardHighScore(), 0);
        }

        // A game can be played: a new one, since the saved one is lost to the damage.
        CalvixGameplaySceneController& scene = run.OpenGame();
        EXPECT_FALSE(scene.IsProgressLevel());
        std::string logged;
        for (const auto& message : console.messages)
            logged += message.text + "\n";
        if (damage.logged != nullptr) {
            EXPECT_NE(logged.find(damage.logged), std::string::npos) << logged;
        } else {
            EXPECT_EQ(logged.find("damaged"), std::string::npos) << logged;
        }
        run.SkipPowerUpTutorials();
        ASSERT_TRUE(run.PlayOneChain());
        scene.SaveGameplayProgress();
        run.Frames(1);
        score = scene.GetAllTimeScore();

        if (damage.asideKey) {
            EXPECT_EQ(run.services->Store().Secure().GetString(std::string(kSaveKey) + ".damaged-1"),
                      damagedSave);
        }
    }
    if (damage.asideFile != nullptr) {
        EXPECT_EQ(FileBytes(folder.Path() / damage.asideFile), damagedBytes) << "kept as it was";
    }
    EXPECT_EQ(RowCount(folder.Path(), "secure_unreadable") > 0, damage.unreadableKept);

    // The next start finds the new game and the new record, and nothing more is damaged. (Values that an
    // earlier key sealed and nothing has written since are reported again.)
    std::string log;
    auto reopened = platform::PreferenceStore::Open(
        folder.Path(), [&](std::string_view line) { log += std::string(line) + "\n"; });
    ASSERT_TRUE(reopened) << reopened.Error();
    for (const char* fresh : {"damaged", "\"current_user\"", "\"minigame-progress-calvix\""})
        EXPECT_EQ(log.find(fresh), std::string::npos) << log;
    EXPECT_TRUE(reopened.Value()->Secure().HasKey("current_user"));
    const std::string saved = reopened.Value()->Secure().GetString(kSaveKey);
    EXPECT_NE(saved.find("\"AllTimeScore\":" + std::to_string(score)), std::string::npos) << saved;
}

std::function<void(const fs::path&)> Rewrite(const char* name,
                                             std::function<std::string(const std::string&)> change) {
    return [name, change](const fs::path& folder) {
        WriteBytes(folder / name, change(FileBytes(folder / name)));
    };
}

// The saved game's text replaced, through the store as the game would have written it.
std::function<void(const fs::path&)> SaveText(std::function<std::string(const std::string&)> change) {
    return [change](const fs::path& folder) {
        auto store = platform::PreferenceStore::Open(folder, [](std::string_view) {});
        ASSERT_TRUE(store);
        platform::Preferences& secure = store.Value()->Secure();
        secure.SetString(kSaveKey, change(secure.GetString(kSaveKey)));
        ASSERT_TRUE(secure.Save());
    };
}

} // namespace

TEST(DamagedData, ADamagedPreferenceDatabaseIsKeptAsideAndTheGamePlays) {
    const Damage damages[] = {
        {"truncated",
         Rewrite("preferences.db", [](const std::string& b) { return b.substr(0, b.size() / 2); }),
         "preference database is damaged", "preferences.db.damaged-1", false, false, false},
        {"garbage", Rewrite("preferences.db", [](const std::string& b) { return Garbage(b.size()); }),
         "preference database is damaged", "preferences.db.damaged-1", false, false, false},
        // An empty file is what a start killed before its first write leaves: a fresh start.
        {"empty", Rewrite("preferences.db", [](const std::string&) { return std::string(); }), nullptr,
         nullptr, false, false, false},
    };
    for (const Damage& damage : damages)
        Check(damage);
}

TEST(DamagedData, ADamagedKeyFileIsKeptAsideAndTheGamePlays) {
    const Damage damages[] = {
        {"truncated", Rewrite("preferences.key", [](const std::string& b) { return b.substr(0, 16); }),
         "preference key file preferences.key is damaged", "preferences.key.damaged-1", false, true, false},
        {"garbage", Rewrite("preferences.key", [](const std::string&) { return Garbage(64); }),
         "preference key file preferences.key is damaged", "preferences.key.damaged-1", false, true, false},
        {"empty", Rewrite("preferences.key", [](const std::string&) { return std::string(); }),
         "preference key file preferences.key is damaged", "preferences.key.damaged-1", false, true, false},
        // A key of the right size cannot be told from the right key: the values it cannot open are
        // kept in the database, where the right key can still read them.
        {"wrong key", Rewrite("preferences.key", [](const std::string& b) { return Garbage(b.size()); }),
         "preference key file preferences.key does not match", nullptr, false, true, false},
    };
    for (const Damage& damage : damages)
        Check(damage);
}

TEST(DamagedData, ADamagedSavedGameIsKeptAsideAndANewGamePlays) {
    const Damage damages[] = {
        {"truncated", SaveText([](const std::string& text) { return text.substr(0, text.size() / 2); }),
         "it is kept aside under \"minigame-progress-calvix.damaged-1\"", nullptr, true, false, true},
        {"garbage", SaveText([](const std::string& text) { return Garbage(text.size()); }),
         "it is kept aside under \"minigame-progress-calvix.damaged-1\"", nullptr, true, false, true},
        // An empty saved game holds nothing to keep; the new game's first save replaces it.
        {"empty", SaveText([](const std::string&) { return std::string(); }), nullptr, nullptr, false, false,
         true},
        {"wrong key",
         [](const fs::path& folder) {
             // Sealed under another install's key, as a value copied from another device would be.
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open((folder / platform::PreferenceStore::kDatabaseFileName).c_str(), &db),
                       SQLITE_OK);
             const platform::Bytes nonce = platform::RandomBytes(platform::kGcmNonceSize);
             const std::string associated = std::string(1, '\2') + kSaveKey;
             const auto sealed = platform::AesGcmSeal(platform::RandomBytes(platform::kAesKeySize), nonce,
                                                      platform::BytesOf(Returning().savedGame),
                                                      platform::BytesOf(associated));
             ASSERT_TRUE(sealed);
             const std::string value = platform::TextOf(nonce) + platform::TextOf(sealed.Value());
             sqlite3_stmt* update = nullptr;
             sqlite3_prepare_v2(db, "UPDATE secure SET value = ?1 WHERE key = ?2", -1, &update, nullptr);
             sqlite3_bind_blob(update, 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
             sqlite3_bind_blob(update, 2, kSaveKey, static_cast<int>(std::strlen(kSaveKey)), SQLITE_STATIC);
             EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
             EXPECT_EQ(sqlite3_changes(db), 1);
             sqlite3_finalize(update);
             sqlite3_close(db);
         },
         "\"minigame-progress-calvix\" failed authentication", nullptr, false, true, true},
    };
    for (const Damage& damage : damages)
        Check(damage);
}

// A key file with one bit changed reads as a stranger's: the player starts anew and plays. When the
// original file comes back (a restored backup), so does everything it sealed: the record and the game
// that was under way.
TEST(DamagedData, PuttingBackTheOriginalKeyFileBringsBackTheOldProgress) {
    const ReturningPlayer& returning = Returning();
    testing_support::TempFolder folder;
    fs::copy(returning.folder.Path(), folder.Path(), fs::copy_options::recursive);
    const fs::path keyFile = folder.Path() / platform::PreferenceStore::kKeyFileName;
    const std::string original = FileBytes(keyFile);
    std::string flipped = original;
    flipped[0] ^= 0x01;
    WriteBytes(keyFile, flipped);
    {
        testing_support::ConsoleCapture console;
        GameRun run(folder.Path());
        ASSERT_TRUE(run.RunUntilScene("MenuScene"));
        EXPECT_EQ(run.Registry().UserController->GetAllTimeMinigameLeaderboardHighScore(), 0);
        CalvixGameplaySceneController& scene = run.OpenGame();
        EXPECT_FALSE(scene.IsProgressLevel());
        run.SkipPowerUpTutorials();
        ASSERT_TRUE(run.PlayOneChain());
        scene.SaveGameplayProgress();
        run.Frames(1);
        int keyLines = 0;
        for (const auto& message : console.messages)
            keyLines += message.text.find("preferences.key") != std::string::npos ? 1 : 0;
        EXPECT_EQ(keyLines, 1) << "one line names the key file";
    }
    WriteBytes(keyFile, original);
    GameRun run(folder.Path());
    ASSERT_TRUE(run.RunUntilScene("MenuScene"));
    S::UserController& user = *run.Registry().UserController;
    EXPECT_EQ(user.GetGold(), returning.gold);
    EXPECT_EQ(user.GetAllTimeMinigameLeaderboardHighScore(), returning.best);
    CalvixGameplaySceneController& scene = run.OpenGame();
    EXPECT_TRUE(scene.IsProgressLevel());
    EXPECT_EQ(scene.GetAllTimeScore(), returning.savedScore);
}
