#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "framework/models/DailyChallengeDayStatusTypes.h"
#include "framework/models/RewardModels.h"
#include "framework/ui/views/Popup.h"
#include "live/DailyChallengeRules.h"
#include "menu/BaseMenuPage.h"
#include "player/model/DailyChallengeData.h"

namespace Assets::Scripts {

class BaseGoldBarUI;
class DailyChallengeController;
class PowerUpController;
class SceneLoadingController;
class SessionDataController;
class UserController;

// --- Rules of the page's drawing ---------------------------------------------------------------

// What the page offers, in the order it is decided: locked below the unlock score, "coming soon" while
// the feature is off, the chest while one is due, "solved" once today is no longer open, else Play.
enum class DailyChallengePageState { Locked, ComingSoon, Claim, Solved, Play };
DailyChallengePageState DailyChallengePageStateOf(const DailyChallengeController& daily);

// How one calendar cell is drawn.
struct DailyChallengeDayLook {
    bool tick = false;
    bool number = false;
    engine::Color numberColour{};
    engine::Color background{};
    bool operator==(const DailyChallengeDayLook&) const = default;
};
// `day` 0 is a cell outside the month; `today` is today's day of month; while the feature is not open,
// completed days show no tick.
DailyChallengeDayLook DailyChallengeDayLookOf(int day, DailyChallengeDayStatusTypes status, int today,
                                              bool featureOpen);

inline constexpr engine::Color kDailyPlayableNumber{1.0f, 1.0f, 1.0f, 1.0f};
// Dimmed, yet readable on its cell (4.5:1).
inline constexpr engine::Color kDailyFailedNumber{150 / 255.0f, 150 / 255.0f, 150 / 255.0f, 1.0f};
inline constexpr engine::Color kDailyAvailableBackground{47 / 255.0f, 47 / 255.0f, 47 / 255.0f, 1.0f};
// Deep enough for the white number on it.
inline constexpr engine::Color kDailyCurrentDayBackground{46 / 255.0f, 125 / 255.0f, 50 / 255.0f, 1.0f};
inline constexpr engine::Color kDailyUnavailableBackground{35 / 255.0f, 35 / 255.0f, 35 / 255.0f, 1.0f};

// The calendar's title: "DECEMBER 2026".
std::string DailyChallengeDateText(const DailyChallengeData& record);

// --- The calendar --------------------------------------------------------------------------------

class MenuDailyChallengeCalendarUI : public engine::Component {
public:
    struct DayCell {
        engine::Handle<engine::Image> background;
        engine::Handle<engine::Label> number;
        engine::Handle<engine::Image> tick;
        int day = 0;
        DailyChallengeDayStatusTypes status = DailyChallengeDayStatusTypes::Available;
    };

    engine::Handle<engine::Label> _dateText;
    engine::Handle<engine::Button> _leftArrowButton;
    engine::Handle<engine::Button> _rightArrowButton;
    std::array<DayCell, DailyChallengeRules::kCalendarCellCount> _dayBlockItems;

    void InitializeUI(DailyChallengeController* daily, UserController* user);
    void UpdateUI();
    void OnLeftArrowButtonClicked();
    void OnRightArrowButtonClicked();
    const DailyChallengeData* SelectedRecord() const { return _selectedDailyChallengeData; }

private:
    void UpdateArrows();

    engine::Handle<DailyChallengeController> _daily;
    engine::Handle<UserController> _userController;
    const DailyChallengeData* _selectedDailyChallengeData = nullptr;
};

// --- The month's win bar ----------------------------------------------------------------------------

class MenuDailyChallengeRewardProgressBarUI : public engine::Component {
public:
    engine::Handle<engine::Image> _fillImage;
    std::array<engine::Handle<engine::Label>, 4> _goalLabels;
    std::array<engine::Handle<engine::Label>, 4> _goalNumbers;

    // Draws the goals and the fill; after a won daily game the fill grows from the last win's.
    void InitializeUI(const DailyChallengeController& daily, SessionDataController* session);

private:
    engine::Tween _fillTween;
};

// --- The page -------------------------------------------------------------------------------------

// The daily-challenge page of the menu: the month's calendar, the win bar and one action (Play,
// Claim or solved), under a lock while the feature is not open. After a chest is opened, its gold
// flies into the gold bar and its power-ups to the home button.
class DailyChallengeMenuPage : public BaseMenuPage {
public:
    DailyChallengeMenuPage() { MenuPage = MenuPages::DailyChallengeMenu; }

    engine::Handle<engine::GameObject> _lockLayer;
    engine::Handle<engine::Label> _warningText;
    engine::Handle<engine::Button> _playButton;
    engine::Handle<engine::Button> _claimButton;
    engine::Handle<engine::GameObject> _puzzleSolvedButton;
    engine::Handle<MenuDailyChallengeCalendarUI> _menuDailyChallengeCalendarUI;
    engine::Handle<MenuDailyChallengeRewardProgressBarUI> _menuDailyChallengeRewardProgressBarUI;
    engine::Handle<engine::GameObject> _powerUpCollectParent;
    engine::Handle<engine::RectTransform> _bottomBarHomeButtonRectTransform;

    // The menu's gold bar (the chest's gold flies into it) and its home button (power-ups fly there).
    void SetGoldBarUI(BaseGoldBarUI* goldBar);
    void SetHomeButton(engine::RectTransform* home) {
        _bottomBarHomeButtonRectTransform = engine::Handle<engine::RectTransform>(home);
    }

    void PreparePage() override;
    void RepreparePage() override { ArrangeAppropriateUI(); }
    void ShowPage() override;
    void HidePage() override {}
    bool IsScrollRestricted() override { return !IsInteractable(); }

    void OnPlayButtonClicked();
    void OnClaimButtonClicked();

    DailyChallengePageState State() const { return _state; }
    int FlyingPowerUpCount() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ArrangeAppropriateUI();
    void OnRewardChestOpen(const VornGames::Common::Scripts::DailyChallengeReward& reward);
    void OnRewardPageClose();
    void CollectPowerUps();
    engine::Routine CollectPowerUpRoutine(int index, VornGames::Common::Scripts::PowerUpReward reward,
                                          double delay);

    // A page outside the menu's pager (a test's) acts on every press.
    bool IsPressAllowed() const { return !_menuUI || IsButtonClickable(); }

    engine::Handle<DailyChallengeController> _daily;
    engine::Handle<PowerUpController> _powerUps;
    engine::Handle<BaseGoldBarUI> _goldBarUI;
    std::optional<VornGames::Common::Scripts::DailyChallengeReward> _claimedDailyChallengeReward;
    std::array<engine::RoutineHandle, 2> _powerUpFlights;
    std::vector<engine::Handle<engine::GameObject>> _flyingPowerUps;
    engine::Subscription _chestOpen;
    engine::Subscription _pageClose;
    DailyChallengePageState _state = DailyChallengePageState::Locked;
    bool _isLeaving = false;
};

// The page, filling `parent`.
DailyChallengeMenuPage& BuildDailyChallengeMenuPage(engine::GameObject& parent);

// --- The chest page -------------------------------------------------------------------------------

// Shows a milestone chest's gold and power-ups; Next (pressed once) opens it and closes the page. The
// back key leaves it open, so a chest shown is always claimed.
class DailyChallengeRewardPage : public Page {
public:
    engine::Handle<engine::Button> _nextButton;
    engine::Handle<engine::GameObject> _goldRewardParent;
    engine::Handle<engine::GameObject> _firstPowerUpRewardParent;
    engine::Handle<engine::GameObject> _secondPowerUpRewardParent;
    engine::Handle<engine::Label> _goldRewardAmountText;
    engine::Handle<engine::Label> _firstPowerUpRewardAmountText;
    engine::Handle<engine::Label> _secondPowerUpRewardAmountText;
    engine::Handle<engine::Image> _firstPowerUpRewardImage;
    engine::Handle<engine::Image> _secondPowerUpRewardImage;

    // Gold counts when above 0, each power-up when its amount is.
    static int GetRewardCount(const VornGames::Common::Scripts::DailyChallengeReward& reward);

    void ArrangePage(const std::shared_ptr<PageArgs>& pageArgs) override;
    void OnNextButtonClicked();
    void SetNextButtonInteractableStatus(bool status);

protected:
    void Awake() override;

private:
    void ArrangeAppropriateUI();

    engine::Handle<PowerUpController> _powerUpController;
    VornGames::Common::Scripts::DailyChallengeReward _dailyChallengeReward;
    std::function<void(VornGames::Common::Scripts::DailyChallengeReward)> _onRewardChestOpen;
    Action _onClose;
    bool _isOpened = false;
};

engine::Template DailyChallengeRewardPageTemplate();

} // namespace Assets::Scripts
