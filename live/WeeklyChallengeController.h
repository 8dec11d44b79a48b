#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/render/Sprite.h"
#include "framework/models/WeeklyChallengeTypes.h"
#include "player/model/WeeklyChallengeData.h"
#include "plugins/VornLog/VornLogController.h"

namespace engine {
class Label;
class Time;
} // namespace engine

namespace Assets::Scripts {

class UserController;
class TimeController;
class PageController;
class PopupController;
class PowerUpController;
class CurrencyDataController;
class LifeController;
class NetworkController;

// The themed weekly collect challenge. Each week ends on Friday 11:00 UTC by server time and has one
// theme; objective blocks of that theme collected on the board fill a ladder of 30 objectives in
// order, and each filled objective is claimed, one at a time, on the weekly reward page. The week is
// computed on the device and kept in the player record; nothing is asked of the game server.
//
// A week is replaced only once a game-server answer has set the server time in this run, so a device
// clock that is off cannot end the week that is being played.
class WeeklyChallengeController : public engine::Component {
public:
    using WeeklyChallengeReward = ::Assets::VornGames::Common::Scripts::WeeklyChallengeReward;
    using Action = std::function<void()>;

    static constexpr int kWeeklyChallengeUnlockScore = 1000;

    engine::Event<> OnWeeklyChallengeRewardPageOpen;
    engine::Event<> OnWeeklyChallengeRewardPageClose;
    engine::Event<const WeeklyChallengeObjective&> OnWeeklyChallengeRewardClaim;
    engine::Event<> OnWeeklyChallengeFinish;
    engine::Event<bool> OnWeeklyChallengeOnlineStatusUpdated;

    WeeklyChallengeController();

    // --- The week --------------------------------------------------------------------------------
    int64_t GetWeeklyChallengeFinishTimestamp() const;
    // Server seconds left until the week's end, never below 0.
    int64_t GetRemainingTimestampToWeeklyChallengeFinish() const;
    // The week has time left and ends within seven days.
    bool IsWeeklyChallengeAvailable() const;
    bool IsRemainingTimestampToWeeklyChallengeFinishMoreThanOneWeek() const;
    // Not available. The first call that finds the week over starts the next one (when allowed) and
    // raises OnWeeklyChallengeFinish; later calls answer true quietly until a week runs again.
    bool IsWeeklyChallengeFinished();
    // Starts a new week when the stored one is not running and the server time is known.
    void ResetWeeklyChallengeDataIfNecessary();
    // Starts a new week: theme by the device clock, end by server time, the theme's ladder.
    void ResetWeeklyChallengeData();
    WeeklyChallengeTypes GetWeeklyChallengeType() const;
    // The theme's ladder (themes 1 to 10), none for any other value.
    const std::vector<WeeklyChallengeObjective>*
    GetWeeklyChallengeTypeObjectives(WeeklyChallengeTypes type) const;

    // --- Unlock and status -----------------------------------------------------------------------
    int GetWeeklyChallengeUnlockScore() const { return _weeklyChallengeUnlockScore; }
    bool IsWeeklyChallengeUnlockScorePassed() const;
    bool IsWeeklyChallengeUnlocked() const { return IsWeeklyChallengeUnlockScorePassed(); }
    bool IsWeeklyChallengeCollectObjectiveAvailable() const;
    // A network connection and a server time learned in this run.
    bool IsWeeklyChallengeOnline() const;
    bool ShouldShowWeeklyChallengeBarUI() const { return !AreWeeklyChallengeObjectivesCompleted(); }

    // --- Objectives (the stored records; none is nullptr) ----------------------------------------
    const std::vector<WeeklyChallengeObjective>* GetWeeklyChallengeObjectives() const;
    const WeeklyChallengeObjective* GetWeeklyChallengeObjective(int index) const;
    // The first objective not yet claimed.
    const WeeklyChallengeObjective* GetWeeklyChallengeCurrentObjective() const;
    int GetWeeklyChallengeCurrentObjectiveIndex() const;
    int GetWeeklyChallengeCurrentObjectiveCollectAmount() const;
    int GetWeeklyChallengeCurrentObjectiveRequiredCollectAmount() const;
    const WeeklyChallengeReward* GetWeeklyChallengeCurrentObjectiveReward() const;
    const WeeklyChallengeObjective* GetWeeklyChallengeNextObjective() const;
    int GetWeeklyChallengeNextObjectiveRequiredCollectAmount() const;
    const WeeklyChallengeReward* GetWeeklyChallengeNextObjectiveReward() const;
    bool IsWeeklyChallengeCurrentObjectiveCollected() const;
    bool IsWeeklyChallengeCurrentObjectiveClaimable() const;
    bool IsWeeklyChallengeCurrentObjectiveClaimed() const;
    // Every objective collected and claimed (true for an empty list, false with none).
    bool AreWeeklyChallengeObjectivesCompleted() const;
    int GetWeeklyChallengeTotalObjectiveCollectAmount() const;

    // --- Changes (each saves the record) ---------------------------------------------------------
    // Tops the objectives up in order; 0 or less changes nothing.
    void IncreaseWeeklyChallengeObjectivesCollectAmount(int increaseAmount);
    // Grants the reward of the current objective and marks it claimed, when `objective` is that
    // objective and it is collected and not yet claimed; anything else grants nothing.
    bool ClaimWeeklyChallengeReward(const WeeklyChallengeObjective& objective);
    void EarnWeeklyChallengeObjectiveX2(int minutes);
    int64_t GetWeeklyChallengeObjectiveX2FinishTimestamp() const;
    void SetWeeklyChallengeObjectiveX2FinishTimestamp(int64_t timestamp);
    bool IsWeeklyChallengeObjectiveX2Available() const;
    void SetAllObjectivesRequiredCollectAmount(int requiredCollectAmount);

    // --- Screens -----------------------------------------------------------------------------------
    // Once for good, while a week runs, the challenge is unlocked and its ladder is not done.
    bool ShouldShowWeeklyChallengeInfoPopupAutomatic() const;
    void ShowWeeklyChallengeInfoPopupAutomatic(Action onClose);
    bool ShouldShowWeeklyChallengeRewardPage() const { return IsWeeklyChallengeCurrentObjectiveCollected(); }
    // Queues the reward page for the current objective (and the next one, shown after the claim).
    void ShowWeeklyChallengeRewardPage(Action onClose);

    // --- Theme art (none for a value outside 1 to 10) -------------------------------------------
    std::optional<engine::Sprite> GetWeeklyChallengeConceptSprite(WeeklyChallengeTypes type) const;
    std::optional<engine::Sprite>
    GetWeeklyChallengeObjectiveIconWithShadowSprite(WeeklyChallengeTypes type) const;
    std::optional<engine::Sprite>
    GetWeeklyChallengeObjectiveIconWithOutlineSprite(WeeklyChallengeTypes type) const;
    std::optional<engine::Sprite> GetCurrentWeeklyChallengeConceptSprite() const;
    std::optional<engine::Sprite> GetCurrentWeeklyChallengeObjectiveIconWithShadowSprite() const;
    std::optional<engine::Sprite> GetCurrentWeeklyChallengeObjectiveIconWithOutlineSprite() const;

    // The controllers it works with; taken from the registry when it starts.
    void TakeControllers();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    struct ThemeArt {
        engine::Sprite conceptArt;
        engine::Sprite iconWithShadow;
        engine::Sprite iconWithOutline;
    };

    int64_t ServerNow() const;
    WeeklyChallengeData* Data() const;
    WeeklyChallengeObjective* CurrentObjective() const;
    void Save() const;
    void GrantReward(const WeeklyChallengeReward& reward);
    // Pays a collected, unclaimed objective of a week that has since been replaced, unless `paid`.
    bool ClaimObjectiveOfEndedWeek(const WeeklyChallengeObjective& objective, bool& paid);
    void RaiseOnlineStatus();
    const ThemeArt* ArtOf(WeeklyChallengeTypes type) const;

    engine::Handle<UserController> _userController;
    engine::Handle<TimeController> _timeController;
    engine::Handle<PageController> _pageController;
    engine::Handle<PopupController> _popupController;
    engine::Handle<PowerUpController> _powerUpController;
    engine::Handle<CurrencyDataController> _currencyDataController;
    engine::Handle<LifeController> _lifeController;
    engine::Handle<NetworkController> _networkController;
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "WeeklyChallengeController"};

    std::array<ThemeArt, 10> _themeArt;
    bool _isWeeklyChallengeFinishActionInvoked = false;
    int _weeklyChallengeUnlockScore = kWeeklyChallengeUnlockScore;
    engine::Subscription _networkStatusChanged;
    engine::Subscription _serverDeltaSet;
};

// The week's countdown on `label`, for a view to run as its own routine: written now, on the next whole
// second of real time and then once a second. Each tick also lets the controller find the week over;
// it announces the end once, through OnWeeklyChallengeFinish, and until a new week can start the
// countdown rests at zero.
engine::Routine RunWeeklyChallengeCountdown(engine::Time& time,
                                            engine::Handle<WeeklyChallengeController> weekly,
                                            engine::Handle<engine::Label> label);

} // namespace Assets::Scripts
