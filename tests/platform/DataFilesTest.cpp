#include "platform/DataFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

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
    ASSERT_TRUE(files.AppendAllText("support.log", std::string("second\0line\n", 12)));
    EXPECT_TRUE(files.Exists("support.log"));
    EXPECT_EQ(files.ReadAllText("support.log").Value(), std::string("first\nsecond\0line\n", 18));
}

TEST(DataFiles, LinesSplitAtEveryKindOfLineBreak) {
    TempFolder temp;
    DataFiles files(temp.Path());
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
    ASSERT_TRUE(files.WriteAllText("support.log", std::string(100000, 'x')));
    ASSERT_TRUE(files.WriteAllLines("support.log", {"b", "c"}));
    EXPECT_EQ(files.ReadAllText("support.log").Value(), "b\nc\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()), {}), 1);

    ASSERT_TRUE(files.Delete("support.log"));
    EXPECT_FALSE(files.Exists("support.log"));
    EXPECT_TRUE(files.Delete("support.log")); // already gone
}

TEST(DataFiles, NamesThatLeaveTheFolderAreRefused) {
    TempFolder temp;
    std::filesystem::create_directories(temp.Path() / "data" / "sub");
    std::filesystem::create_directories(temp.Path() / "outside");
    std::filesystem::create_directory_symlink(temp.Path() / "outside", temp.Path() / "data" / "link");
    DataFiles files(temp.Path() / "data");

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
    auto free = DataFiles(temp.Path() / "not" / "yet").FreeSpaceMegabytes();
    ASSERT_TRUE(free) << free.Error();
    EXPECT_GT(free.Value(), 0);
}

// Sets environment variables for one scope and restores them after.
class ScopedEnvironment {
public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
            it->second ? ::setenv(it->first.c_str(), it->second->c_str(), 1) : ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST(DataFiles, TheDefaultFolderFollowsTheSettingThenTheXdgFolders) {
    struct Case {
        const char *setting, *xdg, *home, *expected;
    };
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
