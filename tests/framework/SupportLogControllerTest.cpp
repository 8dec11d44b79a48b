/*
 * Checks the support log from the formatted line to the file on disk. Log only adds to a cache in
 * memory, SaveLog hands that cache to a writer, and FlushLog waits until the writer is done, so
 * the tests flush before they look at the file. A manual clock fixes the time stamps and a
 * temporary folder holds the file. The later tests cover what triggers a save: a scene load, loss
 * of focus and quitting.
 */
#include "framework/support_log/SupportLogController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "engine/Runtime.h"
#include "engine/TimeSource.h"

using Assets::Scripts::SupportLogController;
using Assets::Scripts::SupportLogType;
using frameworktest::ConsoleCapture;
using frameworktest::TempFolder;

namespace {

// 2026-12-27 16:43:49.250 UTC.
constexpr int64_t kNowMs = 1798389829250;

// A class of that name, for the log line's source (the real one belongs to player/).
namespace logsource {
// Sits in a nested namespace, yet the expected lines show only the bare class name.
struct UserController {};
} // namespace logsource

// Reports whatever free space the test sets.
struct SupportLogWithStorage : SupportLogController {
    // Far above the 200 MB limit, so the file is wiped only in the test that lowers it.
    int64_t freeMegabytes = 10000;
    platform::Result<int64_t> FreeSpaceMegabytes() const override {
        return platform::Result<int64_t>::Ok(freeMegabytes);
    }
};

class SupportLogTest : public ::testing::Test {
protected:
    // The initializers follow the declaration order below: the runtime needs the clock, and the
    // log's game object is created once the runtime exists.
    SupportLogTest()
        : clock(std::make_shared<engine::ManualTimeSource>(kNowMs, 3600)), runtime(clock),
          log(engine::GameObject::Create("support").AddComponent<SupportLogWithStorage>()) {
        log.SetDataFolder(folder.Path());
        engine::DontDestroyOnLoad(log.GetGameObject()); // service controllers outlive scene loads
        runtime.Tick(1.0 / 60);                         // Start: hooks up the engine notifications
    }

    // The file once the writer has written everything handed over.
    std::string FileText() {
        // Flushing does not save: lines that are still in the cache stay there and do not show up
        // in the file.
        log.FlushLog();
        std::ifstream in(folder.Path() / "support.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::vector<std::string> FileLines() {
        log.FlushLog();
        return log.Files().ReadAllLines("support.log").ValueOr({});
    }

    // Call it before the first save, because the log keeps the file's lines in memory once it has
    // read them. Numbering starts at 1, so the first line left shows how many were trimmed.
    void WriteLines(int count) const {
        std::ofstream out(folder.Path() / "support.log");
        for (int i = 1; i <= count; ++i) {
            out << "old " << i << "\n";
        }
    }

    ConsoleCapture console;
    TempFolder folder;
    std::shared_ptr<engine::ManualTimeSource> clock;
    engine::Runtime runtime;
    SupportLogWithStorage& log;
};

} // namespace

TEST(SupportLogLine, DateTypeSourceAndMessage) {
    EXPECT_EQ(SupportLogController::FormatLine(kNowMs, SupportLogType::INFO, "UserController", "Gold: 5"),
              "12/27/2026 4:43:49 PM INFO [UserController] Gold: 5\n");
    // Midnight, noon and the last second of the same day: hours 0 and 12 both print as 12, and the
    // month, day and hour have no leading zeros.
    EXPECT_EQ(SupportLogController::FormatDateTime(1767225600000), "1/1/2026 12:00:00 AM");
    EXPECT_EQ(SupportLogController::FormatDateTime(1767268800000), "1/1/2026 12:00:00 PM");
    EXPECT_EQ(SupportLogController::FormatDateTime(1767311999000), "1/1/2026 11:59:59 PM");
}

TEST_F(SupportLogTest, LinesWaitInTheCacheUntilASave) {
    log.Log("first", typeid(logsource::UserController), SupportLogType::INFO);
    log.Log("second\nspans two lines", "PopupController", SupportLogType::ERROR);
    log.FlushLog();
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "support.log"));

    log.SaveLog();
    EXPECT_EQ(FileText(), "12/27/2026 4:43:49 PM INFO [UserController] first\n"
                          "12/27/2026 4:43:49 PM ERROR [PopupController] second\nspans two lines\n");
    EXPECT_TRUE(log.CachedText().empty());

    log.Log("third", "Later", SupportLogType::INFO);
    log.SaveLog();
    log.SaveLog(); // nothing cached: nothing written
    // One line from the first entry, two from the second with its line break, and one from the
    // third.
    EXPECT_EQ(FileLines().size(), 4u);
}

TEST_F(SupportLogTest, TheFileKeepsItsNewest22000Lines) {
    WriteLines(22000);
    log.Log("newest", "Test", SupportLogType::INFO);
    log.SaveLog();
    std::vector<std::string> lines = FileLines();
    ASSERT_EQ(lines.size(), 22000u);
    // 22000 old lines and one new one are one too many, so only "old 1" goes.
    EXPECT_EQ(lines.front(), "old 2");
    EXPECT_EQ(lines.back(), "12/27/2026 4:43:49 PM INFO [Test] newest");

    // The lines are kept in memory after the first read: later saves trim the same way.
    log.Log("two\nlines", "Test", SupportLogType::INFO);
    log.SaveLog();
    lines = FileLines();
    ASSERT_EQ(lines.size(), 22000u);
    // The entry counts as two lines because of its line break, so "old 2" and "old 3" go as well.
    EXPECT_EQ(lines.front(), "old 4");
    EXPECT_EQ(lines.back(), "lines");
}

TEST(SupportLogFile, AFileThatJustFillsUpIsLeftWhole) {
    TempFolder folder;
    {
        // The enclosing block closes the stream, so all lines are on disk before the log reads the
        // file.
        std::ofstream out(folder.Path() / "support.log");
        for (int i = 1; i <= 21999; ++i)
            out << "old " << i << "\n";
    }
    engine::Runtime runtime(std::make_shared<engine::ManualTimeSource>(kNowMs, 0));
    auto& log = engine::GameObject::Create("support").AddComponent<SupportLogController>();
    log.SetDataFolder(folder.Path());
    log.Log("fills it exactly", "Test", SupportLogType::INFO);
    log.SaveLog();
    log.FlushLog();
    const std::vector<std::string> lines = log.Files().ReadAllLines("support.log").ValueOr({});
    // 21999 + 1 reaches the limit without passing it, so nothing is trimmed.
    ASSERT_EQ(lines.size(), 22000u);
    EXPECT_EQ(lines.front(), "old 1");
}

TEST_F(SupportLogTest, LowStorageDeletesTheFileBeforeTheAppend) {
    WriteLines(10);
    // The limit itself still counts as low: 200 deletes the file, while 201 below keeps it.
    log.freeMegabytes = 200;
    log.Log("after the wipe", "Test", SupportLogType::INFO);
    log.SaveLog();
    EXPECT_EQ(FileLines(), std::vector<std::string>{"12/27/2026 4:43:49 PM INFO [Test] after the wipe"});

    log.freeMegabytes = 201;
    log.Log("kept", "Test", SupportLogType::INFO);
    log.SaveLog();
    EXPECT_EQ(FileLines().size(), 2u);
}

TEST_F(SupportLogTest, AFailedAppendKeepsTheLinesForTheNextSave) {
    std::filesystem::create_directory(folder.Path() / "support.log"); // the file cannot be written
    log.Log("kept", "Test", SupportLogType::INFO);
    log.SaveLog();
    // Waits for the failed write to be dealt with before the obstacle is removed; otherwise the
    // first save might still succeed.
    log.FlushLog();
    EXPECT_EQ(console.Texts(engine::LogType::Warning), std::vector<std::string>{"Can't save support log!"});

    std::filesystem::remove(folder.Path() / "support.log");
    log.Log("next", "Test", SupportLogType::INFO);
    log.SaveLog();
    const std::vector<std::string> lines = FileLines();
    // The kept line comes first and the new one second. The warning about the failed save does not
    // become a line itself.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "12/27/2026 4:43:49 PM INFO [Test] kept");
}

TEST_F(SupportLogTest, OnlyEngineErrorsBecomeLinesWithTheirStackTrace) {
    engine::Console::LogWarning("a warning");
    engine::Console::Log("a message");
    engine::Console::LogException(std::runtime_error("an exception"));
    EXPECT_TRUE(log.CachedText().empty());

    engine::Console::LogError("Texture missing");
    const std::string cached = log.CachedText();
    // rfind with position 0 tests only the beginning of the text, so the stack trace after the
    // message may be anything.
    EXPECT_EQ(cached.rfind("12/27/2026 4:43:49 PM ERROR [SupportLogController] Texture missing\n", 0), 0u)
        << cached;
}

TEST_F(SupportLogTest, SavesAfterEverySceneLoadButTheFirstOnceTheDelayHasPassed) {
    runtime.Scenes().Register("Menu", [](engine::Runtime&) {});
    runtime.Scenes().LoadScene("Menu");
    log.Log("one", "Test", SupportLogType::INFO);
    runtime.Tick(0.1);
    // 0.6 s in all, well past the save delay, so the missing file is due to this being the first
    // load.
    runtime.Tick(0.5);
    log.FlushLog();
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "support.log")) << "the first load saves nothing";

    runtime.Scenes().LoadScene("Menu");
    runtime.Tick(0.1); // loaded: the save waits 0.4 s
    // The frame that performs the load does not count towards the delay: 0.1 + 0.39 would already
    // exceed 0.4 s. The final 0.01 s completes it.
    runtime.Tick(0.39);
    log.FlushLog();
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "support.log"));
    runtime.Tick(0.01);
    EXPECT_EQ(FileLines().size(), 1u);
}

TEST_F(SupportLogTest, LosingFocusAndQuittingWriteTheCache) {
    log.Log("before focus loss", "Test", SupportLogType::INFO);
    // No SaveLog call here: the change of focus has to trigger the save, and FileLines merely
    // waits for the writer.
    runtime.SetApplicationFocused(false);
    EXPECT_EQ(FileLines().size(), 1u);

    log.Log("before quit", "Test", SupportLogType::INFO);
    runtime.Quit();
    EXPECT_EQ(FileLines().size(), 2u);
}
