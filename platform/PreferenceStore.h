#pragma once

// The key-value preference store: integers, floats and strings under text keys, kept in one SQLite
// database ("preferences.db") in the data folder.
//
//   auto opened = PreferenceStore::Open(DataFolder());
//   if (!opened) { ... opened.Error() ... }
//   PreferenceStore& store = *opened.Value();
//   store.Plain().SetString("settings", json);
//   store.Secure().SetString("current_user", userJson);   // enciphered and authenticated on disk
//   int gold = store.Secure().GetInt("gold", 0);
//
//   // Commit at the end of every frame of the engine (or call CommitPending() yourself once per frame,
//   // after every update of the frame has run):
//   store.CommitAtEndOfFrames(engine::Runtime::Current());
//
// Writes land in memory at once (reads see them) and reach the database together, in one
// transaction, when CommitPending runs at the end of the frame; Save() commits at once and also
// checkpoints the write-ahead log. The database runs in WAL mode, so a crash or kill at any moment
// leaves exactly the last committed frame on disk. Keys and values are stored as bytes, verbatim,
// and always as bound parameters.
//
// The secure preferences encipher each value with AES-256-GCM under a per-install key kept in its own
// file ("preferences.key", mode 0600). The key, the value's kind and the table are authenticated with
// the value, so a value edited on disk or moved to another key fails authentication; such a value
// reads as absent. Its stored bytes move to the table "secure_unreadable" (key, kind, sealed value),
// so that nothing written later over the key loses them. A value kept there that the current key
// opens, while the live value of its key does not open or is gone, is put back at the next opening
// (the live one moves aside in its turn): putting back the key file that sealed the values brings
// them back. What an opening found (a key file missing, damaged or not matching, values kept aside or
// put back) is reported in one line through the log sink, by key name, never a value's content.
//
// Damage is kept aside, never overwritten, and reported through the log sink: a key file that is not
// a key becomes "preferences.key.damaged-<n>" (a new key replaces it), and a database file that is no
// database or whose pages are damaged becomes "preferences.db.damaged-<n>" with its log files, and a
// new, empty database starts, so the game saves again.
//
// Every file of the store is mode 0600 and its folder 0700, whatever the umask. Opening the store also
// removes the temporaries that killed whole-file writes left in the data folder.
//
// Open one store per data folder and process, and hand it to everyone who needs preferences: each
// store keeps its own in-memory copy, so a second one on the same folder would not see the first's
// writes until it is reopened.
//
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Result.h"

struct sqlite3;

namespace engine {
class Runtime;
}

namespace platform {

class PreferenceStore;

// One table of the store: the plain or the secure preferences.
class Preferences {
public:
    bool HasKey(std::string_view key) const;

    // The stored value of that kind, or the default when the key is absent or holds another kind.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    // A 64-bit value, or one stored as a 32-bit int.
    std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // A set replaces whatever the key held, of any kind.
    void SetInt(std::string_view key, std::int32_t value);
    void SetLong(std::string_view key, std::int64_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits every pending write of the store (both tables) now.
    Status Save();

    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

private:
    friend class PreferenceStore;
    using Value = std::variant<std::int32_t, float, std::string, std::int64_t>;

    Preferences(PreferenceStore& store, int table) : _store(store), _table(table) {}
    void Set(std::string_view key, Value value);

    PreferenceStore& _store;
    int _table;
    std::map<std::string, Value, std::less<>> _values;
};

class PreferenceStore {
public:
    // Receives warnings (a failed commit, a value that failed authentication, a replaced key file).
    // The default writes them to the engine console as warnings.
    using LogSink = std::function<void(std::string_view)>;

    static constexpr const char* kDatabaseFileName = "preferences.db";
    static constexpr const char* kKeyFileName = "preferences.key";

    // Opens or creates the store in `folder` (created when missing).
    static Result<std::unique_ptr<PreferenceStore>> Open(const std::filesystem::path& folder,
                                                         LogSink log = {});

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    Preferences& Plain() { return *_plain; }
    Preferences& Secure() { return *_secure; }

    // The end-of-frame commit: every write made since the last commit, in one transaction. A failed
    // commit (for instance a full disk) is kept for the next one; it is logged once, again when its
    // reason changes, and its recovery is logged too.
    Status CommitPending();
    // CommitPending, then a checkpoint of the write-ahead log into the database file.
    Status Save();

    // Runs CommitPending in every end-of-frame phase of the runtime from now on. Either the store or
    // the runtime may go first.
    void CommitAtEndOfFrames(engine::Runtime& runtime);

    bool HasPendingWrites() const { return !_pending.empty() || _clearPlain || _clearSecure; }

private:
    friend class Preferences;
    enum Table { kPlainTable = 0, kSecureTable = 1 };
    struct Statements;

    PreferenceStore(sqlite3* db, std::string key, LogSink log);
    // `code` receives SQLite's error code of a failure.
    static Result<std::unique_ptr<PreferenceStore>>
    OpenDatabase(const std::filesystem::path& path, const std::string& key, const LogSink& log, int& code);
    // A secure value as it is stored: sealed under the key that wrote it.
    struct SealedRow {
        std::string key;
        int kind;
        std::string bytes;
    };
    // What opening the secure preferences found, reported in one line by Open.
    struct SecureOpening {
        std::size_t readable = 0;
        std::vector<std::string> unreadable; // keys whose stored value failed authentication
        std::vector<std::string> restored;   // keys whose value kept aside came back
        std::string keepError;               // why nothing could be moved, when it could not
    };

    Status CommitFailed();
    Status Load(Preferences& into, int table);
    Status SettleUnreadable(Preferences& into, const std::vector<SealedRow>& unreadable);
    void Enqueue(int table, std::string_view key, const Preferences::Value* value);
    void EnqueueClear(int table);

    sqlite3* _db;
    std::string _cipherKey; // the per-install key's 32 bytes
    LogSink _log;
    std::unique_ptr<Statements> _statements;
    std::unique_ptr<Preferences> _plain;
    std::unique_ptr<Preferences> _secure;
    // The latest write per (table, key) since the last commit; no value means a delete.
    std::map<std::pair<int, std::string>, std::optional<Preferences::Value>> _pending;
    bool _clearPlain = false;
    bool _clearSecure = false;
    std::string _lastCommitError; // empty while commits succeed
    SecureOpening _secureOpening;
    // What end-of-frame listeners hold, so that a store that is gone is skipped.
    std::shared_ptr<PreferenceStore*> _self;
};

} // namespace platform
