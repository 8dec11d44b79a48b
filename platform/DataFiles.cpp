/*
 * Keeps a program's files under one folder and reports failures with the system's error text.
 * DataFiles passes a given name through PathOf before it touches the disk, and its writers then
 * create the folder, open a private file and push the text out with WriteWhole. Between calls it
 * holds only the folder's path, no open descriptor; FolderLock is the part that keeps one, and
 * with it the lock. WriteAllText names its temporaries in the form that TemporaryOwner parses for
 * RemoveStaleTemporaries, so the two must change together.
 */
#include "platform/DataFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Reads errno, so it has to run before another system call, such as close, can overwrite the
// cause.
std::string SystemError(std::string_view what, const fs::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// An unset variable and an empty one look the same to the caller.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// True when `inner` is `outer` or lies under it (both already canonical).
bool IsWithin(const fs::path& inner, const fs::path& outer) {
    // Compares whole path components, not characters: for outer /a/b, inner /a/b/c uses up outer
    // and passes, while /a/bc differs at the second name and fails.
    return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

// One write may take only part of the text, so the loop goes on with what remains. On failure a
// part may already be in the file; the callers undo that, by truncating or by removing the
// temporary.
Status WriteWhole(int fd, std::string_view text, const fs::path& path) {
    while (!text.empty()) {
        ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return Status::Fail(SystemError("cannot write", path));
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return Status::Ok();
}

// The process id of a "<name>.tmp-<pid>" temporary, or 0 when the name is not one.
pid_t TemporaryOwner(const std::string& name) {
    // The last mark counts, since the file's own name may contain ".tmp-" too. The 5 is the mark's
    // length; a name with nothing before or after the mark is refused.
    const std::size_t mark = name.rfind(".tmp-");
    if (mark == std::string::npos || mark == 0 || mark + 5 == name.size()) {
        return 0;
    }
    long long pid = 0;
    for (std::size_t i = mark + 5; i < name.size(); ++i) {
        // The bound is tested before the multiplication, so the result stays at or below
        // 1,000,000,009 and fits a 32-bit pid. "a.log.tmp-432" goes through 4 and 43 to 432.
        if (name[i] < '0' || name[i] > '9' || pid > 100'000'000) {
            return 0;
        }
        pid = pid * 10 + (name[i] - '0');
    }
    return static_cast<pid_t>(pid);
}

bool IsRunning(pid_t pid) {
    // Signal 0 delivers nothing and only tests for the process. A failure other than ESRCH, such
    // as EPERM for another user's process, counts as running, so its files are kept.
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

} // namespace

fs::path DamagedAsideName(const fs::path& path) {
    for (int n = 1;; ++n) {
        fs::path aside = path.string() + ".damaged-" + std::to_string(n);
        std::error_code error;
        // Looks at the link itself, so a dangling symbolic link also counts as a taken name.
        // Nothing is created here; the name is only chosen.
        if (!fs::exists(fs::symlink_status(aside, error))) {
            return aside;
        }
    }
}

Result<FolderLock> FolderLock::Take(const fs::path& folder) {
    FolderLock lock;
    // The folder must exist already. O_CLOEXEC keeps a program started from this one from
    // inheriting the descriptor, which would hold the lock after this process is gone.
    lock._fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock._fd < 0) {
        return Result<FolderLock>::Fail("cannot open the data folder " + folder.string() + ": " +
                                        std::strerror(errno));
    }
    int result = 0;
    do {
        // LOCK_NB fails at once with EWOULDBLOCK instead of waiting for the holder. The lock
        // belongs to this opening of the folder, so a second Take in the same process is refused
        // as well. On the failing returns below, the destructor closes the descriptor.
        result = ::flock(lock._fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        if (errno == EWOULDBLOCK) {
            return Result<FolderLock>::Fail("the data folder " + folder.string() +
                                            " is in use by another running game; close that game first, "
                                            "or give this one another data folder");
        }
        return Result<FolderLock>::Fail("cannot lock the data folder " + folder.string() + ": " +
                                        std::strerror(errno));
    }
    return Result<FolderLock>::Ok(std::move(lock));
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    // Without this test a self-move would close the descriptor and lose the lock. Otherwise the
    // lock held so far is released before the other's is taken over.
    if (this != &other) {
        if (_fd >= 0) {
            ::close(_fd);
        }
        _fd = other._fd;
        other._fd = -1;
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (_fd >= 0) {
        ::close(_fd); // closing the last descriptor releases the lock
    }
}

Status CreatePrivateFolder(const fs::path& folder) {
    if (folder.empty()) {
        return Status::Fail("no folder named");
    }
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        // Missing parents first, each made private to the player as well.
        if (const fs::path parent = folder.parent_path(); !parent.empty() && parent != folder) {
            // The recursion ends at a parent that exists, so existing parents keep their mode.
            // With only /h present, /h/a/b first makes /h/a, then itself.
            if (!fs::is_directory(parent, error)) {
                if (Status made = CreatePrivateFolder(parent); !made) {
                    return made;
                }
            }
        }
        // EEXIST is accepted because another process may have made the folder since the check; if
        // the name is a file instead, the stat below rejects it.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            return Status::Fail(SystemError("cannot create", folder));
        }
    }
    // A folder of an older version may be wider. One that is shared (sticky, like /tmp) or belongs to
    // someone else was not made by the game and is left as it is.
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return Status::Fail(SystemError("cannot use the folder", folder));
    }
    if ((info.st_mode & 07777) != 0700 && (info.st_mode & S_ISVTX) == 0 && info.st_uid == ::geteuid()) {
        ::chmod(folder.c_str(), 0700);
    }
    return Status::Ok();
}

int OpenPrivateFile(const fs::path& path, int flags) {
    // The mode given here applies only when the file is created, hence the check afterwards. The
    // caller owns the descriptor and must close it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0600);
    if (fd < 0) {
        return -1;
    }
    // The umask may have narrowed the mode further (then the game could not write again), and an
    // older file may be wider.
    struct stat info {};
    if (::fstat(fd, &info) == 0 && (info.st_mode & 0777) != 0600) {
        ::fchmod(fd, 0600);
    }
    return fd;
}

int RemoveStaleTemporaries(const fs::path& folder) {
    int removed = 0;
    std::error_code error;
    // With the error code passed in, an unreadable tree ends the walk early instead of throwing,
    // and the count so far is returned.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::directory_entry& entry = *it;
        std::error_code kind;
        // is_regular_file follows links, so links need a test of their own.
        if (!entry.is_regular_file(kind) || entry.is_symlink(kind)) {
            continue;
        }
        const pid_t owner = TemporaryOwner(entry.path().filename().string());
        // Zero must be sorted out before IsRunning, since kill would take it as the whole process
        // group. This process's own temporaries are skipped, as a write may be using them.
        if (owner <= 0 || owner == ::getpid() || IsRunning(owner)) {
            continue;
        }
        if (::unlink(entry.path().c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

fs::path DefaultDataFolder() {
    if (std::string set = Environment("CALVIX_DATA_DIR"); !set.empty()) {
        return set;
    }
    // A relative XDG_DATA_HOME is ignored, while CALVIX_DATA_DIR above is taken as it stands.
    if (std::string xdg = Environment("XDG_DATA_HOME"); !xdg.empty() && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "calvix";
    }
    std::string home = Environment("HOME");
    return fs::path(home.empty() ? "." : home) / ".local" / "share" / "calvix";
}

DataFiles::DataFiles(fs::path folder) : _folder(std::move(folder)) {}

Result<fs::path> DataFiles::PathOf(std::string_view name) const {
    using Checked = Result<fs::path>;
    const fs::path relative(name);
    if (name.empty() || relative.is_absolute() || relative.has_root_path()) {
        return Checked::Fail("not a name inside the data folder: \"" + std::string(name) + "\"");
    }
    for (const fs::path& part : relative) {
        // Refused even where the path would stay inside, as in "a/../b".
        if (part == "..") {
            return Checked::Fail("not a name inside the data folder: \"" + std::string(name) + "\"");
        }
    }
    const fs::path full = (_folder / relative).lexically_normal();
    // Follow symbolic links as far as the path exists, so that a link cannot lead outside.
    std::error_code error;
    // Resolves the part that exists and appends the rest, so a file still to be created can be
    // checked too.
    const fs::path real = fs::weakly_canonical(full, error);
    const fs::path realFolder = error ? fs::path() : fs::weakly_canonical(_folder, error);
    // The last test refuses names such as ".", which mean the folder itself.
    if (error || !IsWithin(real, realFolder) || real == realFolder) {
        return Checked::Fail("not a name inside the data folder: \"" + std::string(name) + "\"");
    }
    // The path goes back with its links unresolved, so Delete removes a link rather than its
    // target, and WriteAllText replaces it.
    return Checked::Ok(full);
}

Status DataFiles::EnsureFolder() const {
    return CreatePrivateFolder(_folder);
}

bool DataFiles::Exists(std::string_view name) const {
    Result<fs::path> path = PathOf(name);
    std::error_code error;
    // A refused name, a directory and a failed query all give false.
    return path && fs::is_regular_file(path.Value(), error);
}

Status DataFiles::AppendAllText(std::string_view name, std::string_view text) {
    Result<fs::path> path = PathOf(name);
    if (!path)
        return Status::Fail(path.Error());
    if (Status folder = EnsureFolder(); !folder)
        return folder;
    int fd = OpenPrivateFile(path.Value(), O_APPEND);
    if (fd < 0)
        return Status::Fail(SystemError("cannot open", path.Value()));
    // Remembers the length before the append, for the cut below; O_APPEND makes writes go to the
    // end regardless of this position.
    const off_t before = ::lseek(fd, 0, SEEK_END);
    Status written = WriteWhole(fd, text, path.Value());
    if (!written && before >= 0) {
        // A retry appends the whole text again, so none of it may stay.
        (void)::ftruncate(fd, before);
    }
    ::close(fd);
    return written;
}

Status DataFiles::WriteAllText(std::string_view name, std::string_view text) {
    Result<fs::path> path = PathOf(name);
    if (!path)
        return Status::Fail(path.Error());
    if (Status folder = EnsureFolder(); !folder)
        return folder;
    // The temporary sits beside the target because rename cannot cross file systems. Only the data
    // folder itself is created, so a subfolder in the name must already exist.
    const fs::path temporary = path->string() + ".tmp-" + std::to_string(::getpid());
    int fd = OpenPrivateFile(temporary, O_TRUNC | O_NOFOLLOW);
    if (fd < 0)
        return Status::Fail(SystemError("cannot create", temporary));
    Status written = WriteWhole(fd, text, temporary);
    // The data must reach the disk before the rename, or a system crash could leave the new name
    // on incomplete content.
    if (written && ::fsync(fd) != 0)
        written = Status::Fail(SystemError("cannot sync", temporary));
    ::close(fd);
    if (written && ::rename(temporary.c_str(), path->c_str()) != 0) {
        written = Status::Fail(SystemError("cannot replace", path.Value()));
    }
    if (!written)
        ::unlink(temporary.c_str());
    return written;
}

Status DataFiles::WriteAllLines(std::string_view name, const std::vector<std::string>& lines) {
    std::size_t size = 0;
    // One extra byte per line for its "\n": "a" and "bc" need 2 + 3 = 5. An empty list writes an
    // empty file.
    for (const std::string& line : lines)
        size += line.size() + 1;
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return WriteAllText(name, text);
}

Result<std::string> DataFiles::ReadAllText(std::string_view name) const {
    Result<fs::path> path = PathOf(name);
    if (!path)
        return Result<std::string>::Fail(path.Error());
    int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Result<std::string>::Fail(SystemError("cannot open", path.Value()));
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // The message is built before close, which could change errno.
            std::string error = SystemError("cannot read", path.Value());
            ::close(fd);
            return Result<std::string>::Fail(error);
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return Result<std::string>::Ok(std::move(text));
}

Result<std::vector<std::string>> DataFiles::ReadAllLines(std::string_view name) const {
    Result<std::string> text = ReadAllText(name);
    if (!text)
        return Result<std::vector<std::string>>::Fail(text.Error());
    std::vector<std::string> lines;
    std::string_view rest = text.Value();
    while (!rest.empty()) {
        // "a\r\nb\n\nc" gives "a", "b", "" and "c": the pair is skipped as one break, and the
        // empty line in the middle is kept.
        std::size_t end = rest.find_first_of("\r\n");
        lines.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos)
            break;
        std::size_t next = end + 1;
        if (rest[end] == '\r' && next < rest.size() && rest[next] == '\n')
            ++next;
        rest.remove_prefix(next);
    }
    return Result<std::vector<std::string>>::Ok(std::move(lines));
}

Status DataFiles::Delete(std::string_view name) {
    Result<fs::path> path = PathOf(name);
    if (!path)
        return Status::Fail(path.Error());
    if (::unlink(path->c_str()) != 0 && errno != ENOENT) {
        return Status::Fail(SystemError("cannot delete", path.Value()));
    }
    return Status::Ok();
}

Result<std::int64_t> DataFiles::FreeSpaceMegabytes() const {
    // The folder may not exist yet: ask about the nearest folder that does.
    fs::path probe = _folder;
    std::error_code error;
    // Climbs one parent at a time; a relative path may run out and end empty, which is a failure
    // below.
    while (!probe.empty() && !fs::exists(probe, error))
        probe = probe.parent_path();
    struct statvfs info {};
    if (probe.empty() || ::statvfs(probe.c_str(), &info) != 0) {
        return Result<std::int64_t>::Fail(SystemError("cannot query free space of", _folder));
    }
    // Widened before multiplying, so the product cannot overflow a 32-bit type. 1,000,000 blocks
    // of 4096 bytes give 3906, rounded down.
    const auto bytes = static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
    return Result<std::int64_t>::Ok(static_cast<std::int64_t>(bytes / (1024ull * 1024ull)));
}

} // namespace platform
