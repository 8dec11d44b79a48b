/*
 * Keeps two sets of typed preferences in memory and writes them behind to an SQLite database, one
 * table in clear and one sealed with AES-GCM under a key file in the same folder. Open loads the
 * key first, then the database, and Load fills both maps, so later reads never touch the disk. A
 * setter changes the map at once and queues the write; CommitPending turns the queue into one
 * transaction, at the end of a frame, in Save or in the destructor. The queue is emptied only
 * after a successful commit, so a failed one can be retried whole.
 */
#include "platform/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <vector>

#include "engine/Console.h"
#include "engine/Runtime.h"
#include "platform/Crypto.h"
#include "platform/DataFiles.h"

namespace platform {
namespace {

// Indexed by kPlainTable and kSecureTable, like the statement arrays in Statements.
constexpr const char* kTableNames[] = {"plain", "secure"};

// These numbers are stored in the kind column and must equal the positions of the types in the
// value variant, because CommitPending writes value->index(). Reordering either side would make
// existing rows decode as the wrong type, and secure rows would no longer open, since the kind is
// authenticated too.
enum Kind : int { kIntKind = 0, kFloatKind = 1, kStringKind = 2, kLongKind = 3 };

// A null handle means SQLite could not even allocate the connection, so there is no message to ask
// it for.
std::string SqliteError(sqlite3* db, std::string_view what) {
    return std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

Status Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // Copied before the free below: SQLite allocated the message and the caller has to release
        // it.
        std::string error = std::string(sql) + ": " + (message ? message : "failed");
        sqlite3_free(message);
        return Status::Fail(error);
    }
    return Status::Ok();
}

// A prepared statement that is reset after each use.
class Statement {
public:
    Statement() = default;
    // Not copyable: two owners would finalize the same handle.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(_statement); }

    // Call once per object; a second call would overwrite the handle without finalizing it. The
    // persistent flag tells SQLite that the statement will be kept and reused.
    Status Prepare(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &_statement, nullptr) !=
            SQLITE_OK) {
            return Status::Fail(SqliteError(db, "prepare " + sql));
        }
        return Status::Ok();
    }
    sqlite3_stmt* Get() const { return _statement; }
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's bytes may change or go away
    // before Run.
    void BindBytes(int index, std::string_view bytes) {
        // A zero-length blob, not NULL, for the empty text.
        sqlite3_bind_blob(_statement, index, bytes.empty() ? "" : bytes.data(),
                          static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    }
    void BindInt(int index, int value) { sqlite3_bind_int(_statement, index, value); }
    void BindInt64(int index, std::int64_t value) { sqlite3_bind_int64(_statement, index, value); }
    // Runs a statement that returns no rows.
    bool Run() {
        // The result is taken first, then the statement is reset and its bindings cleared whether
        // or not the step succeeded, so a failed write leaves nothing behind for the next use.
        int result = sqlite3_step(_statement);
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
        return result == SQLITE_DONE;
    }

private:
    sqlite3_stmt* _statement = nullptr;
};

std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    // The blob is fetched before its size, the order SQLite asks for. A zero-length blob comes
    // back as a null pointer and becomes the empty string.
    const void* data = sqlite3_column_blob(statement, column);
    int size = sqlite3_column_bytes(statement, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)) : std::string();
}

// Turns a value into the bytes of the value column: text as it is, int and float in 4 bytes, long
// in 8, lowest byte first whatever the machine's own order. The int 258 becomes 02 01 00 00. The
// type itself is not in the bytes; the kind column carries it.
std::string Encode(const std::variant<std::int32_t, float, std::string, std::int64_t>& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    std::uint64_t bits = 0;
    std::size_t size = 4;
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        bits = static_cast<std::uint64_t>(*number);
        size = 8;
    } else if (const auto* whole = std::get_if<std::int32_t>(&value)) {
        bits = static_cast<std::uint32_t>(*whole);
    } else {
        // Keeps the exact bit pattern instead of converting the number: 1.0f is 0x3F800000 and is
        // stored as 00 00 80 3F.
        bits = std::bit_cast<std::uint32_t>(std::get<float>(value));
    }
    std::string out(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return out;
}

// The inverse of Encode. An unknown kind or a number of the wrong length gives nothing, which Load
// reports as a damaged value; text of any length is accepted.
std::optional<std::variant<std::int32_t, float, std::string, std::int64_t>> Decode(int kind,
                                                                                   std::string bytes) {
    if (kind == kStringKind) {
        return bytes;
    }
    const std::size_t size = kind == kLongKind ? 8 : 4;
    if ((kind != kIntKind && kind != kFloatKind && kind != kLongKind) || bytes.size() != size) {
        return std::nullopt;
    }
    std::uint64_t bits = 0;
    // Each byte goes through unsigned char, since a negative char such as 0xFF would otherwise be
    // sign-extended over the higher bytes.
    for (std::size_t i = 0; i < size; ++i)
        bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    if (kind == kLongKind) {
        return static_cast<std::int64_t>(bits);
    }
    if (kind == kIntKind) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    }
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
}

// A view, not a copy: the bytes must outlive the call that uses it. A temporary passed here lasts
// until the end of the full expression, which is enough for the seal and open calls below.
ByteSpan SpanOf(std::string_view bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// What a secure value is bound to: its kind and its key.
std::string AssociatedData(int kind, std::string_view key) {
    // One byte of kind, then the key: kind 2 with key "name" gives 5 bytes. A sealed value moved
    // to another key, or relabelled with another kind, therefore fails to open.
    std::string out(1, static_cast<char>(kind));
    out += key;
    return out;
}

// A secure value's bytes opened with the key, or nothing when they fail authentication.
std::optional<std::string> OpenSealed(std::string_view cipherKey, std::string_view key, int kind,
                                      std::string_view sealed) {
    // The nonce comes first, followed by what AesGcmSeal returned. Anything shorter than a nonce
    // cannot be split, and substr would throw on it.
    if (sealed.size() < kGcmNonceSize) {
        return std::nullopt;
    }
    Result<Bytes> opened =
        AesGcmOpen(SpanOf(cipherKey), SpanOf(sealed.substr(0, kGcmNonceSize)),
                   SpanOf(sealed.substr(kGcmNonceSize)), SpanOf(AssociatedData(kind, key)));
    if (!opened) {
        return std::nullopt;
    }
    return TextOf(opened.Value());
}

// Writes the key under a temporary name, syncs it and renames it into place, so the real name
// never holds a partly written key. Returns the key's bytes once the rename is done.
Result<std::string> WriteNewKeyFile(const std::filesystem::path& path) {
    const std::string temporary = path.string() + ".new";
    ::unlink(temporary.c_str());
    // O_EXCL insists on creating the file, which is why a leftover of an interrupted run is
    // unlinked first.
    int fd = OpenPrivateFile(temporary, O_EXCL | O_NOFOLLOW);
    if (fd < 0) {
        return Result<std::string>::Fail("cannot create " + temporary + ": " + std::strerror(errno));
    }
    const Bytes key = RandomBytes(kAesKeySize);
    // A short write counts as a failure, as does a failed sync: the key must be on disk before the
    // rename makes it current.
    bool ok = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released even when the write
    // has failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return Result<std::string>::Fail("cannot write " + path.string() + ": " + std::strerror(errno));
    }
    // Make the rename itself durable before anything is enciphered under the new key.
    int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return Result<std::string>::Ok(TextOf(key));
}

// The per-install key: read when present and whole, otherwise made anew.
struct KeyFile {
    // Read is an existing key, Made a first key where no file was found, Replaced a new key in
    // place of a file of the wrong length. SecureOpeningMessage words its report by this.
    enum class Origin { Read, Made, Replaced };
    std::string key;
    Origin origin = Origin::Read;
    std::string keptAs; // Replaced: the name the damaged file was kept under; empty when it could not be
};

// Yields a usable key or an error. A new key is made in just two cases, no file at all or a file
// of the wrong length; any other trouble fails, since a new key would leave the stored secure
// values unreadable.
Result<KeyFile> LoadOrCreateKey(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / PreferenceStore::kKeyFileName;
    KeyFile file;
    // With O_NOFOLLOW a symbolic link fails with an error other than ENOENT, so it ends in the
    // failure below and not in a new key.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        // One byte more than a key, so that a longer file shows. A read that fails says nothing about
        // the file (an I/O error may pass), so it stops the start instead of replacing a good key.
        std::string key(kAesKeySize + 1, '\0');
        std::size_t got = 0;
        int readError = 0;
        // Collects short reads and retries interrupted ones. The loop ends with the buffer full
        // (the file is longer than a key), at the end of the file or on an error.
        while (got < key.size()) {
            const ssize_t n = ::read(fd, key.data() + got, key.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // Saved now, because the calls that follow may overwrite errno before it is
                // reported.
                readError = n < 0 ? errno : 0;
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        struct stat info {};
        if (::fstat(fd, &info) == 0 && (info.st_mode & 0777) != 0600) {
            ::fchmod(fd, 0600);
        }
        ::close(fd);
        if (readError != 0) {
            return Result<KeyFile>::Fail("cannot read " + path.string() + ": " + std::strerror(readError));
        }
        // Exactly one key's length is whole. A shorter file leaves got below it, and a longer one
        // always stops at kAesKeySize + 1.
        if (got == kAesKeySize) {
            key.resize(kAesKeySize);
            file.key = std::move(key);
            return Result<KeyFile>::Ok(std::move(file));
        }
        // Kept, not overwritten: with it, the secure values kept aside can still be read.
        const std::filesystem::path aside = DamagedAsideName(path);
        // If this rename fails, keptAs stays empty, and the new key file takes the damaged one's
        // place.
        if (::rename(path.c_str(), aside.c_str()) == 0) {
            file.keptAs = aside.filename().string();
        }
        file.origin = KeyFile::Origin::Replaced;
    } else if (errno != ENOENT) {
        return Result<KeyFile>::Fail("cannot read " + path.string() + ": " + std::strerror(errno));
    } else {
        file.origin = KeyFile::Origin::Made;
    }
    Result<std::string> made = WriteNewKeyFile(path);
    if (!made) {
        return Result<KeyFile>::Fail(made.Error());
    }
    file.key = std::move(made).Value();
    return Result<KeyFile>::Ok(std::move(file));
}

// "a", "b" and "c"
std::string QuotedList(const std::vector<std::string>& keys) {
    std::string out;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) {
            // With three keys, i = 1 gets the comma and i = 2 the "and"; with two, i = 1 gets the
            // "and" at once.
            out += i + 1 == keys.size() ? " and " : ", ";
        }
        out += "\"" + keys[i] + "\"";
    }
    return out;
}

std::string Count(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// Holds references into the store's SecureOpening, so it must not outlive the store; Open builds
// it just for the one call.
struct SecureOpeningFound {
    std::size_t readable;
    const std::vector<std::string>& unreadable;
    const std::vector<std::string>& restored;
    const std::string& keepError;
};

// One line for whatever opening the secure preferences found: a key file that was missing, damaged or
// does not match, values restored from aside, values that failed authentication. Never a value's content.
std::string SecureOpeningMessage(const KeyFile& keyFile, const SecureOpeningFound& found) {
    const std::string keyName = PreferenceStore::kKeyFileName;
    const std::string database = PreferenceStore::kDatabaseFileName;
    const std::string asideTable = "the table secure_unreadable of " + database;
    // The wording follows the outcome in SettleUnreadable: an empty keepError means the move was
    // committed, otherwise the rows never left the secure table.
    const std::string kept = found.keepError.empty()
                                 ? "kept in " + asideTable
                                 : "not kept aside (" + found.keepError + "), but still stored in " +
                                       database + " until they are written again";
    const std::size_t lost = found.unreadable.size();
    std::string message;
    // A damaged key file is reported even when no secure value was lost, so this case comes before
    // the test for an empty result.
    if (keyFile.origin == KeyFile::Origin::Replaced) {
        message = "The preference key file " + keyName + " is damaged; " +
                  (keyFile.keptAs.empty() ? std::string("it could not be kept aside, and ")
                                          : "it is kept aside as " + keyFile.keptAs + ", and ") +
                  "a new key replaces it.";
        if (lost > 0) {
            message += " " + Count(lost, "secure preference", "secure preferences") +
                       " written under the old key read as absent (" + QuotedList(found.unreadable) +
                       "); their stored bytes are " + kept + ".";
        }
        return message;
    }
    // Restored keys are listed only after a committed transaction, so keepError is empty here and
    // "kept in" is the wording that follows.
    if (!found.restored.empty()) {
        message = "The preference key file " + keyName + " is the one that sealed " +
                  Count(found.restored.size(), "secure preference", "secure preferences") + " kept aside (" +
                  QuotedList(found.restored) + "): they are restored.";
        if (lost > 0) {
            message += " The " + Count(lost, "value", "values") + " that this key cannot open (" +
                       QuotedList(found.unreadable) + ") are " + kept + " in their turn.";
        }
        return message;
    }
    // A first start ends here with an empty message, and so does a normal one; Open then logs
    // nothing.
    if (lost == 0) {
        return message;
    }
    // No value opened at all, which points to the key file and not to single rows. With 0 readable
    // and 3 lost the key is named as the cause; with 5 readable and 1 lost the last return names
    // that one preference.
    if (found.readable == 0) {
        message = "The preference key file " + keyName +
                  (keyFile.origin == KeyFile::Origin::Made ? " is missing, and a new key was made: "
                                                           : " does not match the secure preferences: ") +
                  Count(lost, "secure preference", "secure preferences") + " read as absent (" +
                  QuotedList(found.unreadable) + "). Their stored bytes are " + kept +
                  ", and they come back when the key file that sealed them is put back.";
        return message;
    }
    return (lost == 1 ? "The secure preference " : "The secure preferences ") + QuotedList(found.unreadable) +
           (lost == 1 ? " failed authentication and reads as absent; its stored bytes are "
                      : " failed authentication and read as absent; their stored bytes are ") +
           kept + ".";
}

} // namespace

// Prepared once in OpenDatabase and reused by CommitPending; the arrays are indexed by table. They
// must be finalized before the connection is closed, as the destructor does.
struct PreferenceStore::Statements {
    Statement upsert[2];
    Statement remove[2];
    Statement clear[2];
    Statement begin, commit, rollback;
};

// ---- Preferences ----

bool Preferences::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

// A key that holds another type gives the default, as if it were absent; nothing is converted.
// GetFloat and GetString do the same.
std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto found = _values.find(key);
    const auto* value = found == _values.end() ? nullptr : std::get_if<std::int32_t>(&found->second);
    return value ? *value : defaultValue;
}

std::int64_t Preferences::GetLong(std::string_view key, std::int64_t defaultValue) const {
    auto found = _values.find(key);
    if (found == _values.end()) {
        return defaultValue;
    }
    if (const auto* value = std::get_if<std::int64_t>(&found->second)) {
        return *value;
    }
    // A value stored as an int is widened, so a key first written with SetInt can be read as a
    // long. The reverse does not hold: GetInt on a long returns its default.
    const auto* old = std::get_if<std::int32_t>(&found->second);
    return old ? *old : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    auto found = _values.find(key);
    const auto* value = found == _values.end() ? nullptr : std::get_if<float>(&found->second);
    return value ? *value : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto found = _values.find(key);
    const auto* value = found == _values.end() ? nullptr : std::get_if<std::string>(&found->second);
    return value ? *value : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, std::int32_t value) {
    Set(key, value);
}
void Preferences::SetLong(std::string_view key, std::int64_t value) {
    Set(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

// Changes the map at once, so the getters see the new value before it reaches the disk. Setting an
// equal value still queues a write.
void Preferences::Set(std::string_view key, Value value) {
    auto found = _values.find(key);
    if (found == _values.end()) {
        found = _values.emplace(std::string(key), std::move(value)).first;
    } else {
        found->second = std::move(value);
    }
    // Enqueue copies the value, so the pointer into the map is needed only during the call.
    _store.Enqueue(_table, key, &found->second);
}

void Preferences::DeleteKey(std::string_view key) {
    auto found = _values.find(key);
    // Deleting a key that is not in the map queues nothing.
    if (found != _values.end()) {
        _values.erase(found);
        _store.Enqueue(_table, key, nullptr);
    }
}

void Preferences::DeleteAll() {
    _values.clear();
    _store.EnqueueClear(_table);
}

// Writes what is queued for both tables, not just for this one, as they share the store's queue.
Status Preferences::Save() {
    return _store.Save();
}

// ---- PreferenceStore ----

namespace {

// A database file that is not one, or whose pages are damaged: it cannot be repaired here.
bool IsDamaged(int code) {
    // The low byte is the primary code and the higher bits tell the variant: SQLITE_CORRUPT_INDEX
    // is 779, and 779 & 0xFF is 11, SQLITE_CORRUPT.
    return (code & 0xFF) == SQLITE_NOTADB || (code & 0xFF) == SQLITE_CORRUPT;
}

// The database and its write-ahead log and shared-memory files, as SQLite names them.
std::vector<std::filesystem::path> DatabaseFiles(const std::filesystem::path& database) {
    return {database, database.string() + "-wal", database.string() + "-shm"};
}

} // namespace

// Opens the store, replacing a damaged database by a new one at most once. The folder must exist
// before the key file, and the key must be known before the database, because loading already
// opens the secure values.
Result<std::unique_ptr<PreferenceStore>> PreferenceStore::Open(const std::filesystem::path& folder,
                                                               LogSink log) {
    using Opened = Result<std::unique_ptr<PreferenceStore>>;
    if (!log) {
        log = [](std::string_view message) { engine::Console::LogWarning(message); };
    }
    if (Status created = CreatePrivateFolder(folder); !created) {
        return Opened::Fail(created.Error());
    }
    // Whole-file writes of an earlier run that was killed half-way.
    RemoveStaleTemporaries(folder);
    Result<KeyFile> key = LoadOrCreateKey(folder);
    if (!key) {
        return Opened::Fail(key.Error());
    }
    const std::filesystem::path path = folder / kDatabaseFileName;
    int code = SQLITE_OK;
    Opened opened = OpenDatabase(path, key.Value().key, log, code);
    // Only damage leads to a new database. Any other failure, such as a lock held elsewhere, goes
    // back to the caller with the files left in place.
    if (!opened && IsDamaged(code)) {
        // Without this the game would play every later start without saving anything.
        const std::filesystem::path aside = DamagedAsideName(path);
        for (const std::filesystem::path& file : DatabaseFiles(path)) {
            std::error_code error;
            // Appends each file's own suffix to the new name: nothing for the database, then
            // "-wal" and "-shm". The three stay a set that SQLite can recognise, and none is left
            // beside the new database. A file that does not exist just sets error, which is
            // ignored.
            std::filesystem::rename(file, aside.string() + file.string().substr(path.string().size()), error);
        }
        log("The preference database is damaged (" + opened.Error() + "); it is kept aside as " +
            aside.filename().string() + " and a new one is started.");
        // The same key is used again. If this attempt fails too, its error is returned.
        opened = OpenDatabase(path, key.Value().key, log, code);
    }
    if (opened) {
        const SecureOpening& secure = opened.Value()->_secureOpening;
        const std::string message = SecureOpeningMessage(
            key.Value(), {secure.readable, secure.unreadable, secure.restored, secure.keepError});
        if (!message.empty()) {
            log(message);
        }
    }
    return opened;
}

// Makes one attempt to open, prepare and load. On failure, code carries the SQLite code by which
// Open decides whether the files are damaged.
Result<std::unique_ptr<PreferenceStore>> PreferenceStore::OpenDatabase(const std::filesystem::path& path,
                                                                       const std::string& key,
                                                                       const LogSink& log, int& code) {
    using Opened = Result<std::unique_ptr<PreferenceStore>>;
    // SQLite creates the write-ahead log and shared-memory files with the database's mode, so the
    // database is made private before SQLite first opens it; files of an older version are narrowed.
    for (const std::filesystem::path& file : DatabaseFiles(path)) {
        const bool isDatabase = file == path;
        // The two side files are opened only if they exist, and a missing one is no error. The
        // database file has to open here.
        const int fd = isDatabase ? OpenPrivateFile(file, O_NOFOLLOW)
                                  : ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            ::fchmod(fd, 0600);
            ::close(fd);
        } else if (isDatabase) {
            // No SQLite call has run yet, so a code is set by hand; this one does not count as
            // damage.
            code = SQLITE_CANTOPEN;
            return Opened::Fail("cannot open " + path.string() + ": " + std::strerror(errno));
        }
    }
    sqlite3* db = nullptr;
    if ((code = sqlite3_open_v2(path.c_str(), &db,
                                SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                                nullptr)) != SQLITE_OK) {
        std::string message = SqliteError(db, "cannot open " + path.string());
        // SQLite usually hands out a handle even when opening fails, and it must be closed;
        // closing a null one does nothing.
        sqlite3_close(db);
        return Opened::Fail(message);
    }
    // From here the store owns the connection, so an early return closes it through the
    // destructor.
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(db, key, log));
    auto failed = [&](const Status& status) {
        // Read while the connection is still open: the store is destroyed, and the handle closed,
        // as OpenDatabase returns.
        code = sqlite3_extended_errcode(db);
        return Opened::Fail(status.Error());
    };

    // Waits up to 200 ms for a lock held by another connection before a call fails as busy.
    sqlite3_busy_timeout(db, 200);
    // WAL: a commit is one append to the log, and a kill at any point leaves the last commit whole.
    // NORMAL: commits survive any crash of the process; Save() checkpoints, which syncs the files.
    for (const char* sql :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
          "CREATE TABLE IF NOT EXISTS plain (key BLOB PRIMARY KEY, kind INTEGER NOT NULL, "
          "value BLOB NOT NULL) WITHOUT ROWID",
          "CREATE TABLE IF NOT EXISTS secure (key BLOB PRIMARY KEY, kind INTEGER NOT NULL, "
          "value BLOB NOT NULL) WITHOUT ROWID",
          "CREATE TABLE IF NOT EXISTS secure_unreadable (key BLOB NOT NULL, kind INTEGER NOT "
          "NULL, value BLOB NOT NULL, UNIQUE (key, kind, value))"}) {
        if (Status status = Exec(db, sql); !status) {
            return failed(status);
        }
    }
    // Prepared after the tables are created, because SQLite resolves table names when it prepares
    // a statement.
    Statements& s = *store->_statements;
    for (int table : {kPlainTable, kSecureTable}) {
        const std::string name = kTableNames[table];
        for (auto [statement, sql] :
             {std::pair{&s.upsert[table],
                        "INSERT OR REPLACE INTO " + name + " (key, kind, value) VALUES (?1, ?2, ?3)"},
              std::pair{&s.remove[table], "DELETE FROM " + name + " WHERE key = ?1"},
              std::pair{&s.clear[table], "DELETE FROM " + name}}) {
            if (Status status = statement->Prepare(db, sql); !status) {
                return failed(status);
            }
        }
    }
    // IMMEDIATE takes the write lock at the start, so a competing writer shows up at BEGIN and not
    // in the middle of the changes.
    for (auto [statement, sql] : {std::pair{&s.begin, "BEGIN IMMEDIATE"}, std::pair{&s.commit, "COMMIT"},
                                  std::pair{&s.rollback, "ROLLBACK"}}) {
        if (Status status = statement->Prepare(db, sql); !status) {
            return failed(status);
        }
    }
    for (auto [preferences, table] :
         {std::pair{store->_plain.get(), kPlainTable}, std::pair{store->_secure.get(), kSecureTable}}) {
        if (Status status = store->Load(*preferences, table); !status) {
            return failed(status);
        }
    }
    code = SQLITE_OK;
    return Opened::Ok(std::move(store));
}

// Takes over db, which the destructor closes. _self is a small shared cell that holds this pointer
// and does not own the store; when the store goes, the cell goes, and weak references to it stop
// resolving.
PreferenceStore::PreferenceStore(sqlite3* db, std::string key, LogSink log)
    : _db(db), _cipherKey(std::move(key)), _log(std::move(log)), _statements(std::make_unique<Statements>()),
      _plain(new Preferences(*this, kPlainTable)), _secure(new Preferences(*this, kSecureTable)),
      _self(std::make_shared<PreferenceStore*>(this)) {}

PreferenceStore::~PreferenceStore() {
    if (HasPendingWrites()) {
        // Last chance to write; a failure is already logged and nothing is left to retry it.
        (void)CommitPending();
    }
    // Finalized before closing: sqlite3_close_v2 would otherwise keep the connection alive until
    // the last statement is gone.
    _statements.reset();
    sqlite3_close_v2(_db);
}

// Reads one table into its map. A row that does not open or decode is left out and loading goes
// on; an SQLite error fails the load, so the game never starts on half of its preferences without
// noticing.
Status PreferenceStore::Load(Preferences& into, int table) {
    const std::string sql = std::string("SELECT key, kind, value FROM ") + kTableNames[table];
    Statement select;
    if (Status status = select.Prepare(_db, sql); !status) {
        return status;
    }
    // Collected during the scan and moved afterwards, so the table is not changed while it is
    // being read.
    std::vector<SealedRow> unreadable;
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(select.Get())) == SQLITE_ROW) {
        std::string key = ColumnBytes(select.Get(), 0);
        const int kind = sqlite3_column_int(select.Get(), 1);
        std::string bytes = ColumnBytes(select.Get(), 2);
        if (table == kSecureTable) {
            std::optional<std::string> opened = OpenSealed(_cipherKey, key, kind, bytes);
            if (!opened) {
                // Keeps the bytes as stored, still sealed, so that the right key can open them
                // later.
                unreadable.push_back({std::move(key), kind, std::move(bytes)});
                continue;
            }
            bytes = std::move(*opened);
        }
        auto value = Decode(kind, std::move(bytes));
        // The row stays in the database; the key reads as absent until it is set again.
        if (!value) {
            _log("The preference \"" + key + "\" holds a damaged value and reads as absent.");
            continue;
        }
        into._values.insert_or_assign(std::move(key), std::move(*value));
        if (table == kSecureTable) {
            ++_secureOpening.readable;
        }
    }
    if (result != SQLITE_DONE) {
        return Status::Fail(
            SqliteError(_db, "reading the " + std::string(kTableNames[table]) + " preferences"));
    }
    return table == kSecureTable ? SettleUnreadable(into, unreadable) : Status::Ok();
}

// A value that fails authentication (a key file that does not match is enough) would be lost at its
// next write: its stored bytes move to the aside table first. And a value kept there that the current
// key opens, while the live one does not open or is gone, is put back: the key that sealed it has come
// back (a restored backup of the key file). Both moves are one transaction, so a kill in between loses
// neither side.
Status PreferenceStore::SettleUnreadable(Preferences& into, const std::vector<SealedRow>& unreadable) {
    struct Restore {
        std::int64_t rowid;
        SealedRow row;
        Preferences::Value value;
    };
    // One restore per key, though the aside table may hold several sealed values for the same key.
    std::map<std::string, Restore> restores;
    {
        // Selects the rowid as well, which names the exact row to delete once its value is back.
        // The inner scope finalizes this statement before the transaction starts.
        Statement aside;
        if (Status status =
                aside.Prepare(_db, "SELECT rowid, key, kind, value FROM secure_unreadable ORDER BY rowid");
            !status) {
            return status;
        }
        int result = SQLITE_ROW;
        while ((result = sqlite3_step(aside.Get())) == SQLITE_ROW) {
            std::string key = ColumnBytes(aside.Get(), 1);
            if (into.HasKey(key)) {
                continue; // the live value opens: it stands
            }
            const int kind = sqlite3_column_int(aside.Get(), 2);
            std::string bytes = ColumnBytes(aside.Get(), 3);
            std::optional<std::string> opened = OpenSealed(_cipherKey, key, kind, bytes);
            // A kept value has to open and also decode; otherwise it stays aside for another key.
            auto value = opened ? Decode(kind, std::move(*opened)) : std::nullopt;
            if (!value) {
                continue;
            }
            // Of two kept values that the key opens, the one kept last is the newer.
            restores.insert_or_assign(key,
                                      Restore{sqlite3_column_int64(aside.Get(), 0),
                                              SealedRow{key, kind, std::move(bytes)}, std::move(*value)});
        }
        if (result != SQLITE_DONE) {
            return Status::Fail(SqliteError(_db, "reading the secure preferences kept aside"));
        }
    }
    // The usual start ends here, without a write transaction.
    if (unreadable.empty() && restores.empty()) {
        return Status::Ok();
    }
    Statement keep, drop, put, unkeep;
    // BEGIN comes last in the chain, so a statement that fails to prepare leaves no transaction
    // open. OR IGNORE works with the table's UNIQUE rule: a row that is already kept aside is not
    // stored twice.
    bool ok =
        keep.Prepare(_db, "INSERT OR IGNORE INTO secure_unreadable (key, kind, value) VALUES (?1, ?2, ?3)") &&
        drop.Prepare(_db, "DELETE FROM secure WHERE key = ?1") &&
        put.Prepare(_db, "INSERT OR REPLACE INTO secure (key, kind, value) VALUES (?1, ?2, ?3)") &&
        unkeep.Prepare(_db, "DELETE FROM secure_unreadable WHERE rowid = ?1") && Exec(_db, "BEGIN IMMEDIATE");
    for (const SealedRow& row : unreadable) {
        if (!ok)
            break;
        keep.BindBytes(1, row.key);
        keep.BindInt(2, row.kind);
        keep.BindBytes(3, row.bytes);
        drop.BindBytes(1, row.key);
        // The row is removed from the live table only after its copy is in the aside table.
        ok = keep.Run() && drop.Run();
    }
    // Must follow the loop above: a key can be in both lists, and its unreadable row has to be
    // dropped before the restored one is put in, or the drop would delete the restored value.
    for (const auto& [key, restore] : restores) {
        if (!ok)
            break;
        put.BindBytes(1, key);
        put.BindInt(2, restore.row.kind);
        put.BindBytes(3, restore.row.bytes);
        unkeep.BindInt64(1, restore.rowid);
        ok = put.Run() && unkeep.Run();
    }
    ok = ok && Exec(_db, "COMMIT");
    if (!ok) {
        // Taken before the rollback, which would replace the connection's last error.
        _secureOpening.keepError = sqlite3_errmsg(_db);
        // Autocommit is off only inside a transaction. When BEGIN never ran, or SQLite has already
        // rolled back by itself, there is nothing to undo.
        if (!sqlite3_get_autocommit(_db)) {
            (void)Exec(_db, "ROLLBACK");
        }
        restores.clear(); // nothing moved: the live values stay where they were
    }
    // Listed whether or not the move succeeded, since these stored values could not be opened in
    // either case. A key restored below may be listed here too, for the live value it replaces.
    for (const SealedRow& row : unreadable) {
        _secureOpening.unreadable.push_back(row.key);
    }
    for (auto& [key, restore] : restores) {
        _secureOpening.restored.push_back(key);
        // Added to the map after the commit, so memory and database agree.
        into._values.insert_or_assign(key, std::move(restore.value));
    }
    // Failing to keep values aside does not stop the opening; keepError carries the reason to the
    // log message.
    return Status::Ok();
}

// Holds one slot per table and key, and the latest change wins: SetInt("a", 1), SetInt("a", 2) and
// DeleteKey("a") leave a single empty slot, which becomes one DELETE. A null value means deletion.
void PreferenceStore::Enqueue(int table, std::string_view key, const Preferences::Value* value) {
    auto& slot = _pending[{table, std::string(key)}];
    slot = value ? std::optional<Preferences::Value>(*value) : std::nullopt;
}

// Writes queued earlier for the table are dropped, since the clear would remove them anyway. Later
// ones stay in the queue and run after it: DeleteAll followed by SetInt("a", 1) leaves just "a".
void PreferenceStore::EnqueueClear(int table) {
    std::erase_if(_pending, [table](const auto& entry) { return entry.first.first == table; });
    (table == kPlainTable ? _clearPlain : _clearSecure) = true;
}

// Writes the queue as one transaction, so the database holds either all of it or none. On failure
// the queue and the clear flags stay as they are, and the next call tries again.
Status PreferenceStore::CommitPending() {
    if (!HasPendingWrites()) {
        return Status::Ok();
    }
    Statements& s = *_statements;
    if (!s.begin.Run()) {
        return CommitFailed();
    }
    bool ok = true;
    // The clears run before the queued rows, which were set or deleted after them.
    if (_clearPlain)
        ok = s.clear[kPlainTable].Run();
    if (ok && _clearSecure)
        ok = s.clear[kSecureTable].Run();
    for (auto it = _pending.begin(); ok && it != _pending.end(); ++it) {
        const auto& [table, key] = it->first;
        const std::optional<Preferences::Value>& value = it->second;
        if (!value) {
            s.remove[table].BindBytes(1, key);
            ok = s.remove[table].Run();
            continue;
        }
        // The variant's position is the stored kind; see Kind.
        const int kind = static_cast<int>(value->index());
        std::string bytes = Encode(*value);
        if (table == kSecureTable) {
            // A fresh nonce for each write, even of an unchanged value: AES-GCM loses its
            // protection when a nonce is used twice under one key.
            const Bytes nonce = RandomBytes(kGcmNonceSize);
            Result<Bytes> sealed =
                AesGcmSeal(SpanOf(_cipherKey), nonce, SpanOf(bytes), SpanOf(AssociatedData(kind, key)));
            if (!sealed) {
                ok = false;
                break;
            }
            // The nonce is stored in front, where OpenSealed splits it off again.
            bytes = TextOf(nonce) + TextOf(sealed.Value());
        }
        Statement& upsert = s.upsert[table];
        upsert.BindBytes(1, key);
        upsert.BindInt(2, kind);
        upsert.BindBytes(3, bytes);
        ok = upsert.Run();
    }
    if (ok)
        ok = s.commit.Run();
    if (!ok) {
        // Reports before rolling back, because the rollback would change the error message read
        // from the connection.
        Status failed = CommitFailed();
        s.rollback.Run();
        return failed;
    }
    // Reached only once COMMIT has succeeded, so no queued write is forgotten before it is stored.
    _pending.clear();
    _clearPlain = _clearSecure = false;
    // A remembered error means a failure was reported earlier, so the recovery is reported once as
    // well.
    if (!_lastCommitError.empty()) {
        _lastCommitError.clear();
        _log("The preferences are written again.");
    }
    return Status::Ok();
}

// A failing commit is retried every frame; it is reported once, and again only when the reason
// changes (or after it has recovered).
Status PreferenceStore::CommitFailed() {
    std::string error = SqliteError(_db, "The preferences could not be written; retrying every frame");
    // With the same error for 60 frames in a row, one line is logged and not 60.
    if (error != _lastCommitError) {
        _lastCommitError = error;
        _log(error);
    }
    return Status::Fail(std::move(error));
}

void PreferenceStore::CommitAtEndOfFrames(engine::Runtime& runtime) {
    // Holds the store weakly: the callback may outlive it, and then finds the cell gone and does
    // nothing.
    runtime.OnPhase(engine::FramePhase::EndOfFrame).Add([store = std::weak_ptr<PreferenceStore*>(_self)] {
        if (auto alive = store.lock()) {
            // A failure is logged and keeps the writes pending for the next frame's commit.
            (void)(*alive)->CommitPending();
        }
    });
}

// Commits first, since a checkpoint moves only committed changes from the log into the database
// file. It runs even when nothing was queued, as earlier frames may have left commits in the log.
Status PreferenceStore::Save() {
    if (Status committed = CommitPending(); !committed) {
        return committed;
    }
    // PASSIVE copies what it can without waiting for other connections. A failure here loses
    // nothing: the writes are already committed to the log.
    if (sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK) {
        return Status::Fail(SqliteError(_db, "checkpoint"));
    }
    return Status::Ok();
}

} // namespace platform
