#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiParticleSystem.h"
#include "framework/ui/views/Popup.h"
#include "menu/LeaderboardRows.h"
#include "player/model/dto/LeaderboardDTOs.h"

namespace Assets::Scripts {

class AnalyticsController;
class LeaderboardController;
class SceneLoadingController;
class TimeController;
class UserController;
class WeeklyMinigameLeaderboardController;

// One tab of the result popup: its button and look, its first places, its list with the player's own
// row, and the small trophy that lands on the player's row after a new best score.
struct MinigameResultTab {
    engine::Handle<engine::Button> _tabButton;
    engine::Handle<engine::Image> _tabBackgroundImage, _tabTopShadowImage;
    engine::Handle<engine::RectTransform> _tabRectTransform, _tabPanelRectTransform;
    engine::Handle<engine::Label> _tabText, _tabUnderlayText;
    std::vector<engine::Handle<LeaderboardTopRankItemUI>> _topRankItems;
    std::vector<engine::Handle<LeaderboardItemUI>> _otherItems;
    engine::Handle<LeaderboardItemUI> _youItem;
    engine::Handle<LeaderboardItemUI> _threeDotsItem;
    // A blank row that keeps the player's new place open while the player's row climbs into it.
    engine::Handle<LeaderboardItemUI> _invisibleLeaderboardItem;
    engine::Handle<engine::ScrollRect> _scrollRect;
    engine::Handle<engine::RectTransform> _listContent;
    engine::Handle<engine::Image> _newBestScoreTrophyBadgeImage;
    engine::Handle<engine::RectTransform> _selfItemRectTransform; // the row that shows the player
};

// The result screen of a finished minigame: the weekly tournament board and the all-time board of the
// game, each on its tab, with the time left in the week and Home and Next. A new best score flies a badge
// into a trophy on the player's row; a climb of ten places or more first counts the player's row up to
// its new place. The popup is left only by the scene change that Home or Next starts.
class BaseMinigameResultPopup : public Popup {
public:
    using WeeklyBoard = Model::DTO::Leaderboard::WeeklyMinigameLeaderboardDTO;
    using AllTimeBoard = Model::DTO::Leaderboard::AllTimeMinigameLeaderboardDTO;
    static constexpr const char* kGameId = "Durnwick";

    MinigameResultTab _weekly, _allTime;
    engine::Handle<engine::RectTransform> _greenSeparatorRectTransform;
    engine::Handle<engine::RectTransform> _newBestScoreBadgeImage;
    std::vector<engine::Handle<engine::Label>> _weeklyTournamentCountdownBarTexts;
    engine::Handle<engine::Button> _homeButton, _nextButton;
    engine::Handle<engine::RectTransform> _homeButtonRectTransform, _nextButtonRectTransform;
    engine::Handle<engine::GameObject> _nextLevelCountdownBarParent;
    engine::Handle<engine::Image> _nextLevelCountdownBarFillImage;
    engine::Handle<engine::RectTransform> _popupParentRectTransform;
    engine::Handle<engine::UiParticleSystem> _confettiParticle, _trophyBadgeLandingParticle;
    engine::Handle<engine::AudioSource> _popupOpeningAudioSource, _confettiExplosionAudioSource,
        _trophyBadgeLandingAudioSource;

    float _targetAspectRatio = 0.565f;
    float _wideScreenPopupScaleMultiplier = 0.75f;
    float _newBestScoreSequenceScaleUpScale = 1.0f;
    float _newBestScoreSequenceScaleUpDuration = 0.35f;
    engine::Ease _newBestScoreSequenceScaleUpEase = engine::Ease::OutQuad;
    float _newBestScoreSequenceScaleUpAfterInterval = 0.8f;
    float _newBestScoreSequenceScaleDownScale = 0.135f;
    float _newBestScoreSequenceScaleDownDuration = 0.45f;
    engine::Ease _newBestScoreSequenceScaleDownEase = engine::Ease::InSine;
    engine::Vector2 _newBestScoreTrophyBadgeLeaderboardItemAnchoredPosition{-42.78f, -44.0f};
    engine::Vector2 _newBestScoreTrophyBadgeLeaderboardTopRankItemAnchoredPosition{-37.8f, -30.6f};
    float _nextLevelCountdownBarFillTweenDuration = 10.0f;
    engine::Ease _nextLevelCountdownBarFillTweenEase = engine::Ease::Linear;
    engine::Color _tabSelectedBackgroundColor = engine::Color::FromBytes(255, 255, 255);
    engine::Color _tabSelectedTopShadowColor = engine::Color::FromBytes(231, 231, 231);
    engine::Color _tabSelectedTextColor = engine::Color::FromBytes(255, 255, 255);
    engine::Color _tabSelectedUnderlayTextColor = engine::Color::FromBytes(199, 209, 222);
    engine::Color _tabUnselectedBackgroundColor = engine::Color::FromBytes(115, 161, 24);
    engine::Color _tabUnselectedTopShadowColor = engine::Color::FromBytes(134, 189, 26);
    engine::Color _tabUnselectedTextColor = engine::Color::FromBytes(134, 189, 26);
    engine::Color _tabUnselectedUnderlayTextColor = engine::Color::FromBytes(106, 148, 22);

    void ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) override;
    void OnGetMinigameLeaderboards();
    void OnWeeklyTabClicked();
    void OnAllTimeTabClicked();
    void OpenWeeklyTab();
    void OpenAllTimeTab();
    void OnHomeButtonClicked();
    void OnNextButtonClicked();
    void InitializeLeaderboards();
    void SetButtonsInteractableStatus(bool status);
    void StartNextLevelCountdownBarFillTween();
    void StopNextLevelCountdownBarFillTween();
    void StopWeeklyTournamentCountdownCoroutine();
    void StopNewBestScoreSequence();
    void StopNewRankSequence();
    void SetWeeklyLeaderboardPreloaderStatus(bool on) { SetPreloaderStatus(_weekly, on); }
    void SetAllTimeLeaderboardPreloaderStatus(bool on) { SetPreloaderStatus(_allTime, on); }
    bool IsNewBestScoreSequenceActive() const { return _newBestScoreSequence.IsAlive(); }
    bool IsNewRankSequenceActive() const { return _newRankSequence.IsAlive(); }
    bool IsCurrentUserTopRankedInWeeklyLeaderboard() const;
    bool IsCurrentUserTopRankedInAllTimeLeaderboard() const;

    bool IsWeeklyTabActive() const { return _isWeeklyTabActive; }
    const std::optional<WeeklyBoard>& ShownWeeklyBoard() const { return _weeklyMinigameLeaderboard; }
    const std::optional<AllTimeBoard>& ShownAllTimeBoard() const { return _allTimeMinigameLeaderboard; }
    bool IsNewWeeklyRank() const { return _isNewWeeklyRank; }
    bool IsNewAllTimeRank() const { return _isNewAllTimeRank; }

protected:
    // The popup shows the weekly tab first and looks for a climb in the weekly board only; the second
    // version opens on the all-time tab and looks in both boards.
    explicit BaseMinigameResultPopup(bool allTimeVersion);

    void Awake() override;
    void OnDestroy() override;

private:
    void PrepareWeeklyBoard();
    void PrepareAllTimeBoard();
    void FillWeeklyTab();
    void FillAllTimeTab();
    template <class Row>
    void FillList(MinigameResultTab& tab, const std::vector<Row>& rows, size_t offset, bool withTopPlaces);
    void SetPreloaderStatus(MinigameResultTab& tab, bool on);
    // Scrolls the tab's list so that `row` stands at its top (4 units up), within the list's ends.
    static void FocusList(MinigameResultTab& tab, engine::RectTransform* row);
    void ArrangeAppropriateUI();
    void StyleTab(MinigameResultTab& tab, bool selected);
    void MoveTrophy(MinigameResultTab& tab, engine::RectTransform& row, engine::Vector2 anchored);
    void AfterNewRank(bool allTimeTab);
    void ShowTrophiesAndMaybeBestScore(std::optional<bool> onlyTabAllTime);
    void StartNewBestScoreSequence(MinigameResultTab& tab, Action onComplete);
    template <class Row>
    void StartNewRankSequence(MinigameResultTab& tab, const std::vector<Row>& previous,
                              const std::vector<Row>& current, Action onComplete);
    void StartWeeklyTournamentCountdown();
    engine::Routine WeeklyTournamentCountdown();
    void UpdateWeeklyTournamentCountdown();
    void StoreShownBoardsAsPrevious();
    void Leave(bool home);
    std::string UserId() const;
    std::string OwnNickname() const;
    bool WeeklyTrophyEarned() const { return _isWeeklyHighscorePassed && _weeklyHighscore > 0; }
    bool AllTimeTrophyEarned() const { return _isAllTimeHighscorePassed && _allTimeHighscore > 0; }

    const bool _allTimeVersion;
    engine::Handle<UserController> _userController;
    engine::Handle<LeaderboardController> _leaderboardController;
    engine::Handle<WeeklyMinigameLeaderboardController> _weeklyMinigameLeaderboardController;
    engine::Handle<TimeController> _timeController;
    engine::Handle<SceneLoadingController> _sceneLoadingController;
    engine::Handle<AnalyticsController> _analyticsController;
    engine::Subscription _leaderboardsAnswered;

    int _weeklyHighscore = 0, _allTimeHighscore = 0;
    bool _isWeeklyHighscorePassed = false, _isAllTimeHighscorePassed = false, _isGiveUpUsed = false;
    bool _isNewWeeklyRank = false, _isNewAllTimeRank = false;
    bool _isWeeklyTabActive = true;
    Action _onPopupOpen, _onPopupClose;
    std::optional<WeeklyBoard> _previousWeeklyMinigameLeaderboard, _weeklyMinigameLeaderboard;
    std::optional<AllTimeBoard> _previousAllTimeMinigameLeaderboard, _allTimeMinigameLeaderboard;
    engine::RoutineHandle _weeklyTournamentCountdownCoroutine;
    engine::Sequence _newRankSequence, _newBestScoreSequence;
    engine::Tween _nextLevelCountdownBarFillTween;
};

class MinigameResultPopup : public BaseMinigameResultPopup {
public:
    MinigameResultPopup() : BaseMinigameResultPopup(false) {}
};

class MinigameResultPopupAB : public BaseMinigameResultPopup {
public:
    MinigameResultPopupAB() : BaseMinigameResultPopup(true) {}
};

engine::Template MinigameResultPopupTemplate();
engine::Template MinigameResultPopupABTemplate();

} // namespace Assets::Scripts
