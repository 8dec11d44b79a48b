/*
 * Runs a UserController against a clock set by hand and a preference store in a temporary folder,
 * and checks how the player record is created, repaired, changed, reset and logged. The fixture
 * builds the runtime and the shared controllers; a test then writes a record to the store or
 * leaves it empty, and starts the controller, which loads it. Results are read through the getters
 * for what is in memory and by parsing the stored text for what was saved, since several rules
 * concern whether a call saves.
 */
#include "player/UserController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../framework/FrameworkTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/TimeSource.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/time/TimeController.h"
#include "platform/JsonRecord.h"
#include "platform/PreferenceStore.h"
#include "plugins/VornLog/VornLogController.h"

using namespace Assets::Scripts;
using Assets::VornGames::Common::Scripts::PowerUpData;
using Assets::VornGames::Common::Scripts::PowerUpTypes;
using Assets::VornGames::Common::Scripts::PowerUpUsageData;
using namespace std::chrono_literals;

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kNow = 1'798'389'829; // 2026-12-27 16:43:49 UTC
// With an offset of zero, local time and UTC would agree and the reset tests could not tell which
// one the controller compares. At kNow the device reads 19:43:49, so its midnight comes at 21:00
// UTC, while the UTC date is still the 27th.
constexpr int32_t kOffset = 3 * 3600;   // the device is three hours ahead of UTC

// Member order matters: the constructor hands clock to runtime, so clock is declared first, and
// folder stands before the runtime and the store so that it is destroyed after them. Each test
// gets a new instance with its own folder and its own clock at kNow.
class UserControllerTest : public ::testing::Test {
protected:
    UserControllerTest()
        : clock(std::make_shared<engine::ManualTimeSource>(kNow * 1000, kOffset)), runtime(clock) {
        // The registry is created before the other controllers because they are entered in it by
        // hand, and Start later reaches it through ControllerManager::Instance().
        auto& registry = engine::GameObject::Create("ControllerManager").AddComponent<ControllerManager>();
        time = &engine::GameObject::Create("TimeController").AddComponent<TimeController>();
        registry.TimeController = time;
        supportLog = &engine::GameObject::Create("SupportLogController").AddComponent<SupportLogController>();
        supportLog->SetDataFolder(folder.Path());
        registry.SupportLogController = supportLog;
        // This flag is static and outlives the fixture, so the destructor turns it off again; left
        // on, it would carry over into the next test in the same process.
        VornLog::VornLogController::IsLoggingEnabled = true;
        OpenStore();
    }
    ~UserControllerTest() override { VornLog::VornLogController::IsLoggingEnabled = false; }

    // ASSERT_TRUE returns from the enclosing function, which has to be void, so opening is a
    // helper and not part of the constructor body. A second call reads the same folder again and
    // replaces the previous store object. The callback given to Open ignores its text.
    void OpenStore() {
        auto opened = platform::PreferenceStore::Open(folder.Path(), [](std::string_view) {});
        ASSERT_TRUE(opened) << opened.Error();
        store = std::move(opened.Value());
    }

    // A start of the game: a new controller loads the record from the store.
    UserController& Start() {
        auto& controller = engine::GameObject::Create("UserController").AddComponent<UserController>();
        ControllerManager::Instance()->UserController = controller;
        // Store and version are handed over before InitUser because the start uses both: it reads
        // the record from the store, throwing if none was set, and writes the version into a
        // record it has to create. The empty argument stands for the completion callback.
        controller.UsePreferenceStore(*store);
        controller.SetApplicationVersion("1.4.0");
        controller.InitUser({});
        return controller;
    }

    // What the store holds under "current_user", read back as a record.
    std::optional<User> Stored() const {
        // An absent key gives an empty optional without a failure, while text that is present but
        // cannot be parsed fails the test as well. EXPECT_TRUE is used because ASSERT_TRUE would
        // need a void function.
        if (!store->Secure().HasKey(UserController::kUserDataKey))
            return std::nullopt;
        auto read = platform::FromJson<User>(store->Secure().GetString(UserController::kUserDataKey));
        EXPECT_TRUE(read) << read.Error();
        return read ? std::optional<User>(read.Value()) : std::nullopt;
    }
    // Raw text instead of a parsed record, for comparisons that should notice a rewrite even when
    // no value changed.
    std::string StoredText() const { return store->Secure().GetString(UserController::kUserDataKey); }

    // Goes past the controller, so a record can hold values its setters would refuse, such as a
    // score tier of 0.
    void StoreRecord(const User& user) {
        store->Secure().SetString(UserController::kUserDataKey, platform::ToJson(user));
    }

    // The argument counts seconds on the device's clock, and the offset is taken off to get UTC.
    // Local midnight 1,798,416,000 becomes 1,798,405,200, which is 21:00 UTC on the day before.
    void SetLocalTime(int64_t localSeconds) { clock->SetUtcMilliseconds((localSeconds - kOffset) * 1000); }
    // Adding the offset before dividing makes the integer division count local days:
    // (1,798,389,829 + 10,800) / 86,400 is 20,814, so the result is 20,815 * 86,400 =
    // 1,798,416,000. It starts from kNow, so moving the clock does not change it.
    int64_t LocalMidnightAfterNow() const { return (((kNow + kOffset) / kDay) + 1) * kDay; }

    // Joins both outputs, so a search for text that must not be logged covers the support log and
    // the console together.
    std::string EverythingLogged() const {
        std::string all = supportLog->CachedText();
        for (const auto& m : console.messages)
            all += m.text + "\n";
        return all;
    }

    frameworktest::ConsoleCapture console;
    frameworktest::TempFolder folder;
    std::shared_ptr<engine::ManualTimeSource> clock;
    engine::Runtime runtime;
    TimeController* time = nullptr;
    SupportLogController* supportLog = nullptr;
    std::unique_ptr<platform::PreferenceStore> store;
};

// Written out instead of calling Start because the handlers have to be added before InitUser runs.
// With an empty store the controller creates the record and then fills what a new one leaves
// unset: the piggy bank pair goes from -1 and -1 to 0 and 3000, and the power-up lists get entries
// for Type1 and Type2.
TEST_F(UserControllerTest, FirstStartCreatesAndRepairsTheRecord) {
    auto& user = engine::GameObject::Create("UserController").AddComponent<UserController>();
    user.UsePreferenceStore(*store);
    user.SetApplicationVersion("1.4.0");
    std::vector<std::string> order;
    user.OnUserDataLoaded.Add([&] { order.push_back("loaded"); });
    user.InitUser([&] { order.push_back("initialised"); });

    EXPECT_EQ(order, (std::vector<std::string>{"loaded", "initialised"}));
    EXPECT_TRUE(user.IsFirstOpening());
    EXPECT_TRUE(user.IsUserDataLoaded());
    EXPECT_EQ(user.GetFirstApplicationVersion(), "1.4.0");
    // Timestamps are kept in UTC; taken from the device's local time they would be 10,800 higher.
    EXPECT_EQ(user.GetFirstOpenTimestamp(), kNow);
    EXPECT_EQ(user.GetRegisterTimestamp(), kNow);
    EXPECT_EQ(user.GetLastLoginTimestamp(), kNow);
    EXPECT_EQ(user.GetPiggyBankQuestData(), (PiggyBankQuestData{0, 3000}));
    EXPECT_EQ(user.GetPowerUps(),
              (std::vector<PowerUpData>{{PowerUpTypes::Type1, 3, 0}, {PowerUpTypes::Type2, 3, 0}}));
    EXPECT_EQ(user.GetPowerUpsChangeAmounts(),
              (std::vector<PowerUpData>{{PowerUpTypes::Type1, 0, 0}, {PowerUpTypes::Type2, 0, 0}}));
    EXPECT_EQ(user.GetPowerUpsUsageAmounts(),
              (std::vector<PowerUpUsageData>{{PowerUpTypes::Type1, 0}, {PowerUpTypes::Type2, 0}}));
    EXPECT_EQ(user.GetSessionCount(), 1);
    EXPECT_EQ(user.GetCurrentDailyChallengeData().Month, 12);
    EXPECT_EQ(user.GetCurrentDailyChallengeData().DayStatusArray.size(), 31u);

    // No setter ran in between, so the start itself must have saved the repaired values and the
    // session count.
    const auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->SessionCount, 1);
    EXPECT_EQ(stored->PiggyBankQuestData, (PiggyBankQuestData{0, 3000}));
    EXPECT_EQ(stored->PowerUps.size(), 2u);
}

// Comparing whole records shows that a later start leaves the other fields alone.
// LastLoginTimestamp is among them: it keeps the first start's kNow although the clock is an hour
// further.
TEST_F(UserControllerTest, SecondStartCountsTheSessionAndChangesNothingElse) {
    Start();
    // Puts the record on disk, because the store opened next is a new object that starts from the
    // folder's content.
    ASSERT_TRUE(store->Save());
    const User first = *Stored();
    OpenStore(); // the store as the next start finds it on disk
    clock->Advance(3600);

    auto& second = Start();
    EXPECT_FALSE(second.IsFirstOpening());
    EXPECT_EQ(second.GetSessionCount(), 2);
    User expected = first;
    expected.SessionCount = 2;
    EXPECT_EQ(*Stored(), expected);
}

// An existing record is repaired at the start too: tiers of 0, 0 and -4 all come back as 1.
// LastLoginTimestamp is not set on the record and comes back as the current time.
TEST_F(UserControllerTest, DefaultsCheckRepairsStoredValues) {
    struct Case {
        PiggyBankQuestData stored;
        PiggyBankQuestData expected;
    };
    // The piggy bank pair is judged as a whole. A second number of 0 discards the first as well,
    // so 120 and 0 become 0 and 3000, while 120 and 3000 stay. The last case is the pair a new
    // record starts with.
    for (const Case& c :
         {Case{{120, 0}, {0, 3000}}, Case{{120, 3000}, {120, 3000}}, Case{{-1, -1}, {0, 3000}}}) {
        User record("1.0.0", kNow - kDay, 2026y / std::chrono::December);
        record.HighestStarChestQuestTier = 0;
        record.HighestScoreRewardProgressTier = 0;
        record.HighestStageRewardProgressCheckpointTier = -4;
        record.RegisterTimestamp = kNow - kDay;
        record.PiggyBankQuestData = c.stored;
        // One entry is enough for the list to count as filled: the defaults replace an empty list
        // and do not complete a partial one with Type1 and Type2.
        record.PowerUps = {{PowerUpTypes::Type3, 7, 0}};
        StoreRecord(record);

        auto& user = Start();
        EXPECT_EQ(user.GetHighestStarChestQuestTier(), 1);
        EXPECT_EQ(user.GetHighestScoreRewardProgressTier(), 1);
        EXPECT_EQ(user.GetHighestStageRewardProgressCheckpointTier(), 1);
        EXPECT_EQ(user.GetRegisterTimestamp(), kNow - kDay); // only repaired when missing
        EXPECT_EQ(user.GetLastLoginTimestamp(), kNow);
        EXPECT_EQ(user.GetPiggyBankQuestData(), c.expected);
        EXPECT_EQ(user.GetPowerUps(),
                  (std::vector<PowerUpData>{{PowerUpTypes::Type3, 7, 0}})); // not empty: kept
        EXPECT_EQ(Stored()->PiggyBankQuestData, c.expected);
    }
}

// The cases run in order on one controller and build on each other: the payment total is set to
// 2.5, stays there after adding 0 and reaches 2.75 after adding 0.25. Moving or removing a case
// can therefore break later ones. A float holds these amounts exactly, so comparing with == works.
TEST_F(UserControllerTest, SettersGuardTheirValues) {
    auto& user = Start();
    using Owed = UserController::WeeklyMinigameLeaderboardRewardDTO;
    // Removal matches on rewardId, so gameId serves to tell apart two rewards that share an id.
    auto owed = [](std::string rewardId, std::string gameId) {
        Owed reward;
        reward.rewardId = std::move(rewardId);
        reward.gameId = std::move(gameId);
        return reward;
    };
    auto owedGames = [](const User& u) {
        std::vector<std::string> games;
        for (const Owed& reward : u.WeeklyMinigameLeaderboardRewards)
            games.push_back(reward.gameId);
        return games;
    };
    // The saved flag says whether the call should write the record. The holds check runs for the
    // saving cases, on the record read back from the store; without a save the store still has the
    // earlier record.
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<bool(const User&)> holds;
        bool saved;
    };
    // The guards differ between setters: the max reach tier accepts 0 but the score tier starts at
    // 1, and the payment total refuses negatives while the lifetime value and the gold count take
    // them. An id or product already in its list causes no save.
    const std::vector<Case> cases = {
        {"max reach tier -1", [&] { user.SetMaxReachTier(-1); },
         [](const User& u) { return u.MaxReachTier == 0; }, false},
        {"max reach tier 5", [&] { user.SetMaxReachTier(5); },
         [](const User& u) { return u.MaxReachTier == 5; }, true},
        {"max reach tier 0", [&] { user.SetMaxReachTier(0); },
         [](const User& u) { return u.MaxReachTier == 0; }, true},
        {"score tier 0", [&] { user.SetHighestScoreRewardProgressTier(0); },
         [](const User& u) { return u.HighestScoreRewardProgressTier == 1; }, false},
        {"score tier 2", [&] { user.SetHighestScoreRewardProgressTier(2); },
         [](const User& u) { return u.HighestScoreRewardProgressTier == 2; }, true},
        {"revive count -1", [&] { user.SetDailyReviveWithAdUsageCount(-1); },
         [](const User& u) { return u.DailyReviveWithAdUsageCount == 0; }, false},
        {"payment total", [&] { user.SetTotalPaymentInUsd(2.5f); },
         [](const User& u) { return u.TotalPaymentInUsd == 2.5f; }, true},
        {"payment +0", [&] { user.IncreaseTotalPaymentInUsd(0.0f); },
         [](const User& u) { return u.TotalPaymentInUsd == 2.5f; }, false},
        {"payment +0.25", [&] { user.IncreaseTotalPaymentInUsd(0.25f); },
         [](const User& u) { return u.TotalPaymentInUsd == 2.75f; }, true},
        {"negative payment total", [&] { user.SetTotalPaymentInUsd(-1.0f); },
         [](const User& u) { return u.TotalPaymentInUsd == 2.75f; }, false},
        {"lifetime -1", [&] { user.AddTotalLifeTimeValue(-1.0f); },
         [](const User& u) { return u.TotalLifeTimeValue == -1.0f; }, true},
        {"interstitial +90", [&] { user.IncreaseLastInterstitialWatchTimestamp(90); },
         [](const User& u) { return u.LastInterstitialWatchTimestamp == 90; }, true},
        {"gold collect -5", [&] { user.IncreaseMinigameTotalGoldCollectCount(-5); },
         [](const User& u) { return u.MinigameTotalGoldCollectCount == -5; }, true},
        {"tutorial step 0", [&] { user.AddTutorialStep(0); },
         [](const User& u) { return u.TutorialFirstStepShownCount == 0; }, false},
        {"tutorial step 2", [&] { user.AddTutorialStep(2); },
         [](const User& u) { return u.TutorialSecondStepShownCount == 1; }, true},
        {"claimed id", [&] { user.AddClaimWeeklyMinigameLeaderboardRewardId("r-1"); },
         [](const User& u) { return u.ClaimWeeklyMinigameLeaderboardRewardIdList.size() == 1; }, true},
        {"claimed id again", [&] { user.AddClaimWeeklyMinigameLeaderboardRewardId("r-1"); },
         [](const User& u) { return u.ClaimWeeklyMinigameLeaderboardRewardIdList.size() == 1; }, false},
        {"owed rewards",
         [&] {
             // Id a stands in first and third place. Removing it takes out the first match and
             // leaves games 2 and 3 in order. The ids A and c match nothing, so upper and lower
             // case count as different.
             user.SetWeeklyMinigameLeaderboardRewards({owed("a", "1"), owed("b", "2"), owed("a", "3")});
         },
         [&](const User& u) { return owedGames(u).size() == 3; }, true},
        {"remove the first owed a",
         [&] { user.RemoveRewardFromWeeklyMinigameLeaderboardRewards(owed("a", "")); },
         [&](const User& u) {
             return owedGames(u) == std::vector<std::string>{"2", "3"};
         },
         true},
        {"remove owed A", [&] { user.RemoveRewardFromWeeklyMinigameLeaderboardRewards(owed("A", "")); },
         [&](const User& u) { return owedGames(u).size() == 2; }, false},
        {"remove owed c", [&] { user.RemoveRewardFromWeeklyMinigameLeaderboardRewards(owed("c", "")); },
         [&](const User& u) { return owedGames(u).size() == 2; }, false},
        {"product", [&] { user.AddPurchasedProductType(ProductTypes::RemoveAds); },
         [](const User& u) { return u.PurchasedProductTypes.size() == 1; }, true},
        {"product again", [&] { user.AddPurchasedProductType(ProductTypes::RemoveAds); },
         [](const User& u) { return u.PurchasedProductTypes.size() == 1; }, false},
    };
    for (const Case& c : cases) {
        // A change made in place is stored only by the next save, which shows whether one happened.
        user.GetStarChestQuestData().CurrentStarCollectAmount += 1;
        // The raised amount is a marker the store cannot hold yet. If the store has 7 and the call
        // does not save, it still reads 7 against a marker of 8; after a save both are 8.
        // Following an unsaved case the next marker is 9.
        const int marker = user.GetStarChestQuestData().CurrentStarCollectAmount;
        c.change();
        const User stored = *Stored();
        EXPECT_EQ(stored.StarChestQuestData.CurrentStarCollectAmount == marker, c.saved) << c.name;
        if (c.saved) {
            EXPECT_TRUE(c.holds(stored)) << c.name;
        }
    }
    // The table counted step 2 once. Step 4 lies beyond the three steps the record has counters
    // for and gives -1 instead of a count.
    EXPECT_EQ(user.GetShownStep(2), 1);
    EXPECT_EQ(user.GetShownStep(4), -1);
    EXPECT_TRUE(user.IsGivenProductTypePurchased(ProductTypes::RemoveAds));
    EXPECT_FALSE(user.IsGivenProductTypePurchased(ProductTypes::StarterBundle));
}

// A lower score is ignored, yet the call still saves, so the pending 42 reaches the store while
// 700 stays. Returning early for lower scores would leave such in-place changes unsaved.
TEST_F(UserControllerTest, HighScoresNeverGoDownButAlwaysSave) {
    auto& user = Start();
    user.SetAllTimeMinigameLeaderboardHighScore(700);
    user.GetStarChestQuestData().CurrentStarCollectAmount = 42; // in place, not saved yet
    user.SetAllTimeMinigameLeaderboardHighScore(500);
    EXPECT_EQ(user.GetAllTimeMinigameLeaderboardHighScore(), 700);
    EXPECT_EQ(Stored()->MinigameHighScores.HighScore, 700);
    EXPECT_EQ(Stored()->StarChestQuestData.CurrentStarCollectAmount, 42);

    user.SetWeeklyMinigameLeaderboardHighScore(500);
    user.SetWeeklyMinigameLeaderboardHighScore(500);
    user.SetWeeklyMinigameLeaderboardHighScore(499);
    EXPECT_EQ(Stored()->WeeklyMinigameLeaderboardHighScores.HighScore, 500);

    user.AssignMiniGamesHighScoresToLocalUserData({300}); // the server's word is taken as it is
    EXPECT_EQ(Stored()->MinigameHighScores.HighScore, 300);
}

// The handlers for blocking and nickname read the store while they run, so their checks fail if
// the event comes before the save. Listeners can rely on finding the new value stored.
TEST_F(UserControllerTest, EventsAfterTheSave) {
    auto& user = Start();
    std::vector<bool> blocked;
    user.OnUserBlocked.Add([&](bool value) {
        blocked.push_back(value);
        EXPECT_EQ(Stored()->IsUserBlocked, value);
    });
    // The second call repeats the current value and raises nothing, so three calls give two
    // events.
    user.SetIsUserBlocked(true);
    user.SetIsUserBlocked(true);
    user.SetIsUserBlocked(false);
    EXPECT_EQ(blocked, (std::vector<bool>{true, false}));

    std::vector<std::string> texts;
    user.OnCountryCodeChanged.Add([&](const std::string& code) { texts.push_back("country:" + code); });
    user.OnNicknameChanged.Add([&](const std::string& name) {
        texts.push_back("nickname:" + name);
        EXPECT_EQ(Stored()->Nickname, name);
    });
    user.OnCurrentRegionUpdated.Add([&](const std::string& region) { texts.push_back("region:" + region); });
    user.OnEquippedPetChanged.Add([&] { texts.push_back("pet"); });
    user.SetCountryCode("");
    user.SetNickname("Bo");
    user.SetCurrentRegionId("eu");
    user.SetEquippedPetId("cat");
    user.SetNicknameWithCustomRandom(12345); // a generated default raises nothing
    EXPECT_EQ(texts, (std::vector<std::string>{"country:", "nickname:Bo", "region:eu", "pet"}));
    // The generated name is Pet plus five more characters. It does not count as a changed
    // nickname, even though SetNickname ran earlier.
    EXPECT_TRUE(user.GetNickname().starts_with("Pet"));
    EXPECT_EQ(user.GetNickname().size(), 8u);
    EXPECT_FALSE(user.IsNicknameChanged());
}

// The day that counts is the device's. The two times are 20:59 and 21:01 on the same UTC date, so
// a reset by UTC day would leave the count at 2.
TEST_F(UserControllerTest, DailyPlayCountStartsAtZeroAfterLocalMidnight) {
    const int64_t midnight = LocalMidnightAfterNow();
    SetLocalTime(midnight - 60); // 23:59 on the device
    auto& user = Start();
    user.IncreaseDailyMinigameTotalPlayCount();
    user.IncreaseDailyMinigameTotalPlayCount();
    EXPECT_EQ(user.GetDailyMinigameTotalPlayCount(), 2);

    SetLocalTime(midnight + 60); // 00:01 the next day
    // The getter itself performs the reset and saves it. The stored day is the local day number
    // 20,815, and the increase that follows gives 1 because the same day is not reset twice.
    EXPECT_EQ(user.GetDailyMinigameTotalPlayCount(), 0);
    EXPECT_EQ(Stored()->DailyMinigameTotalPlayCount, 0);
    EXPECT_EQ(Stored()->LastDailyMinigameTotalPlayCountResetDay, midnight / kDay);
    user.IncreaseDailyMinigameTotalPlayCount();
    EXPECT_EQ(user.GetDailyMinigameTotalPlayCount(), 1);
}

// The end is exactly kNow, so a reset is due from that second on and not one second later. Its
// timestamp is remembered: when the same week is set again, the end is not after the recorded
// reset, and the new best of 50 stays. Without that memory the score would be cleared again at the
// next check.
TEST_F(UserControllerTest, WeeklyBestResetsOnceWhenTheTournamentEnds) {
    User record("1.0.0", kNow - kDay, 2026y / std::chrono::December);
    record.WeeklyMinigameLeaderboardData = {"week-51", kNow};
    record.WeeklyMinigameLeaderboardHighScores.HighScore = 900;
    StoreRecord(record);
    // The device is ahead of UTC, so local time is past the end as well: both records reset.
    auto& user = Start();
    EXPECT_EQ(user.GetWeeklyMinigameLeaderboardHighScore(), 0);
    EXPECT_EQ(user.GetLastWeeklyMinigameLeaderboardHighScoresResetTimestamp(), kNow);
    EXPECT_EQ(user.GetWeeklyMinigameLeaderboardData().endTimestamp, 0);

    user.SetWeeklyMinigameLeaderboardData({"week-51", kNow}); // the same week again
    user.SetWeeklyMinigameLeaderboardHighScore(50);
    EXPECT_EQ(user.GetWeeklyMinigameLeaderboardHighScoreWithResetIfNecessary(), 50);
}

// The week data compares its end with local time, the best score with UTC. Local time is kNow +
// 10,800, already 7,200 past the end, so the week is cleared, while UTC has 3,600 to go and 900
// stays. The power-up limit ends at kNow + 14,400, still an hour ahead locally.
TEST_F(UserControllerTest, TournamentWeekResetsOnLocalTimeBeforeTheBestScore) {
    // Server UTC is an hour before the end, the device's local time two hours past it.
    User record("1.0.0", kNow - kDay, 2026y / std::chrono::December);
    record.WeeklyMinigameLeaderboardData = {"week-51", kNow + 3600};
    record.WeeklyMinigameLeaderboardHighScores.HighScore = 900;
    record.DailyGiftData = {1, 2, 3, kNow + 3600};
    record.PowerUpLimitData = {2, 1, kNow + 4 * 3600};
    StoreRecord(record);
    auto& user = Start();
    EXPECT_EQ(user.GetWeeklyMinigameLeaderboardData().endTimestamp, 0);
    // The recorded reset is the week's own end and not the moment at which the controller noticed
    // it.
    EXPECT_EQ(user.GetLastWeeklyMinigameLeaderboardDataResetTimestamp(), kNow + 3600);
    EXPECT_EQ(user.GetWeeklyMinigameLeaderboardHighScore(), 900);
    EXPECT_EQ(user.GetDailyGiftData(), (UserController::DailyGiftDataDTO{})); // reset on local time too
    EXPECT_EQ(user.GetPowerUpLimitData().type1ClaimCount, 2);                 // its reset is still ahead

    clock->Advance(2 * 3600); // past the end in UTC as well: the end is 0 now, so nothing more resets
    EXPECT_EQ(user.GetWeeklyMinigameLeaderboardHighScoreWithResetIfNecessary(), 900);
}

// Edited or damaged records may hold any value a field's type can: counters stop at their largest
// value and the period resets compare without a subtraction that could overflow.
TEST_F(UserControllerTest, ExtremeStoredValuesNeitherOverflowNorReset) {
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // The smallest end is long past but cannot be later than a recorded reset, and the largest has
    // not been reached by the clock, so neither is due. Subtracting the smallest value from kNow
    // would exceed int64_t, which is undefined for signed numbers.
    for (int64_t end : {kMin, kMax}) {
        User record("1.0.0", kNow - kDay, 2026y / std::chrono::December);
        record.SessionCount = std::numeric_limits<int>::max();
        record.MinigameTotalPlayCount = std::numeric_limits<int>::max();
        record.WeeklyMinigameLeaderboardData = {"week-51", end};
        record.WeeklyMinigameLeaderboardHighScores.HighScore = 900;
        record.DailyGiftData = {1, 2, 3, end};
        record.PowerUpLimitData = {2, 1, end};
        StoreRecord(record);

        auto& user = Start();
        // The start counts a session here as well, but at the largest int the count stays where it
        // is.
        EXPECT_EQ(user.GetSessionCount(), std::numeric_limits<int>::max()) << end;
        user.IncreaseMinigameTotalPlayCount();
        EXPECT_EQ(user.GetMinigameTotalPlayCount(), std::numeric_limits<int>::max()) << end;
        // The end is never after a reset that already happened, so nothing resets.
        EXPECT_EQ(user.GetWeeklyMinigameLeaderboardHighScoreWithResetIfNecessary(), 900) << end;
        EXPECT_EQ(user.GetWeeklyMinigameLeaderboardData().endTimestamp, end);
        EXPECT_EQ(user.GetDailyGiftData().oneTimeFreeUsageCount, 1) << end;
        EXPECT_EQ(user.GetPowerUpLimitData().type1ClaimCount, 2) << end;
    }
}

// An unreadable record is treated like a missing one: a fresh record takes its place, while the
// old text stays unchanged under a key made of the prefix and the current UTC seconds. The log
// names that key so the text can be found again.
TEST_F(UserControllerTest, UnreadableRecordIsKeptAsideAndTheGameStarts) {
    // Key3 stands before the break, so a log line quoting the text up to the error would reveal
    // it.
    const std::string broken = R"({"Key1":"k1","Key3":"secret-sign-in-key","GoldAmount":12 [)";
    store->Secure().SetString(UserController::kUserDataKey, broken);

    auto& user = Start();
    EXPECT_TRUE(user.IsUserDataLoaded());
    EXPECT_TRUE(user.IsFirstOpening());
    EXPECT_EQ(user.GetSessionCount(), 1);
    ASSERT_TRUE(Stored());

    const std::string asideKey = UserController::kCorruptUserDataKeyPrefix + std::to_string(kNow);
    ASSERT_TRUE(store->Secure().HasKey(asideKey));
    EXPECT_EQ(store->Secure().GetString(asideKey), broken);
    EXPECT_NE(EverythingLogged().find(asideKey), std::string::npos);
    EXPECT_EQ(EverythingLogged().find("secret-sign-in-key"), std::string::npos);
}

// The application hands every controller its one store; starting without one is a wiring error that
// shows at once instead of a second store opened behind the first one's back.
TEST_F(UserControllerTest, WithoutAStoreTheStartIsAWiringError) {
    // Made without Start, which would hand over a store.
    auto& user = engine::GameObject::Create("UserController").AddComponent<UserController>();
    EXPECT_THROW(user.InitUser({}), std::logic_error);
}

// Before InitUser, getters answer with defaults such as gold 0 and tier 1, and setters leave the
// store alone. A save at this point would replace the player's 4321 gold with a blank record,
// which is why the raw text is compared.
TEST_F(UserControllerTest, AccessorsBeforeInitUserLeaveTheStoredRecordAlone) {
    User saved("1.0.0", kNow - kDay, 2026y / std::chrono::December);
    saved.GoldAmount = 4321;
    saved.Key3 = "secret-sign-in-key";
    StoreRecord(saved);
    const std::string before = StoredText();

    auto& user = engine::GameObject::Create("UserController").AddComponent<UserController>();
    user.UsePreferenceStore(*store);
    EXPECT_EQ(user.GetGold(), 0);
    EXPECT_EQ(user.GetHighestStarChestQuestTier(), 1);
    // This getter can reset and save on a new day, so it needs the same check as the setters.
    EXPECT_EQ(user.GetDailyMinigameTotalPlayCount(), 0);
    user.SetMaxReachTier(9);
    user.SetIsUserBlocked(true);
    user.LogUserDataSimplify();
    EXPECT_EQ(StoredText(), before);

    user.InitUser({});
    EXPECT_EQ(user.GetGold(), 4321);
    // The result is 0 and not 9: the early setter call was dropped, not held back until the record
    // was loaded.
    EXPECT_EQ(user.GetMaxReachTier(), 0);
    user.LogUserDataSimplify();
    EXPECT_NE(supportLog->CachedText().find("Gold: 4321 /// RegisterTimestamp: "), std::string::npos);
    EXPECT_EQ(EverythingLogged().find("secret-sign-in-key"), std::string::npos);
}

} // namespace
