/*
 * Checks the values a SessionDataController carries between screens and its requests for the
 * advertising identifier. The fixture puts a registry, a support log and a scripted identifier
 * service around the controller, and Start brings it to life with that service in place. Answers
 * are awaited by ticking the runtime, then compared in the callback, the stored identifier, the
 * console and the support log.
 */
#include "framework/session/SessionDataController.h"
#include "../support/PollEachFrame.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "FrameworkTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "platform/AdvertisingIdService.h"

using namespace Assets::Scripts;

namespace {

struct SessionDataControllerTest : ::testing::Test {
    frameworktest::TempFolder folder;
    frameworktest::ConsoleCapture console;
    engine::Runtime runtime;
    ControllerManager& registry =
        engine::GameObject::Create("ControllerManager").AddComponent<ControllerManager>();
    SupportLogController& supportLog =
        engine::GameObject::Create("SupportLogController").AddComponent<SupportLogController>();
    platform::AdvertisingIdService ids;

    SessionDataControllerTest() {
        // The log gets its temporary folder before it is registered, so whatever the controller
        // logs from its start on already has a place to go.
        supportLog.SetDataFolder(folder.Path());
        registry.SupportLogController = supportLog;
        // Ties the service to the runtime's frames, which is why the tests tick once after a
        // request before they look for its answer.
        testing_support::PollEachFrame(runtime, ids);
    }
    // The controller comes to life with the service already answering as scripted.
    SessionDataController& Start() {
        engine::GameObject& object = engine::GameObject::Create("SessionDataController");
        // An inactive object holds back the component's wake-up. The controller asks for the
        // identifier as it starts, so the service has to be handed over before SetActive(true).
        object.SetActive(false);
        auto& session = object.AddComponent<SessionDataController>();
        session.UseAdvertisingIdService(ids);
        object.SetActive(true);
        return session;
    }
};

TEST_F(SessionDataControllerTest, ReadAndResetValuesGiveTheirSumOnce) {
    SessionDataController& session = Start();
    using Getter = int32_t (SessionDataController::*)();
    using Setter = void (SessionDataController::*)(int32_t);
    // The getters are not const, because reading one also sets its value back to 0. Each must stay
    // paired with the setter of the same value, or the sums below would land elsewhere.
    const std::pair<Getter, Setter> amounts[] = {
        {&SessionDataController::LastStarChestQuestStarCollectAmount,
         &SessionDataController::SetLastStarChestQuestStarCollectAmount},
        {&SessionDataController::LastStarChestQuestStarCollectTextAmount,
         &SessionDataController::SetLastStarChestQuestStarCollectTextAmount},
        {&SessionDataController::LastPiggyBankQuestGoldCollectAmount,
         &SessionDataController::SetLastPiggyBankQuestGoldCollectAmount},
        {&SessionDataController::LastPiggyBankQuestGoldCollectTextAmount,
         &SessionDataController::SetLastPiggyBankQuestGoldCollectTextAmount},
        {&SessionDataController::LastWeeklyChallengeCurrentObjectiveCollectAmount,
         &SessionDataController::SetLastWeeklyChallengeCurrentObjectiveCollectAmount},
        {&SessionDataController::LastWeeklyChallengeGameplayObjectiveCollectAmount,
         &SessionDataController::SetLastWeeklyChallengeGameplayObjectiveCollectAmount},
    };
    for (std::size_t i = 0; i < std::size(amounts); ++i) {
        // First pass: read 0, store 0 + 3. Second pass: read 3, which leaves 0, and store 3 + 4 =
        // 7. The argument is evaluated before the setter runs, so the reset cannot wipe the new
        // sum.
        auto [get, set] = amounts[i];
        // Two games add 3 and then 4 the way the quests do: read (which resets), add, store.
        for (int collected : {3, 4})
            (session.*set)((session.*get)() + collected);
        EXPECT_EQ((session.*get)(), 7) << i;
        EXPECT_EQ((session.*get)(), 0) << i;
    }
    session.SetIsDailyChallengeCompleted(true);
    // The flag follows the same rule: the first read takes it and the second finds false.
    EXPECT_TRUE(session.IsDailyChallengeCompleted());
    EXPECT_FALSE(session.IsDailyChallengeCompleted());

    // Plain values keep what was written.
    session.SetLastSelectedGameMode(SessionDataController::GameModes::DailyChallenge);
    session.SetIsWeeklyChallengeAfterUnlockLevel(true);
    // Read twice on purpose, as a value that reset itself on reading would pass a single check.
    EXPECT_EQ(session.LastSelectedGameMode(), SessionDataController::GameModes::DailyChallenge);
    EXPECT_EQ(session.LastSelectedGameMode(), SessionDataController::GameModes::DailyChallenge);
    EXPECT_TRUE(session.IsWeeklyChallengeAfterUnlockLevel());
    EXPECT_TRUE(session.IsWeeklyChallengeAfterUnlockLevel());
}

TEST_F(SessionDataControllerTest, TheAdvertisingIdentifierIsAskedForAtStartAndAnswersAreLogged) {
    SessionDataController& session = Start();
    // The request goes out during activation, before any frame has run.
    EXPECT_EQ(ids.RequestCount(), 1);
    // No answer has been scripted yet, so the service gives its own failure, the not-available
    // error.
    runtime.Tick(1.0 / 60.0);
    EXPECT_EQ(session.AdvertisingIdentifier(), "");
    const std::string expected =
        std::string("IDFA could not be fetched -> ") + platform::AdvertisingIdService::kNotAvailableError;
    EXPECT_EQ(console.Texts(engine::LogType::Warning), std::vector<std::string>{expected});
    // The same text reaches the support log as an INFO line, although the console shows it as a
    // warning.
    EXPECT_NE(supportLog.CachedText().find("INFO [SessionDataController] " + expected), std::string::npos);

    // The first two fields script the service; the other three are what the callback, the
    // controller and the console must show. The order of the cases matters: the failures come
    // after a success, so they also prove that an earlier identifier is cleared.
    struct Case {
        bool refuses;
        platform::AdvertisingIdAnswer answer;
        bool success;
        std::string identifier;
        std::string line;
    };
    for (const Case& c :
         {Case{false,
               {"38400000-8cf0-11bd-b23e-10b96e40000d", true, ""},
               true,
               "38400000-8cf0-11bd-b23e-10b96e40000d",
               "IDFA fetched -> 38400000-8cf0-11bd-b23e-10b96e40000d"},
          Case{false, {"ignored", false, "limited"}, false, "", "IDFA could not be fetched -> limited"},
          Case{true, {}, false, "", "IDFA could not request!"}}) {
        ids.SetRefusesRequests(c.refuses);
        ids.SetAnswer(c.answer);
        // Stays empty until the callback runs, which tells a callback that never came from one
        // that reported failure with an empty identifier.
        std::optional<std::pair<bool, std::string>> heard;
        session.GetAdvertisingIdentifier(
            [&](bool success, const std::string& id) { heard.emplace(success, id); });
        runtime.Tick(1.0 / 60.0);
        ASSERT_TRUE(heard) << c.line;
        // A failed answer must not leak its identifier: "ignored" arrives as an empty string.
        EXPECT_EQ(*heard, std::make_pair(c.success, c.identifier)) << c.line;
        EXPECT_EQ(session.AdvertisingIdentifier(), c.identifier) << c.line;
        // Warnings pile up across the cases, so only the newest belongs to this one. Success is
        // logged as a warning too.
        EXPECT_EQ(console.Texts(engine::LogType::Warning).back(), c.line);
    }
}

} // namespace
