/*
 * Puts the weekly and daily challenge behind free functions that hold no state of their own. Apart
 * from the daily target, which follows from the start time alone, they look their controllers up
 * in the registry at each call and fall back to a neutral answer (false, 0, 1, no sprite, nothing
 * done) when one is absent. A finished game passes through HandOverGame, a won daily game through
 * HandBackDailyWin; both leave values in the session controller for later scenes to read.
 */
#include "live/ChallengeGameplay.h"

#include <utility>

#include "framework/registry/ControllerManager.h"
#include "framework/session/SessionDataController.h"
#include "framework/time/TimeController.h"
#include "live/DailyChallengeController.h"
#include "live/DailyChallengeRules.h"
#include "live/WeeklyChallengeController.h"
#include "services/AnalyticsController.h"

namespace Assets::Scripts::ChallengeGameplay {

namespace {

ControllerManager* Registry() {
    return ControllerManager::Instance();
}

WeeklyChallengeController* Weekly() {
    ControllerManager* registry = Registry();
    return registry != nullptr ? registry->WeeklyChallengeController.Get() : nullptr;
}

// Integer division rounds toward zero, which would put the seconds just before and just after time
// zero in the same day. A negative time with a remainder therefore goes one day lower: -1 has
// quotient 0 and remainder -1 and gives day -1, while exactly minus one day has no remainder and
// stays -1.
int64_t FloorDay(int64_t seconds) {
    const int64_t q = seconds / TimeController::DayTick;
    return (seconds % TimeController::DayTick != 0 && seconds < 0) ? q - 1 : q;
}

} // namespace

bool IsWeeklyChallengeOnline() {
    const WeeklyChallengeController* weekly = Weekly();
    return weekly != nullptr && weekly->IsWeeklyChallengeOnline();
}

bool IsWeeklyChallengeCollectObjectiveAvailable() {
    const WeeklyChallengeController* weekly = Weekly();
    return weekly != nullptr && weekly->IsWeeklyChallengeCollectObjectiveAvailable();
}

bool IsWeeklyObjectiveSpawnAvailable() {
    return IsWeeklyChallengeOnline() && IsWeeklyChallengeCollectObjectiveAvailable();
}

int GetWeeklyChallengeType() {
    const WeeklyChallengeController* weekly = Weekly();
    return weekly != nullptr ? static_cast<int>(weekly->GetWeeklyChallengeType()) : 0;
}

std::optional<engine::Sprite> GetCurrentWeeklyChallengeObjectiveIconWithShadowSprite() {
    const WeeklyChallengeController* weekly = Weekly();
    return weekly != nullptr ? weekly->GetCurrentWeeklyChallengeObjectiveIconWithShadowSprite()
                             : std::nullopt;
}

bool IsWeeklyChallengeAfterUnlockLevel() {
    ControllerManager* registry = Registry();
    const SessionDataController* session =
        registry != nullptr ? registry->SessionDataController.Get() : nullptr;
    return session != nullptr && session->IsWeeklyChallengeAfterUnlockLevel();
}

void SetIsWeeklyChallengeAfterUnlockLevel(bool value) {
    ControllerManager* registry = Registry();
    if (SessionDataController* session =
            registry != nullptr ? registry->SessionDataController.Get() : nullptr)
        session->SetIsWeeklyChallengeAfterUnlockLevel(value);
}

int ObjectiveBlockValue() {
    const WeeklyChallengeController* weekly = Weekly();
    return weekly != nullptr && weekly->IsWeeklyChallengeObjectiveX2Available() ? 2 : 1;
}

void CheckWeek() {
    if (WeeklyChallengeController* weekly = Weekly()) {
        // The answer is not used here; the call comes first so that an ended week is noticed
        // before the reset is considered.
        weekly->IsWeeklyChallengeFinished();
        weekly->ResetWeeklyChallengeDataIfNecessary();
    }
}

// With an unlock score of 500, a best that rose from 450 to 520 passes once the challenge reports
// itself unlocked; a best already at 500 fails the strict comparison. The flag is only raised
// here, never cleared.
void NoteUnlockingGame(int bestBefore) {
    const WeeklyChallengeController* weekly = Weekly();
    ControllerManager* registry = Registry();
    SessionDataController* session = registry != nullptr ? registry->SessionDataController.Get() : nullptr;
    if (weekly != nullptr && session != nullptr && bestBefore < weekly->GetWeeklyChallengeUnlockScore() &&
        weekly->IsWeeklyChallengeUnlocked())
        session->SetIsWeeklyChallengeAfterUnlockLevel(true);
}

void HandOverGame(int collectedObjectives, int bestBefore) {
    WeeklyChallengeController* weekly = Weekly();
    if (weekly == nullptr)
        return;
    // The week is brought up to date first, so the questions and the increase below concern the
    // current week.
    CheckWeek();
    SessionDataController* session =
        Registry() != nullptr ? Registry()->SessionDataController.Get() : nullptr;
    if (weekly->IsWeeklyChallengeCollectObjectiveAvailable()) {
        if (session != nullptr) {
            // Read before the increase, or this game's objectives would be counted in it. With 12
            // collected earlier and 5 now, the session gets 12 and 5, and then the controller is
            // given the 5.
            session->SetLastWeeklyChallengeCurrentObjectiveCollectAmount(
                weekly->GetWeeklyChallengeCurrentObjectiveCollectAmount());
            session->SetLastWeeklyChallengeGameplayObjectiveCollectAmount(collectedObjectives);
        }
        weekly->IncreaseWeeklyChallengeObjectivesCollectAmount(collectedObjectives);
    }
    // Runs even when no objective was left to collect, because the unlock depends on the score
    // alone.
    NoteUnlockingGame(bestBefore);
}

// The target is tied to the day of the start, so a game begun at 23:50 and ended at 00:10 keeps
// its first target.
int DailyTargetScore(int64_t levelStartLocalSeconds) {
    return DailyChallengeRules::TargetScoreOfDay(FloorDay(levelStartLocalSeconds));
}

// Days are compared for inequality, so a clock set back to the day before also counts as outdated.
// Without a time controller the game stays valid.
bool IsDailyGameOutdated(int64_t levelStartLocalSeconds) {
    ControllerManager* registry = Registry();
    const TimeController* time = registry != nullptr ? registry->TimeController.Get() : nullptr;
    return time != nullptr &&
           FloorDay(time->GetClientTimestampInSeconds()) != FloorDay(levelStartLocalSeconds);
}

bool HandBackDailyWin() {
    ControllerManager* registry = Registry();
    DailyChallengeController* daily =
        registry != nullptr ? registry->DailyChallengeController.Get() : nullptr;
    // A day that CompleteToday refuses ends here, so the session flag and the win events happen
    // once for a day that really changed.
    if (daily == nullptr || !daily->CompleteToday())
        return false;
    if (SessionDataController* session = registry->SessionDataController.Get())
        session->SetIsDailyChallengeCompleted(true);
    // The month's 1st, 3rd, 10th and 24th win each have their event.
    using Sender = void (AnalyticsController::*)();
    static constexpr std::pair<int, Sender> kWinEvents[] = {
        {1, &AnalyticsController::SendDailyChallengeWin1Event},
        {3, &AnalyticsController::SendDailyChallengeWin3Event},
        {10, &AnalyticsController::SendDailyChallengeWin10Event},
        {24, &AnalyticsController::SendDailyChallengeWin24Event}};
    if (AnalyticsController* analytics = registry->AnalyticsController.Get()) {
        // Read after the day was completed, so this win is included. The match is exact: 3 sends
        // one event, 4 sends none.
        const int wins = daily->GetDailyChallengeWinCount();
        for (const auto& [count, send] : kWinEvents)
            if (wins == count)
                (analytics->*send)();
    }
    return true;
}

} // namespace Assets::Scripts::ChallengeGameplay
