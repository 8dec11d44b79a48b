#pragma once

// Files in the game's data folder (the persistent folder that also holds the preferences).
//
//   DataFiles files(DefaultDataFolder());
//   files.AppendAllText("support.log", lines);
//   Result<std::vector<std::string>> all = files.ReadAllLines("support.log");
//   files.WriteAllLines("support.log", lastLines);   // replaces the file whole, or not at all
//   Result<std::int64_t> free = files.FreeSpaceMegabytes();
//
// Names are relative to the folder; a name that is absolute, empty, or leads outside the folder
// (through "..", or a symbolic link) is refused. Failures come back as results, never thrown.
//
// Everything the game creates in the data folder is private to the player's account, whatever the
// umask: files are mode 0600, folders 0700.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace platform {

// The data folder: $CALVIX_DATA_DIR when set and not empty; else $XDG_DATA_HOME/calvix; else
// ~/.local/share/calvix.
std::filesystem::path DefaultDataFolder();

// Creates the folder and any missing parents (mode 0700), and narrows the folder itself to 0700.
Status CreatePrivateFolder(const std::filesystem::path& folder);

// Opens (creating when missing) a file of the data folder for writing, mode 0600 whatever the umask;
// an existing file is narrowed to 0600 as well. `flags` are added to O_WRONLY | O_CREAT | O_CLOEXEC.
// The descriptor, or -1 with errno set.
int OpenPrivateFile(const std::filesystem::path& path, int flags);

// "<name>.damaged-<n>" with the first n that is free: where a damaged file of the data folder is kept
// aside, beside the original, so that nothing the player had is deleted.
std::filesystem::path DamagedAsideName(const std::filesystem::path& path);

// Whole-file writes go through "<name>.tmp-<process id>" and a rename; a process killed in between
// leaves that temporary behind. Removes those of processes that no longer run, in the folder and the
// folders below it (symbolic links are not followed), and gives how many were removed. Call it where
// the data folder is opened, before anything writes there.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

// The one game that may use a data folder: an exclusive lock on the folder itself, held while this
// object lives. The system releases it when the process ends in any way (a kill included), so no
// stale lock is ever left behind.
class FolderLock {
public:
    // Fails with a message that says so when another process holds the folder.
    static Result<FolderLock> Take(const std::filesystem::path& folder);

    FolderLock() = default;
    FolderLock(FolderLock&& other) noexcept : _fd(other._fd) { other._fd = -1; }
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    bool IsHeld() const { return _fd >= 0; }

private:
    int _fd = -1;
};

class DataFiles {
public:
    explicit DataFiles(std::filesystem::path folder);

    const std::filesystem::path& Folder() const { return _folder; }

    // The full path of a name inside the folder, or why the name is refused.
    Result<std::filesystem::path> PathOf(std::string_view name) const;

    bool Exists(std::string_view name) const;
    // Appends, creating the file (and the folder) when missing. All or nothing: when the text cannot
    // be written whole (a full disk), the file is cut back to what it was.
    Status AppendAllText(std::string_view name, std::string_view text);
    // Replace the file atomically: readers see the old content or the new one, never a part.
    Status WriteAllText(std::string_view name, std::string_view text);
    // Each line followed by "\n".
    Status WriteAllLines(std::string_view name, const std::vector<std::string>& lines);
    Result<std::string> ReadAllText(std::string_view name) const;
    // Lines end at "\n", "\r\n" or "\r"; a final line break adds no empty line.
    Result<std::vector<std::string>> ReadAllLines(std::string_view name) const;
    // Removing a file that does not exist is not an error.
    Status Delete(std::string_view name);

    // Space available to the game on the folder's file system, in whole megabytes (MiB).
    Result<std::int64_t> FreeSpaceMegabytes() const;

private:
    Status EnsureFolder() const;

    std::filesystem::path _folder;
};

} // namespace platform
