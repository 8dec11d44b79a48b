/*
 * Exercises DataFiles and its companion functions on a real file system: appending, whole-file
 * writes, deleting, refused names, permissions, free space and the choice of the default folder. A
 * test usually makes a TempFolder, points a DataFiles at it or at a folder below it, and compares
 * what the calls return with what std::filesystem or stat finds on disk. The umask and the
 * environment belong to the whole process, so the tests that change them put them back. One test
 * forks a child just to obtain the id of a process that has ended.
 */
#include "platform/DataFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "../support/FileSizeLimit.h"
#include "../support/TempFolder.h"

using platform::DataFiles;
using testing_support::TempFolder;

namespace {

TEST(DataFiles, AppendCreatesTheFolderAndFileAndReadsBackEverything) {
    TempFolder temp;
    DataFiles files(temp.Path() / "data");
    EXPECT_FALSE(files.Exists("support.log"));
    EXPECT_FALSE(files.ReadAllText("support.log"));
    ASSERT_TRUE(files.AppendAllText("support.log", "first\n"));
    // The explicit length keeps the zero byte, since a plain literal would stop there: 6 + 1 + 4 +
    // 1 = 12 bytes. Together with the 6 bytes of the first append the file holds 18, so text goes
    // through as raw bytes.
    ASSERT_TRUE(files.AppendAllText("support.log", std::string("second\0line\n", 12)));
    EXPECT_TRUE(files.Exists("support.log"));
    EXPECT_EQ(files.ReadAllText("support.log").Value(), std::string("first\nsecond\0line\n", 18));
}

// On a full disk an append either lands whole or leaves the file as it was, so that the caller's
// retry does not write the first part twice.
TEST(DataFiles, AnAppendOnAFullDiskLeavesTheFileAsItWas) {
    TempFolder temp;
    DataFiles files(temp.Path());
    ASSERT_TRUE(files.AppendAllText("support.log", "first\n"));
    const std::string line = "a line longer than the room left on the disk\n";
    // With a limit of 32 bytes and 6 already in the file, 26 are left for a line of 45, so part of
    // it could be written before the failure. The lambda's return value tells which check failed,
    // 0 meaning that none did.
    const int child = testing_support::RunWithFileSizeLimit(32, [&] {
        if (files.AppendAllText("support.log", line))
            return 1; // reported as written
        if (files.ReadAllText("support.log").ValueOr("") != "first\n")
            return 2; // a part of it stayed
        testing_support::LiftFileSizeLimit();
        // Once there is room, the same append has to succeed, and the read after the child has
        // ended finds the line exactly once.
        return files.AppendAllText("support.log", line) ? 0 : 3;
    });
    EXPECT_EQ(child, 0);
    EXPECT_EQ(files.ReadAllText("support.log").Value(), "first\n" + line);
}

// A whole-file write killed between its temporary and the rename leaves "<name>.tmp-<pid>"; those of
// processes that are gone are removed, anything else stays.
TEST(DataFiles, StaleTemporariesOfEndedProcessesAreRemoved) {
    TempFolder temp;
    // A child that ends at once supplies a process id that was real and is now gone. It leaves by
    // _exit so that it does not run the test program's exit handlers or flush its copied output
    // buffers, and waitpid reaps it, because a zombie would still count as an existing process.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string dead = std::to_string(ended);
    std::filesystem::create_directories(temp.Path() / "outbox" / "mail-000001");
    // One of the names lies two folders down, so the search has to descend. The id 999999999 is
    // above the largest one Linux hands out (4194304), so no process can own it.
    const std::vector<std::string> stale = {"cloud_backend.json.tmp-" + dead,
                                            "outbox/mail-000001/mail.txt.tmp-" + dead,
                                            "support.log.tmp-999999999"};
    // These stay for different reasons: no suffix at all, the id of this running process, the id
    // of init, a suffix without an id, an id that is not purely digits, and a suffix with no file
    // name in front of it.
    const std::vector<std::string> kept = {"support.log", "ours.tmp-" + std::to_string(::getpid()),
                                           "init.tmp-1",  "notes.tmp",
                                           "a.tmp-",      "b.tmp-12x",
                                           ".tmp-" + dead};
    for (const auto& name : stale)
        std::ofstream(temp.Path() / name) << "half";
    for (const auto& name : kept)
        std::ofstream(temp.Path() / name) << "kept";

    EXPECT_EQ(platform::RemoveStaleTemporaries(temp.Path()), 3);
    for (const auto& name : stale)
        EXPECT_FALSE(std::filesystem::exists(temp.Path() / name)) << name;
    for (const auto& name : kept)
        EXPECT_TRUE(std::filesystem::exists(temp.Path() / name)) << name;
    // A folder that does not exist counts as nothing to remove, not as an error.
    EXPECT_EQ(platform::RemoveStaleTemporaries(temp.Path() / "missing"), 0);
}

// Whatever the umask, what the game writes is the player's alone; an older, wider file or folder is
// narrowed.
TEST(DataFiles, FilesAreMode0600AndFoldersMode0700WhateverTheUmask) {
    // 0277 is the harsh case: it takes the owner's write bit too, so 0600 passed to open would
    // give 0400 and 0700 passed to mkdir would give 0500. Asking for the right mode at creation is
    // therefore not enough; it has to be set explicitly.
    for (mode_t mask : {0000, 0022, 0277}) {
        TempFolder temp;
        // The umask holds for the whole process, so it is changed after the TempFolder is made and
        // restored before the checks. The checks in between are EXPECTs because a failing ASSERT
        // would return from the test with the mask still changed.
        const mode_t before = ::umask(mask);
        DataFiles files(temp.Path() / "data" / "sub");
        EXPECT_TRUE(files.AppendAllText("support.log", "line\n"));
        EXPECT_TRUE(files.WriteAllText("remote_config.json", "{}"));
        ::umask(before);
        for (const char* name : {"support.log", "remote_config.json"}) {
            struct stat info {};
            ASSERT_EQ(::stat((files.Folder() / name).c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0600u) << name << " under umask " << mask;
        }
        // Both levels are checked, since the folder created on the way to "sub" must be as private
        // as "sub" itself.
        for (const auto& folder : {temp.Path() / "data", files.Folder()}) {
            struct stat info {};
            ASSERT_EQ(::stat(folder.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0700u) << folder << " under umask " << mask;
        }
    }
    // The second half starts from a folder at 0755 and a file at 0644. Both are set with chmod so
    // that the starting point does not depend on the umask of the test run.
    TempFolder temp;
    ::chmod(temp.Path().c_str(), 0755);
    std::ofstream(temp.Path() / "old.log") << "old\n";
    ::chmod((temp.Path() / "old.log").c_str(), 0644);
    DataFiles files(temp.Path());
    EXPECT_TRUE(files.AppendAllText("old.log", "new\n"));
    struct stat info {};
    ASSERT_EQ(::stat((temp.Path() / "old.log").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(temp.Path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(DataFiles, LinesSplitAtEveryKindOfLineBreak) {
    TempFolder temp;
    DataFiles files(temp.Path());
    // "\r\n" counts as one break and a lone "\r" as a break of its own, so "one\r\ntwo\rthree"
    // gives three lines. A break at the end closes its line without opening another: "one\ntwo\n"
    // gives two.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\ntwo\n", {"one", "two"}},
        {"one\r\ntwo\rthree", {"one", "two", "three"}},
        {"one\n\ntwo", {"one", "", "two"}},
        {"\n", {""}},
        {"one\n\r\n", {"one", ""}},
    };
    for (const auto& [text, lines] : cases) {
        ASSERT_TRUE(files.WriteAllText("lines.txt", text));
        EXPECT_EQ(files.ReadAllLines("lines.txt").Value(), lines) << text;
    }
}

TEST(DataFiles, WritingReplacesTheFileWholeAndLeavesNothingElseBehind) {
    TempFolder temp;
    DataFiles files(temp.Path());
    // The first content is far longer than the second, so writing over it in place without cutting
    // the file would leave a tail of x behind the 4 new bytes.
    ASSERT_TRUE(files.WriteAllText("support.log", std::string(100000, 'x')));
    ASSERT_TRUE(files.WriteAllLines("support.log", {"b", "c"}));
    EXPECT_EQ(files.ReadAllText("support.log").Value(), "b\nc\n");
    // A single entry in the folder means that no temporary file was left beside the result.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()), {}), 1);

    ASSERT_TRUE(files.Delete("support.log"));
    EXPECT_FALSE(files.Exists("support.log"));
    EXPECT_TRUE(files.Delete("support.log")); // already gone
}

TEST(DataFiles, NamesThatLeaveTheFolderAreRefused) {
    TempFolder temp;
    std::filesystem::create_directories(temp.Path() / "data" / "sub");
    std::filesystem::create_directories(temp.Path() / "outside");
    // The link sits inside the data folder but points out of it, so comparing the text of the
    // names cannot find it; the path has to be checked against the disk.
    std::filesystem::create_directory_symlink(temp.Path() / "outside", temp.Path() / "data" / "link");
    DataFiles files(temp.Path() / "data");

    // "sub/../x" would still end up inside the folder and is refused all the same, so the rule is
    // about ".." as such and not about where it leads. An absolute name matters because joining it
    // to a std::filesystem::path replaces the folder instead of extending it.
    for (const char* name : {"", ".", "/etc/passwd", "..", "../outside/x", "sub/../../outside/x", "sub/../x",
                             "link/x", "link"}) {
        EXPECT_FALSE(files.PathOf(name)) << name;
        EXPECT_FALSE(files.AppendAllText(name, "x")) << name;
        EXPECT_FALSE(files.ReadAllText(name)) << name;
        EXPECT_FALSE(files.Delete(name)) << name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(temp.Path() / "outside"));
    EXPECT_TRUE(files.PathOf("sub/file.txt"));
    EXPECT_TRUE(files.PathOf("./support.log"));
}

TEST(DataFiles, FreeSpaceIsReportedEvenBeforeTheFolderExists) {
    TempFolder temp;
    // Neither "not" nor "yet" exists, and a file system can only be queried through a path that
    // does.
    auto free = DataFiles(temp.Path() / "not" / "yet").FreeSpaceMegabytes();
    ASSERT_TRUE(free) << free.Error();
    EXPECT_GT(free.Value(), 0);
}

// Sets environment variables for one scope and restores them after.
class ScopedEnvironment {
public:
    // Takes a null value to mean that the variable is to be unset. The old value is copied into a
    // string before the change, because the pointer from getenv may no longer be valid after
    // setenv.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        // Restores in reverse so that a name set twice ends at its oldest value: after Set to A
        // and then to B over an original O, the list holds O, A, and undoing it from the back
        // gives A and then O.
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
            it->second ? ::setenv(it->first.c_str(), it->second->c_str(), 1) : ::unsetenv(it->first.c_str());
        }
    }

private:
    // Without a value the variable was not set before, which is different from being set to
    // nothing.
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST(DataFiles, TheDefaultFolderFollowsTheSettingThenTheXdgFolders) {
    struct Case {
        const char *setting, *xdg, *home, *expected;
    };
    // The setting is taken as it stands, while the XDG and home folders get "calvix" appended. A
    // relative XDG_DATA_HOME is passed over in favour of the home folder, as the XDG rules demand.
    const Case cases[] = {
        {"/games/calvix-data", "/xdg", "/home/p", "/games/calvix-data"},
        {"", "/xdg", "/home/p", "/xdg/calvix"},
        {nullptr, "relative/xdg", "/home/p", "/home/p/.local/share/calvix"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/calvix"},
    };
    for (const Case& c : cases) {
        ScopedEnvironment environment;
        environment.Set("CALVIX_DATA_DIR", c.setting);
        environment.Set("XDG_DATA_HOME", c.xdg);
        environment.Set("HOME", c.home);
        EXPECT_EQ(platform::DefaultDataFolder(), std::filesystem::path(c.expected));
    }
}

} // namespace
