/*
 * Tests the preference store by writing through one instance and reading back through another
 * opened on the same folder, so that what is compared has been through the database. Writes wait
 * in memory until CommitPending, Save or the closing of the store puts them on disk. Where the
 * store's own view is not enough, the tests use SQLite directly to inspect or alter rows, or
 * change the key file. The messages the store logs are checked as closely as its values, and the
 * last test kills a writing process again and again and compares what is left with an in-memory
 * model.
 */
#include "platform/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <variant>

#include "../support/FileSizeLimit.h"
#include "../support/TempFolder.h"
#include "engine/Runtime.h"
#include "engine/TimeSource.h"

using platform::Preferences;
using platform::PreferenceStore;
using testing_support::TempFolder;

namespace {

// Gives each test its own folder and log. Stores opened here append to `log` through a callback
// holding `this`, so they must not outlive the fixture.
struct Fixture : ::testing::Test {
    TempFolder folder;
    std::vector<std::string> log;

    // May be called while another store on the same folder is still open; several tests do so to
    // see what has reached the database. A failed opening is recorded as a test failure and gives
    // null, so tests that expect failure call PreferenceStore::Open themselves.
    std::unique_ptr<PreferenceStore> Open() {
        auto opened =
            PreferenceStore::Open(folder.Path(), [this](std::string_view m) { log.emplace_back(m); });
        EXPECT_TRUE(opened) << opened.Error();
        return opened ? std::move(opened.Value()) : nullptr;
    }

    // Runs SQL straight on the database file, as someone editing it on disk would.
    void RawSql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder.Path() / PreferenceStore::kDatabaseFileName).c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        // On failure SQLite allocates the message, which has to be released with sqlite3_free; on
        // success the pointer stays null, which that function accepts.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // Changes the lowest bit of one byte in a stored value and leaves its length alone. XOR with 1
    // gives a different byte whatever was there, and an offset past the end throws from at().
    void FlipByte(const std::string& table, const std::string& key, int offset) {
        sqlite3* db = nullptr;
        sqlite3_open((folder.Path() / PreferenceStore::kDatabaseFileName).c_str(), &db);
        sqlite3_stmt* select = nullptr;
        // A table name can't be a bound parameter, so it is joined into the text. The key is bound
        // as a blob because SQLite never treats a blob and a text as equal, even with the same
        // bytes.
        sqlite3_prepare_v2(db, ("SELECT value FROM " + table + " WHERE key = ?").c_str(), -1, &select,
                           nullptr);
        sqlite3_bind_blob(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
        // Copied before the statement is finalized, since the pointer from sqlite3_column_blob is
        // invalid after that.
        std::string value(static_cast<const char*>(sqlite3_column_blob(select, 0)),
                          sqlite3_column_bytes(select, 0));
        sqlite3_finalize(select);
        value.at(offset) ^= 1;
        sqlite3_stmt* update = nullptr;
        sqlite3_prepare_v2(db, ("UPDATE " + table + " SET value = ?1 WHERE key = ?2").c_str(), -1, &update,
                           nullptr);
        sqlite3_bind_blob(update, 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(update, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
        sqlite3_finalize(update);
        sqlite3_close(db);
    }

    // Counts rows without going through the store, so rows the store would not show are counted
    // too. Gives -1 when the query can't run, for instance because the table does not exist; no
    // expected count matches that.
    int RowCount(const char* table) {
        sqlite3* db = nullptr;
        sqlite3_open((folder.Path() / PreferenceStore::kDatabaseFileName).c_str(), &db);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, (std::string("SELECT COUNT(*) FROM ") + table).c_str(), -1, &statement,
                           nullptr);
        int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return count;
    }

    // Reads in binary mode, so zero bytes and line ends come through unchanged. A file that can't
    // be opened gives an empty string.
    std::string FileBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
};

// Lets a loop run the same steps on both tables.
Preferences& Table(PreferenceStore& store, bool secure) {
    return secure ? store.Secure() : store.Plain();
}

TEST_F(Fixture, ValuesOfEachKindSurviveReopeningInBothTables) {
    for (bool secure : {false, true}) {
        SCOPED_TRACE(secure ? "secure" : "plain");
        {
            auto store = Open();
            Preferences& p = Table(*store, secure);
            EXPECT_FALSE(p.HasKey("gold"));
            EXPECT_EQ(p.GetInt("gold", 7), 7);
            EXPECT_EQ(p.GetString("name", "none"), "none");
            // The lowest int, written as a subtraction because 2147483648 by itself does not fit
            // an int.
            p.SetInt("gold", -2147483647 - 1);
            p.SetFloat("volume", 0.1f);
            p.SetString("name", "Pet12345");
            // An empty string is a stored value, not a missing one: after reopening HasKey must be
            // true and the default must not be used.
            p.SetString("empty", "");
            p.SetInt("gone", 1);
            p.DeleteKey("gone");
            // The second write changes the kind as well as the value, so the key must read as the
            // int 5 and no longer as text.
            p.SetString("retyped", "text");
            p.SetInt("retyped", 5);
            EXPECT_EQ(p.GetInt("gold"), -2147483647 - 1); // reads see writes before any commit
            ASSERT_TRUE(store->CommitPending());
        }
        auto store = Open();
        Preferences& p = Table(*store, secure);
        EXPECT_EQ(p.GetInt("gold"), -2147483647 - 1);
        EXPECT_EQ(p.GetFloat("volume"), 0.1f);
        EXPECT_EQ(p.GetString("name"), "Pet12345");
        EXPECT_TRUE(p.HasKey("empty"));
        EXPECT_EQ(p.GetString("empty", "default"), "");
        EXPECT_FALSE(p.HasKey("gone"));
        EXPECT_EQ(p.GetInt("retyped"), 5);
        // A value of another kind reads as the default.
        EXPECT_EQ(p.GetString("retyped", "d"), "d");
        EXPECT_EQ(p.GetFloat("gold", 2.5f), 2.5f);
        EXPECT_EQ(p.GetInt("name", 3), 3);
    }
    EXPECT_TRUE(log.empty());
}

// Seconds past 2038 need 64 bits; a 32-bit value stored by an older build reads as a long too.
TEST_F(Fixture, LongValuesSurviveReopeningAndReadValuesStoredAsInt) {
    for (bool secure : {false, true}) {
        SCOPED_TRACE(secure ? "secure" : "plain");
        {
            auto store = Open();
            Preferences& p = Table(*store, secure);
            p.SetLong("year2100", 4'102'444'800);
            p.SetLong("lowest", INT64_MIN);
            // Below 2147483647, so it fits an int and is stored as one. GetLong widens it below,
            // while GetInt on a stored long gives the default.
            p.SetInt("old", 1'798'389'829);
            ASSERT_TRUE(store->CommitPending());
        }
        auto store = Open();
        Preferences& p = Table(*store, secure);
        EXPECT_EQ(p.GetLong("year2100"), 4'102'444'800);
        EXPECT_EQ(p.GetLong("lowest"), INT64_MIN);
        EXPECT_EQ(p.GetLong("old"), 1'798'389'829);
        EXPECT_EQ(p.GetLong("missing", -9), -9);
        EXPECT_EQ(p.GetInt("year2100", 3), 3) << "a long is not cut to an int";
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(Fixture, DeleteAllClearsOneTableOnlyAndWinsOverEarlierWritesOfTheFrame) {
    {
        auto store = Open();
        store->Plain().SetInt("a", 1);
        store->Secure().SetInt("kept", 2);
        ASSERT_TRUE(store->CommitPending().IsOk());
        // When DeleteAll runs, \"a\" is already in the database and \"b\" is only pending, so the
        // clear has to cover both. The write that follows it must survive, which means order
        // within the frame counts.
        store->Plain().SetInt("b", 2);
        store->Plain().DeleteAll();
        store->Plain().SetInt("after", 3);
        // Asked before the commit: the pending clear already hides a row that is still in the
        // database.
        EXPECT_FALSE(store->Plain().HasKey("a"));
        ASSERT_TRUE(store->CommitPending().IsOk());
    }
    auto store = Open();
    EXPECT_FALSE(store->Plain().HasKey("a"));
    EXPECT_FALSE(store->Plain().HasKey("b"));
    EXPECT_EQ(store->Plain().GetInt("after"), 3);
    EXPECT_EQ(store->Secure().GetInt("kept"), 2);
}

TEST_F(Fixture, WritesReachTheDatabaseAtTheFrameCommitAndSaveForcesThem) {
    auto writer = Open();
    writer->Plain().SetInt("gold", 100);
    writer->Secure().SetInt("gold", 100);
    EXPECT_TRUE(writer->HasPendingWrites());
    // The second store sees the database and not the writer's memory, so the key is still absent
    // there.
    EXPECT_FALSE(Open()->Plain().HasKey("gold"));

    ASSERT_TRUE(writer->CommitPending());
    EXPECT_FALSE(writer->HasPendingWrites());
    EXPECT_EQ(Open()->Plain().GetInt("gold"), 100);
    EXPECT_EQ(Open()->Secure().GetInt("gold"), 100);

    // Save on one table is enough to put its pending write on disk, with no CommitPending in
    // between.
    writer->Plain().SetInt("gold", 50);
    ASSERT_TRUE(writer->Plain().Save());
    EXPECT_EQ(Open()->Plain().GetInt("gold"), 50);
}

TEST_F(Fixture, TheEngineCommitsAtTheEndOfEachFrame) {
    engine::Runtime runtime(std::make_shared<engine::ManualTimeSource>());
    auto store = Open();
    store->CommitAtEndOfFrames(runtime);
    int gold = 0;
    // Runs early in the frame and writes a new number each time, so the commit has to come later
    // in the same Tick. A second store opened inside the handler must not see the new number yet:
    // in the second frame it may still find 1 while `gold` is already 2.
    runtime.OnPhase(engine::FramePhase::Input).Add([&] {
        store->Secure().SetInt("gold", ++gold);
        EXPECT_FALSE(Open()->Secure().HasKey("gold") && Open()->Secure().GetInt("gold") == gold);
    });
    runtime.Tick(1.0 / 60);
    EXPECT_EQ(Open()->Secure().GetInt("gold"), 1);
    runtime.Tick(1.0 / 60);
    EXPECT_EQ(Open()->Secure().GetInt("gold"), 2);

    // The handler uses the store, so it is removed before the store goes away; otherwise the last
    // Tick would call through a null pointer.
    runtime.OnPhase(engine::FramePhase::Input).Clear();
    store.reset();
    runtime.Tick(1.0 / 60); // the hook outlives the store harmlessly
}

TEST_F(Fixture, AFailedCommitIsLoggedAndKeptForTheNextFrame) {
    auto store = Open();
    store->Plain().SetInt("gold", 10);

    // A second connection takes the write lock, so the store's commit fails for a reason that goes
    // away again.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder.Path() / PreferenceStore::kDatabaseFileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
              SQLITE_OK); // holds the write lock
    EXPECT_FALSE(store->CommitPending());
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(store->HasPendingWrites());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Nothing is set again here: the write that failed above was kept and goes through once the
    // lock is free.
    EXPECT_TRUE(store->CommitPending());
    EXPECT_EQ(Open()->Plain().GetInt("gold"), 10);
}

TEST_F(Fixture, KeysAndValuesAreStoredVerbatim) {
    // Texts with a meaning in SQL or in format strings, control characters, bytes that are not
    // UTF-8 and one of 70000 characters. The text with a zero byte gets its length, 3 + 1 + 6 =
    // 10, because it would otherwise end after \"nul\". Each serves as a key and, with a suffix,
    // as a value.
    const std::string texts[] = {
        "it's",
        "\"quoted\"",
        "'); DROP TABLE plain; --",
        "x' OR '1'='1",
        "%s%n%d",
        "line\nbreak\ttab",
        std::string("nul\0inside", 10),
        "\xff\xfe\x80 not utf-8",
        "\xc3\xa9t\xc3\xa9 \xf0\x9f\x8e\xae",
        std::string(70000, 'z'),
    };
    {
        auto store = Open();
        for (bool secure : {false, true}) {
            for (const std::string& text : texts) {
                Table(*store, secure).SetString(text, text + "|value");
            }
        }
    } // closing commits what is pending
    auto store = Open();
    for (bool secure : {false, true}) {
        for (const std::string& text : texts) {
            EXPECT_EQ(Table(*store, secure).GetString(text), text + "|value") << text.substr(0, 30);
        }
    }
    // Ten texts must make ten rows in either table. Fewer would mean that two keys had been taken
    // for one, for example by cutting at the zero byte.
    EXPECT_EQ(RowCount("plain"), static_cast<int>(std::size(texts)));
    EXPECT_EQ(RowCount("secure"), static_cast<int>(std::size(texts)));
    EXPECT_TRUE(log.empty());
}

TEST_F(Fixture, SecureValuesAreEncipheredAndATamperedValueReadsAsAbsent) {
    const std::string secret = "password-7f3a9c";
    {
        auto store = Open();
        store->Secure().SetString("current_user", secret);
        store->Secure().SetInt("gold", 25);
        store->Secure().SetInt("gems", 999999);
        store->Secure().SetString("edited", "original");
        store->Plain().SetString("settings", "plain");
        ASSERT_TRUE(store->Save().IsOk());
    }
    // The log file is searched as well as the database, since recent writes can sit there before
    // SQLite moves them over.
    for (const char* file : {PreferenceStore::kDatabaseFileName, "preferences.db-wal"}) {
        EXPECT_EQ(FileBytes(folder.Path() / file).find(secret), std::string::npos) << file;
    }
    struct stat info {};
    ASSERT_EQ(::stat((folder.Path() / PreferenceStore::kKeyFileName).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // One byte flipped; one value copied under another key; a float kind forced onto an int.
    FlipByte("secure", "edited", 20);
    // The copied value is intact but belongs to another name, so refusing it takes a check that
    // covers the key and not just the bytes. The casts are needed because keys are stored as
    // blobs. This has to run before the next statement, which alters the kind of \"gems\" itself.
    RawSql("UPDATE secure SET value = (SELECT value FROM secure WHERE key = CAST('gems' AS BLOB)) "
           "WHERE key = CAST('gold' AS BLOB)");
    // Only the kind changes while the sealed bytes stay as they were; the value must still be
    // refused, so the kind is authenticated too.
    RawSql("UPDATE secure SET kind = 1 WHERE key = CAST('gems' AS BLOB)");

    auto store = Open();
    EXPECT_FALSE(store->Secure().HasKey("edited"));
    EXPECT_FALSE(store->Secure().HasKey("gold"));
    EXPECT_FALSE(store->Secure().HasKey("gems"));
    EXPECT_EQ(store->Secure().GetInt("gold", -1), -1);
    // A value nobody touched still opens beside the refused ones: one bad row does not cost the
    // rest of the table.
    EXPECT_EQ(store->Secure().GetString("current_user"), secret);
    EXPECT_EQ(store->Plain().GetString("settings"), "plain");
    // One line for the three, by name; the key file opens the others, so it is not blamed.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("\"edited\", \"gems\" and \"gold\" failed authentication"), std::string::npos)
        << log[0];
    EXPECT_EQ(log[0].find("key file"), std::string::npos) << log[0];
    EXPECT_EQ(log[0].find(secret), std::string::npos);
}

TEST_F(Fixture, ADamagedKeyFileIsReplacedAndOnlySecureValuesAreLost) {
    {
        auto store = Open();
        store->Secure().SetInt("gold", 5);
        store->Plain().SetInt("plain", 6);
    }
    // Cuts the file down to five bytes, so it can't serve as a key at all. The store above is
    // closed by now, and its closing committed both values.
    std::ofstream(folder.Path() / PreferenceStore::kKeyFileName, std::ios::trunc) << "short";
    {
        auto store = Open();
        EXPECT_FALSE(store->Secure().HasKey("gold"));
        EXPECT_EQ(store->Plain().GetInt("plain"), 6);
        ASSERT_EQ(log.size(), 1u); // the key file and the value it lost, in one line
        EXPECT_NE(log[0].find("preferences.key is damaged"), std::string::npos) << log[0];
        EXPECT_NE(log[0].find("(\"gold\")"), std::string::npos) << log[0];
        // Sealed under the replacement key. Reading 8 with an empty log at the next opening shows
        // that this key was saved and not just held in memory.
        store->Secure().SetInt("gold", 8);
    }
    log.clear();
    EXPECT_EQ(Open()->Secure().GetInt("gold"), 8);
    EXPECT_TRUE(log.empty());
}

// A key file damaged in any way (one flipped bit keeps its size) leaves every secure value unreadable,
// and the next write over such a key would lose it for good. The stored bytes are kept aside first, and
// a key file that is no key is kept aside too, so that support can still read the values.
TEST_F(Fixture, ValuesThatFailAuthenticationAreKeptAsideBeforeAnythingReplacesThem) {
    const auto keyFile = folder.Path() / PreferenceStore::kKeyFileName;
    {
        auto store = Open();
        store->Secure().SetString("current_user", "progress of many weeks");
        store->Secure().SetInt("gold", 5);
    }
    const std::string key = FileBytes(keyFile);
    // Reads the stored bytes as they are, without opening any value, so that rows can be compared
    // even when no key fits them.
    auto storedRows = [&](const char* table) {
        std::map<std::string, std::string> rows;
        sqlite3* db = nullptr;
        sqlite3_open((folder.Path() / PreferenceStore::kDatabaseFileName).c_str(), &db);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, (std::string("SELECT key, value FROM ") + table).c_str(), -1, &select,
                           nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            rows[std::string(static_cast<const char*>(sqlite3_column_blob(select, 0)),
                             sqlite3_column_bytes(select, 0))] =
                std::string(static_cast<const char*>(sqlite3_column_blob(select, 1)),
                            sqlite3_column_bytes(select, 1));
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
        return rows;
    };
    // Taken while the rows are still as the first key sealed them; it is later compared with the
    // table they are moved aside to.
    const auto sealed = storedRows("secure");

    std::string flipped = key;
    // One flipped bit keeps the length, so the size of the file gives nothing away. The damage can
    // be noticed only when the values fail to open.
    flipped[7] ^= 0x10;
    std::ofstream(keyFile, std::ios::trunc | std::ios::binary) << flipped;
    {
        auto store = Open();
        EXPECT_FALSE(store->Secure().HasKey("current_user"));
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("preferences.key does not match"), std::string::npos) << log[0];
        EXPECT_NE(log[0].find("kept in the table secure_unreadable of preferences.db"), std::string::npos)
            << log[0];
        store->Secure().SetString("current_user", "a new player"); // what a first start does
        store->Secure().SetInt("gold", 0);
        ASSERT_TRUE(store->Save());
    }
    // Both keys have been written again by now, yet the earlier bytes must be found unchanged,
    // byte for byte.
    EXPECT_EQ(storedRows("secure_unreadable"), sealed);

    // Reopening under the same key keeps one copy of each, and a short key file is kept as it was.
    std::ofstream(keyFile, std::ios::trunc) << "short";
    log.clear();
    Open();
    EXPECT_EQ(FileBytes(folder.Path() / "preferences.key.damaged-1"), "short");
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0].find("kept aside as preferences.key.damaged-1"), std::string::npos) << log[0];
    // Two values sealed by the first key plus two sealed by the flipped one. The key made in place
    // of the short file opens none of them, so four rows are kept.
    EXPECT_EQ(RowCount("secure_unreadable"), 4);
    // The key has not changed since the last opening, so the same values must not be kept a second
    // time and the count stays at 4.
    Open();
    EXPECT_EQ(RowCount("secure_unreadable"), 4);
}

// The key file swapped for another (a flipped bit, a lost file) and then put back, as a restored backup
// does: whatever either key sealed comes back with that key, in both directions, and a value that came
// back once is not brought back again after the game deletes it.
TEST_F(Fixture, PuttingBackTheKeyFileThatSealedTheValuesBringsThemBack) {
    const auto keyFile = folder.Path() / PreferenceStore::kKeyFileName;
    {
        auto store = Open();
        store->Secure().SetString("current_user", "weeks of progress");
        store->Secure().SetInt("gold", 500);
        store->Secure().SetString("saved_game", "a board at 231 points");
    }
    const std::string original = FileBytes(keyFile);
    std::string flipped = original;
    flipped[3] ^= 0x01;
    // Swaps the key file and empties the log, so the lines that follow belong to the next opening.
    // Stores are closed before it is called, because a key is swapped here between two starts.
    auto putKey = [&](const std::string& bytes) {
        std::ofstream(keyFile, std::ios::trunc | std::ios::binary) << bytes;
        log.clear();
    };
    // Gives the text of the log line if there is exactly one, and otherwise a text with the count,
    // which fails the comparison and shows up in its message.
    auto onlyLine = [&] { return log.size() == 1 ? log[0] : "lines: " + std::to_string(log.size()); };

    putKey(flipped);
    {
        auto store = Open();
        EXPECT_FALSE(store->Secure().HasKey("current_user"));
        EXPECT_FALSE(store->Secure().HasKey("saved_game"));
        EXPECT_NE(onlyLine().find("The preference key file preferences.key does not match the secure "
                                  "preferences: 3 secure preferences read as absent"),
                  std::string::npos)
            << onlyLine();
        EXPECT_NE(onlyLine().find("kept in the table secure_unreadable of preferences.db"),
                  std::string::npos);
        // Two of the three names are written again under the flipped key. From here on two sets
        // exist: three values sealed by the original key and two by the flipped one.
        store->Secure().SetString("current_user", "a new player"); // what a first start does
        store->Secure().SetInt("gold", 10);
    }
    log.clear();
    // Same key as before, and the current rows open with it. The three values still kept aside are
    // no reason for another message.
    Open();
    EXPECT_TRUE(log.empty()) << "reported once, not at every start: " << onlyLine();

    putKey(original);
    {
        // The restored values take the place of the two sealed by the flipped key, which are kept
        // aside in turn. That is why one line reports both 3 restored values and 2 that can't be
        // opened.
        auto store = Open();
        EXPECT_EQ(store->Secure().GetString("current_user"), "weeks of progress");
        EXPECT_EQ(store->Secure().GetInt("gold"), 500);
        EXPECT_EQ(store->Secure().GetString("saved_game"), "a board at 231 points");
        EXPECT_NE(onlyLine().find("preferences.key is the one that sealed 3 secure preferences kept aside "
                                  "(\"current_user\", \"gold\" and \"saved_game\"): they are restored"),
                  std::string::npos)
            << onlyLine();
        EXPECT_NE(onlyLine().find("The 2 values that this key cannot open"), std::string::npos) << onlyLine();
        // Changed after the restore, so that later steps can tell a current copy from the old one
        // holding 500.
        store->Secure().SetInt("gold", 520);
    }

    // The other key's values were kept in their turn.
    putKey(flipped);
    {
        auto store = Open();
        EXPECT_EQ(store->Secure().GetString("current_user"), "a new player");
        EXPECT_EQ(store->Secure().GetInt("gold"), 10);
        // This name was sealed by the original key alone, so nothing under the flipped key can
        // bring it back.
        EXPECT_FALSE(store->Secure().HasKey("saved_game"));
    }

    // A lost key file: a new key, and the values come back with the old file.
    std::filesystem::remove(keyFile);
    log.clear();
    // The made-up key opens neither of the two values sealed by the flipped key, hence the 2 in
    // the message.
    Open();
    EXPECT_NE(onlyLine().find("preferences.key is missing, and a new key was made: 2 secure preferences"),
              std::string::npos)
        << onlyLine();
    putKey(original);
    {
        auto store = Open();
        EXPECT_EQ(store->Secure().GetString("current_user"), "weeks of progress");
        // 520 and not 500: what was kept aside the second time replaced the older copy of the same
        // key.
        EXPECT_EQ(store->Secure().GetInt("gold"), 520);
        EXPECT_EQ(store->Secure().GetString("saved_game"), "a board at 231 points");
        store->Secure().DeleteKey("saved_game"); // the game finished
    }
    // The key still fits, so a leftover copy of the deleted value would come back at this opening.
    // Absence here, with nothing logged, shows that restoring had used the copy up.
    log.clear();
    EXPECT_FALSE(Open()->Secure().HasKey("saved_game"));
    EXPECT_TRUE(log.empty()) << onlyLine();
}

// A database that can't be read would otherwise leave every later start without a store: nothing
// would be saved. It is kept aside, with its log files, and a new one starts.
TEST_F(Fixture, ADamagedDatabaseIsKeptAsideAndAFreshOneSaves) {
    const auto database = folder.Path() / PreferenceStore::kDatabaseFileName;
    struct Damage {
        const char* what;
        std::function<void()> apply;
    };
    const Damage damages[] = {
        {"not a database", [&] { std::ofstream(database, std::ios::trunc) << std::string(8192, 'x'); }},
        {"damaged pages",
         [&] {
             // Opened for reading and writing without truncation, so the bytes before 4096 stay
             // intact, the file header among them. The file still looks like a database at its
             // start, and the damage lies further in.
             std::fstream file(database, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(4096);
             file << std::string(4096, '\xff');
         }},
    };
    int n = 0;
    for (const Damage& damage : damages) {
        {
            auto store = Open();
            ASSERT_TRUE(store);
            // 200 values of 100 bytes make at least 20,000 bytes, so the stretch from 4096 to 8191
            // that the second kind of damage overwrites falls within the data.
            for (int i = 0; i < 200; ++i)
                store->Plain().SetString("key" + std::to_string(i), std::string(100, 'v'));
            ASSERT_TRUE(store->Save());
        }
        // Pages left in the log file could be read in place of the damaged ones and hide the
        // damage.
        std::filesystem::remove(folder.Path() / "preferences.db-wal");
        damage.apply();
        // Taken before opening, because opening moves the file; the copy kept aside must match it
        // exactly.
        const std::string damaged = FileBytes(database);
        log.clear();
        auto store = Open();
        ASSERT_TRUE(store) << damage.what;
        // The number goes up with each damaged file in the same folder, so the second one must not
        // overwrite the first.
        const std::string aside = "preferences.db.damaged-" + std::to_string(++n);
        ASSERT_EQ(log.size(), 1u) << damage.what;
        EXPECT_NE(log[0].find("kept aside as " + aside), std::string::npos) << log[0];
        EXPECT_EQ(FileBytes(folder.Path() / aside), damaged) << damage.what;
        EXPECT_FALSE(store->Plain().HasKey("key0"));
        store->Plain().SetInt("saved", n);
        ASSERT_TRUE(store->Save()) << damage.what;
        store.reset();
        EXPECT_EQ(Open()->Plain().GetInt("saved"), n) << damage.what;
    }
}

// A database that another process holds is busy, not damaged: the start fails and leaves it as it is,
// and the next start, once it is free, reads everything.
TEST_F(Fixture, ABusyDatabaseIsNotTakenForADamagedOne) {
    {
        auto store = Open();
        store->Plain().SetInt("kept", 4);
        store->Secure().SetString("current_user", "a record");
        ASSERT_TRUE(store->Save());
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder.Path() / PreferenceStore::kDatabaseFileName).c_str(), &other), SQLITE_OK);
    // In SQLite's write-ahead mode an exclusive transaction alone still lets others read. The
    // exclusive locking mode keeps them out altogether, so the opening below can't even look at
    // the data.
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Called directly because the fixture's Open would count the expected failure as a failed
    // test.
    auto busy = PreferenceStore::Open(folder.Path(), [this](std::string_view m) { log.emplace_back(m); });
    EXPECT_FALSE(busy);
    EXPECT_TRUE(log.empty()) << log.front();
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // A file with this word in its name would mean that the busy database, or its key, had been
    // moved aside.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    auto store = Open();
    EXPECT_EQ(store->Plain().GetInt("kept"), 4);
    EXPECT_EQ(store->Secure().GetString("current_user"), "a record");
    EXPECT_TRUE(log.empty());
}

// A full disk fails the commit of every frame; it is reported once, not once per frame, and its
// recovery is reported too.
TEST_F(Fixture, ACommitFailingEveryFrameIsReportedOnceAndItsRecoveryToo) {
    // Creates the database before the size limit applies, so that the limit hits the commits and
    // not the first setup.
    ASSERT_TRUE(Open()->Save());
    // The value of 256 KiB can't fit under a limit of 64 KiB, so a commit can't succeed until the
    // limit is lifted. The lambda tells how it went by number: 10 for no store, 1 for a commit
    // that went through, 2 for a wrong number of log lines, 3 for a recovery that failed or was
    // not reported, 0 for success.
    const int child = testing_support::RunWithFileSizeLimit(64 * 1024, [&] {
        auto store = Open();
        if (!store)
            return 10;
        log.clear();
        for (int frame = 0; frame < 120; ++frame) {
            // The letter changes with the frame, so there is a new value to write each time and
            // not a repeat of the last one.
            store->Plain().SetString("big", std::string(256 * 1024, static_cast<char>('a' + frame % 26)));
            if (store->CommitPending())
                return 1;
        }
        if (log.size() != 1u) {
            std::fprintf(stderr, "%zu lines for 120 failed frames\n", log.size());
            return 2;
        }
        testing_support::LiftFileSizeLimit();
        // The value of the last frame is still pending, so it is committed without being set
        // again, and the recovery adds the second log line.
        if (!store->CommitPending() || log.size() != 2u || log[1] != "The preferences are written again.")
            return 3;
        return 0;
    });
    EXPECT_EQ(child, 0);
    EXPECT_EQ(Open()->Plain().GetString("big").size(), 256u * 1024u);
}

// The store's files are the player's alone, whatever the umask, including the files SQLite adds.
TEST_F(Fixture, TheStoresFilesArePrivateAndStaleTemporariesAreRemovedOnOpening) {
    // Placed before the store is opened, because opening is the step expected to remove it.
    std::ofstream(folder.Path() / "cloud_backend.json.tmp-999999999") << "{\"signingKey\":\"...\"}";
    // Under this mask files are commonly created with mode 0644 and folders with 0755, so finding
    // 0600 and 0700 takes a deliberate choice by the store. It has to be set before opening, since
    // a mask applies when a file is created.
    const mode_t before = ::umask(0022);
    {
        auto store = Open();
        store->Plain().SetInt("a", 1);
        ASSERT_TRUE(store->CommitPending());
        // Checked while the store is open: SQLite normally removes the -wal and -shm files when
        // the last connection closes.
        for (const char* name :
             {"preferences.db", "preferences.db-wal", "preferences.db-shm", "preferences.key"}) {
            struct stat info {};
            ASSERT_EQ(::stat((folder.Path() / name).c_str(), &info), 0) << name;
            EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
        }
    }
    ::umask(before);
    struct stat info {};
    ASSERT_EQ(::stat(folder.Path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "cloud_backend.json.tmp-999999999"));
}

// ---- A writer killed at random moments ----

// An in-memory model with the same writing methods, to know what any prefix of frames leaves.
struct ModelTable {
    // Holds the last value of a key together with its kind, with no pending state, so it stands
    // for a table as it is after a commit. The method names match those of Preferences, which lets
    // WriteFrame run on either.
    std::map<std::string, std::variant<std::int32_t, float, std::string>> values;
    void SetInt(const std::string& k, std::int32_t v) { values[k] = v; }
    void SetFloat(const std::string& k, float v) { values[k] = v; }
    void SetString(const std::string& k, std::string v) { values[k] = std::move(v); }
    void DeleteKey(const std::string& k) { values.erase(k); }
    void DeleteAll() { values.clear(); }
};

// Frame `j` of the writer: several keys of both tables, a delete, and now and then a clear.
template <class Table> void WriteFrame(Table& plain, Table& secure, int j) {
    // Comes before the other writes, so frame 37 leaves just what it writes itself in the plain
    // table. The secure table is not cleared.
    if (j % 37 == 0)
        plain.DeleteAll();
    plain.SetInt("frame", j);
    plain.SetString("quote's \"frame\"", "'; DELETE FROM plain; -- " + std::to_string(j));
    // Frame 25 writes slot5 and deletes slot15, which frame 15 wrote. A slot thus lives for ten
    // frames unless a clear comes first, and the set of keys depends on the frame number.
    plain.SetInt("slot" + std::to_string(j % 20), j);
    plain.DeleteKey("slot" + std::to_string((j + 10) % 20));
    // Dividing by 8 is exact in binary for frame numbers of this size, so the value can later be
    // compared for equality.
    plain.SetFloat("ratio", static_cast<float>(j) / 8.0f);
    secure.SetInt("gold", j * 10);
    // Some 3000 characters make the commit larger and give the kill more time to land inside one.
    secure.SetString("current_user", std::string(3000, static_cast<char>('a' + j % 26)) + std::to_string(j));
}

// Writes frames until killed, telling the parent each frame number once it is committed.
[[noreturn]] void RunWriter(const std::filesystem::path& folder, int reportFd) {
    // Anything the store logs ends the child with 3; the other codes are 2 for a failed opening, 4
    // for a failed commit and 5 for a failed report. _exit is used because the child is a copy of
    // the test process and must not run its exit handlers or destructors.
    auto opened = PreferenceStore::Open(folder, [](std::string_view) { _exit(3); });
    if (!opened)
        _exit(2);
    PreferenceStore& store = *opened.Value();
    // Carries on after the last committed frame, so the numbering runs through all the runs
    // without gaps and the model can be rebuilt from frame 1.
    for (int j = store.Plain().GetInt("frame", 0) + 1;; ++j) {
        WriteFrame(store.Plain(), store.Secure(), j);
        // Every tenth frame goes through Save, so that both ways of committing are exposed to the
        // kill.
        if (!(j % 10 == 0 ? store.Save() : store.CommitPending()))
            _exit(4);
        // Sent after the commit has succeeded, never before: a number in the pipe is a promise
        // that this frame will be found again.
        if (::write(reportFd, &j, sizeof j) != sizeof j)
            _exit(5);
    }
}

TEST_F(Fixture, AWriterKilledAtAnyMomentLeavesExactlyACommittedPrefix) {
    // A fixed seed repeats the same choices of frame counts and delays; the moment the kill lands
    // still varies with the machine.
    std::mt19937 random(20240101);
    int lastFrame = 0;
    for (int run = 0; run < 120; ++run) {
        // Let the writer commit a few frames (none at all: the kill may land while it opens), then
        // kill it a moment later, most often in the middle of writing a frame.
        const int framesFirst = std::uniform_int_distribution<int>(0, 4)(random);
        const auto delay = std::uniform_int_distribution<useconds_t>(0, 1500)(random);
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            RunWriter(folder.Path(), report[1]);
        }
        // The parent gives up its copy of the writing end. Otherwise a read after the child's
        // death would wait forever instead of returning 0 and failing the check below.
        close(report[1]);
        // Starts at the frame found in the run before, so that even a child killed with no report
        // read must not have lost older frames.
        int reported = lastFrame;
        for (int i = 0; i < framesFirst; ++i) {
            ASSERT_EQ(read(report[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported))
                << "the writer died";
        }
        usleep(delay);
        kill(child, SIGKILL);
        close(report[0]);
        int status = 0;
        // Waits until the child is really gone, so its locks and open files are released before
        // the store is opened again.
        waitpid(child, &status, 0);
        // The child has to have died from the signal. A normal exit means one of its own checks
        // stopped it, and the message gives the code.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);

        auto store = Open();
        ASSERT_TRUE(store);
        // May be higher than `reported`, since the writer goes on during the delay and can be
        // killed between a commit and its report. It must not be lower.
        const int frame = store->Plain().GetInt("frame", 0);
        ASSERT_GE(frame, reported) << "a committed frame was lost";
        lastFrame = frame;

        // Replays frames 1 to `frame` in memory. The tables must equal this result exactly, so a
        // half-written frame shows up even if its number looks right.
        ModelTable plain, secure;
        for (int j = 1; j <= frame; ++j)
            WriteFrame(plain, secure, j);
        for (auto [model, table, name] : {std::tuple{&plain, &store->Plain(), "plain"},
                                          std::tuple{&secure, &store->Secure(), "secure"}}) {
            // The row count finds keys that should not be there; the loop below finds those
            // missing or holding another value. Both are needed for equality.
            ASSERT_EQ(RowCount(name), static_cast<int>(model->values.size()))
                << name << " after frame " << frame;
            for (const auto& [key, value] : model->values) {
                ASSERT_TRUE(table->HasKey(key)) << key;
                if (auto* i = std::get_if<std::int32_t>(&value)) {
                    ASSERT_EQ(table->GetInt(key, -1), *i) << key;
                } else if (auto* f = std::get_if<float>(&value)) {
                    ASSERT_EQ(table->GetFloat(key, -1), *f) << key;
                } else {
                    ASSERT_EQ(table->GetString(key), std::get<std::string>(value)) << key;
                }
            }
        }
        // A kill at a bad moment must not make the store report damage either. log.front() is
        // evaluated only when the check fails, so an empty log is not accessed.
        ASSERT_TRUE(log.empty()) << log.front();
    }
}

} // namespace
