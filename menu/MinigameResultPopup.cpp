/*
 * Runs the results popup shown after a minigame, with a weekly and an all-time leaderboard tab,
 * and builds its templates. Awake picks up the controllers, then ArrangePopup copies the previous
 * boards, and OnGetMinigameLeaderboards fills both tabs at once or when the cache answers. A climb
 * against the previous board plays the rank sequence, whose completion refills the tabs and may
 * lead into the best-score sequence. Both sequences keep the buttons off and hand control back
 * through a completion callback. The shown boards go back to the cache as the baseline for the
 * next popup.
 */
#include "menu/MinigameResultPopup.h"

#include <algorithm>
#include <cmath>

#include "engine/Console.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "framework/registry/ControllerManager.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/time/TimeController.h"
#include "framework/ui/IntendedOverlap.h"
#include "framework/ui/ViewLayout.h"
#include "framework/utils/CommonUtil.h"
#include "live/EconomyViewParts.h"
#include "menu/LeaderboardRules.h"
#include "menu/MinigameResultArgs.h"
#include "player/LeaderboardController.h"
#include "player/UserController.h"
#include "player/WeeklyMinigameLeaderboardController.h"
#include "services/AnalyticsController.h"

namespace Assets::Scripts {

namespace Rules = LeaderboardRules;
using VornGames::Common::Scripts::CommonUtil;

namespace {
// The distance from one row's top to the next, gap included. Row positions, content height and the
// scroll window are all multiples of it, so changing it here moves them together.
constexpr float kListRowHeight = 120.0f;
// Rows of the board a tab's list can hold.
constexpr size_t kListRows = 30;

engine::GameObject* PartObject(engine::GameObject* object) {
    return object;
}
// The overload for component handles. It checks for null because taking the game object of a
// missing component would dereference nothing; the game object overload above can pass null
// straight on.
engine::GameObject* PartObject(engine::Component* part) {
    return part ? &part->GetGameObject() : nullptr;
}
// Works for handles of game objects and of components alike, since overload resolution on the
// handle's type picks the right PartObject. A handle that is empty is skipped, so callers need not
// check optional parts first.
template <class T> void SetPartShown(const engine::Handle<T>& part, bool shown) {
    if (engine::GameObject* object = PartObject(part.Get())) {
        object->SetActive(shown);
    }
}
void ShowRow(LeaderboardItemUI* row, bool shown) {
    if (row != nullptr) {
        row->GetGameObject().SetActive(shown);
    }
}
// List rows stand one under another from the top of the list, in the order they are given.
void PlaceListRow(LeaderboardItemUI& row, size_t index) {
    if (engine::RectTransform* rect = row.GetRectTransform()) {
        rect->SetAnchoredPosition({0.0f, -kListRowHeight * static_cast<float>(index)});
        rect->GetTransform().SetSiblingIndex(static_cast<int>(index));
    }
}
// The list's rows that show, top to bottom.
std::vector<LeaderboardItemUI*> ShownListRows(const MinigameResultTab& tab) {
    std::vector<LeaderboardItemUI*> rows;
    engine::RectTransform* content = tab._listContent.Get();
    if (content == nullptr) {
        return rows;
    }
    // The search also goes into nested objects, so a row counts only when it is a direct child of
    // the content. The player's row therefore drops out of the result while it is parented to the
    // viewport during a climb.
    for (LeaderboardItemUI* row : content->GetGameObject().GetComponentsInChildren<LeaderboardItemUI>()) {
        if (row->GetGameObject().ActiveSelf() && row->GetTransform().Parent() == &content->GetTransform()) {
            rows.push_back(row);
        }
    }
    // Rows are ordered by where they stand, not by how they were created: the first slot is at y
    // 0, the second at -120, so the larger y comes first. This puts the player's row, created
    // after the plain rows, into its proper slot. Stability keeps rows of equal height in the
    // order they were found.
    std::stable_sort(rows.begin(), rows.end(), [](LeaderboardItemUI* a, LeaderboardItemUI* b) {
        return a->GetRectTransform()->AnchoredPosition().y > b->GetRectTransform()->AnchoredPosition().y;
    });
    return rows;
}
// The list's content is as tall as the rows it shows, so that it scrolls between its first and last.
void FitListContent(const MinigameResultTab& tab, size_t rows) {
    if (engine::RectTransform* content = tab._listContent.Get()) {
        content->SetSizeDelta({content->SizeDelta().x, kListRowHeight * static_cast<float>(rows)});
    }
}
} // namespace

// The version fixes the opening tab: the all-time version starts on the all-time tab, the other on
// the weekly one. The same flag later decides whether all-time climbs are looked for and whether
// the all-time board is stored as previous.
BaseMinigameResultPopup::BaseMinigameResultPopup(bool allTimeVersion)
    : _allTimeVersion(allTimeVersion), _isWeeklyTabActive(!allTimeVersion) {}

void BaseMinigameResultPopup::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _leaderboardController = registry->LeaderboardController;
        _weeklyMinigameLeaderboardController = registry->WeeklyMinigameLeaderboardController;
        _timeController = registry->TimeController;
        _sceneLoadingController = registry->SceneLoadingController;
        _analyticsController = registry->AnalyticsController;
    }
    // Until a board is filled, the player's row in each tab is taken to be the list row. FillList
    // points this at a top-place item instead when the player stands there, and the focus and the
    // rank sequence follow it.
    _weekly._selfItemRectTransform = _weekly._youItem ? _weekly._youItem->GetRectTransform() : nullptr;
    _allTime._selfItemRectTransform = _allTime._youItem ? _allTime._youItem->GetRectTransform() : nullptr;
    if (LeaderboardController* cache = _leaderboardController.Get()) {
        // The subscription holds a handle instead of a bare this, so an answer that comes after
        // the popup is gone finds an empty handle and does nothing. OnDestroy also drops the
        // subscription.
        engine::Handle<BaseMinigameResultPopup> self(this);
        _leaderboardsAnswered = cache->OnGetMinigameLeaderboards.Subscribe([self] {
            if (auto* popup = self.Get()) {
                popup->OnGetMinigameLeaderboards();
            }
        });
    }
}

// The answers are cut off first, so that none can start a new countdown or sequence while the
// running ones are being stopped.
void BaseMinigameResultPopup::OnDestroy() {
    _leaderboardsAnswered.Reset();
    StopWeeklyTournamentCountdownCoroutine();
    StopNewRankSequence();
    StopNewBestScoreSequence();
    StopNextLevelCountdownBarFillTween();
}

std::string BaseMinigameResultPopup::UserId() const {
    return _userController ? _userController->GetUserId() : std::string();
}
// The player's own row takes this name instead of the one stored with the board, so it follows the
// user controller even when the board's copy differs.
std::string BaseMinigameResultPopup::OwnNickname() const {
    return _userController ? _userController->GetNickname() : std::string();
}

// --- Opening ----------------------------------------------------------------------------------------

void BaseMinigameResultPopup::ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) {
    _onPopupOpen = popupArgs->OnPopupOpen;
    _onPopupClose = popupArgs->OnPopupClose;
    if (auto args = std::dynamic_pointer_cast<MinigameResultPopupArgs>(popupArgs)) {
        _isWeeklyHighscorePassed = args->IsWeeklyHighscorePassed;
        _isAllTimeHighscorePassed = args->IsAllTimeHighscorePassed;
        // Giving up counts only in the version that opens on the weekly tab; the all-time version
        // keeps this false whatever the record says.
        _isGiveUpUsed = !_allTimeVersion && args->IsGiveUpUsed;
    } else {
        engine::Console::LogError("[MinigameResultPopup] -> arranged with a record of another kind");
    }
    UserController* user = _userController.Get();
    if (user != nullptr) {
        _weeklyHighscore = user->GetWeeklyMinigameLeaderboardHighScore();
        _allTimeHighscore = user->GetAllTimeMinigameLeaderboardHighScore();
    }
    if (LeaderboardController* cache = _leaderboardController.Get()) {
        // The board is copied, not pointed to, because StoreShownBoardsAsPrevious later puts the
        // new board into the cache as the previous one. Reading it after that would compare the
        // new board with itself, and no climb would be found.
        if (const auto* board = cache->GetPreviousWeeklyMinigameLeaderboardIfExist(kGameId)) {
            _previousWeeklyMinigameLeaderboard = *board;
        }
        if (const auto* board = cache->GetPreviousAllTimeMinigameLeaderboardIfExist(kGameId)) {
            _previousAllTimeMinigameLeaderboard = *board;
        }
    }
    // The very first game: Next alone, where Home would be.
    if (user != nullptr && user->GetSessionCount() == 1 && user->GetMinigameTotalPlayCount() <= 1) {
        SetPartShown(_homeButton, false);
        // Next moves to the middle but keeps Home's height, so both transforms are needed; without
        // either one it stays where the template put it.
        if (_homeButtonRectTransform && _nextButtonRectTransform) {
            _nextButtonRectTransform->SetAnchoredPosition(
                {0.0f, _homeButtonRectTransform->AnchoredPosition().y});
        }
    }
    if (engine::RectTransform* content = _popupParentRectTransform.Get();
        content != nullptr && Rules::IsWideScreen(CommonUtil::AspectRatio(), _targetAspectRatio)) {
        // Scales the dialog with everything inside it. The template hangs the best-score badge and
        // the particles on the root beside the dialog, so they keep their own size, which is why
        // the badge's flight works in world positions.
        const float s = _wideScreenPopupScaleMultiplier;
        content->GetTransform().SetLocalScale({s, s, s});
    }
    // Both tabs are prepared, not just the open one, as the player can switch while an answer is
    // awaited. Rank 0 and an empty name are placeholders that FillList overwrites, and the
    // preloaders stay on until FillList switches them off.
    for (auto [tab, highscore] :
         {std::pair{&_weekly, _weeklyHighscore}, std::pair{&_allTime, _allTimeHighscore}}) {
        if (LeaderboardItemUI* you = tab->_youItem.Get()) {
            you->InitializeLeaderboardItem(0, highscore, "");
            if (engine::RectTransform* rect = you->GetRectTransform()) {
                MoveTrophy(*tab, *rect, _newBestScoreTrophyBadgeLeaderboardItemAnchoredPosition);
            }
        }
        SetPartShown(tab->_newBestScoreTrophyBadgeImage, false);
        SetPreloaderStatus(*tab, true);
    }
    LeaderboardController* cache = _leaderboardController.Get();
    // With a request under way nothing is filled yet: the subscription made in Awake calls the
    // same method when the answer arrives. Otherwise the cached boards are used now. A missing
    // cache takes this path too, so that the method still settles whether the buttons can be
    // pressed.
    if (cache == nullptr || !cache->IsGetLeaderboardRequestInProgress()) {
        OnGetMinigameLeaderboards();
    }
    EconomyView::Play(_popupOpeningAudioSource);
    ArrangeAppropriateUI();
}

void BaseMinigameResultPopup::SetPreloaderStatus(MinigameResultTab& tab, bool on) {
    for (const auto& row : tab._otherItems) {
        if (LeaderboardItemUI* item = row.Get()) {
            item->SetPreloaderStatus(on);
        }
    }
    if (LeaderboardItemUI* you = tab._youItem.Get()) {
        you->SetPreloaderStatus(on);
    }
    for (const auto& row : tab._topRankItems) {
        if (LeaderboardTopRankItemUI* item = row.Get()) {
            item->SetPreloaderStatus(on);
        }
    }
}

// Each tab has one trophy, which moves between the player's list row and a top-place item. The
// anchored position is set after the change of parent because it is measured against the new
// parent; set earlier, it would refer to the old row.
void BaseMinigameResultPopup::MoveTrophy(MinigameResultTab& tab, engine::RectTransform& row,
                                         engine::Vector2 anchored) {
    if (engine::Image* trophy = tab._newBestScoreTrophyBadgeImage.Get()) {
        trophy->GetTransform().SetParent(&row.GetTransform(), true);
        if (auto* rect = trophy->GetComponent<engine::RectTransform>()) {
            rect->SetAnchoredPosition(anchored);
        }
    }
}

// --- The boards ---------------------------------------------------------------------------------------

void BaseMinigameResultPopup::PrepareWeeklyBoard() {
    LeaderboardController* cache = _leaderboardController.Get();
    const WeeklyMinigameLeaderboardController* tournament = _weeklyMinigameLeaderboardController.Get();
    const int64_t finish = tournament ? tournament->GetWeeklyMinigameLeaderboardFinishTimestamp() : 0;
    const int64_t now = _timeController ? _timeController->GetServerUTCTimestampInSeconds() : 0;
    // A finish time earlier than the server's time means that the tournament is over, so both its
    // current and its previous board are dropped from the cache. Equal times keep them: with
    // finish 1000, the boards survive at 1000 and go at 1001. Deleting comes before the read
    // below, so an expired board is not picked up from the cache.
    if (cache != nullptr && finish < now) {
        cache->DeletePreviousWeeklyMinigameLeaderboardIfExist(kGameId);
        cache->DeleteWeeklyMinigameLeaderboardIfExist(kGameId);
    }
    if (cache != nullptr) {
        if (const WeeklyBoard* current = cache->GetWeeklyMinigameLeaderboardIfExist(kGameId)) {
            _weeklyMinigameLeaderboard = *current;
        }
    }
    const std::string userId = UserId();
    if (_weeklyMinigameLeaderboard) {
        auto& rows = _weeklyMinigameLeaderboard->weeklyMinigameLeaderboardDataArr;
        // The vector is moved out, sorted and assigned back to the same member, so rows stays a
        // valid reference to the sorted rows for the search below.
        rows = Rules::SortByRank(std::move(rows));
        // A board without the player's row leaves the cache, but the copy held here stays and is
        // still drawn. The deletion can't hurt that copy, since it was taken by value above.
        if (!Rules::FindOwnRow(rows, userId) && cache != nullptr) {
            cache->DeleteWeeklyMinigameLeaderboardIfExist(kGameId);
        }
    }
    // Cleared on each pass so that a refill without a merge doesn't leave an earlier climb
    // flagged.
    _isNewWeeklyRank = false;
    if (_previousWeeklyMinigameLeaderboard && _weeklyMinigameLeaderboard) {
        if (auto merged = Rules::MergeAfterClimb(
                _previousWeeklyMinigameLeaderboard->weeklyMinigameLeaderboardDataArr,
                _weeklyMinigameLeaderboard->weeklyMinigameLeaderboardDataArr, userId)) {
            // Only the rows come from the merge; type, base id and end time are carried over from
            // the current board, so they are read before it is overwritten. From here on the
            // merged board is what gets drawn, animated and stored as previous.
            WeeklyBoard board;
            board.gameId = kGameId;
            board.leaderboardType = _weeklyMinigameLeaderboard->leaderboardType;
            board.leaderboardBaseId = _weeklyMinigameLeaderboard->leaderboardBaseId;
            board.endTimestamp = _weeklyMinigameLeaderboard->endTimestamp;
            board.weeklyMinigameLeaderboardDataArr = std::move(*merged);
            _weeklyMinigameLeaderboard = std::move(board);
            _isNewWeeklyRank = true;
        }
    }
}

// The all-time counterpart of PrepareWeeklyBoard. It has no expiry step, as no finish time is
// involved, and otherwise copies, sorts and drops a board without the player's row in the same
// way.
void BaseMinigameResultPopup::PrepareAllTimeBoard() {
    LeaderboardController* cache = _leaderboardController.Get();
    if (cache != nullptr) {
        if (const AllTimeBoard* current = cache->GetAllTimeMinigameLeaderboardIfExist(kGameId)) {
            _allTimeMinigameLeaderboard = *current;
        }
    }
    const std::string userId = UserId();
    if (_allTimeMinigameLeaderboard) {
        auto& rows = _allTimeMinigameLeaderboard->leaderboardDataArr;
        rows = Rules::SortByRank(std::move(rows));
        if (!Rules::FindOwnRow(rows, userId) && cache != nullptr) {
            cache->DeleteAllTimeMinigameLeaderboardIfExist(kGameId);
        }
    }
    _isNewAllTimeRank = false;
    // Only the all-time version looks for a climb here. In the other version the flag stays false
    // and the current board is drawn unmerged.
    if (_allTimeVersion && _previousAllTimeMinigameLeaderboard && _allTimeMinigameLeaderboard) {
        if (auto merged = Rules::MergeAfterClimb(_previousAllTimeMinigameLeaderboard->leaderboardDataArr,
                                                 _allTimeMinigameLeaderboard->leaderboardDataArr, userId)) {
            AllTimeBoard board;
            board.gameId = kGameId;
            board.leaderboardType = _allTimeMinigameLeaderboard->leaderboardType;
            board.leaderboardDataArr = std::move(*merged);
            _allTimeMinigameLeaderboard = std::move(board);
            _isNewAllTimeRank = true;
        }
    }
}

// Draws a sorted board into a tab. Rows from offset onwards go to the list, and with withTopPlaces
// the first ones also go to the top-place items. With an offset of 3, list slot 0 shows rows[3].
// It also records which element is the player's, moves the trophy there, scrolls to it and ends
// the preloaders.
template <class Row>
void BaseMinigameResultPopup::FillList(MinigameResultTab& tab, const std::vector<Row>& rows, size_t offset,
                                       bool withTopPlaces) {
    const std::string userId = UserId();
    // Everything is hidden first and only what has data is shown again, so a shorter board leaves
    // no rows behind from an earlier, longer one. The dots and the blank row are not touched here;
    // the rank sequence hides them itself.
    for (const auto& row : tab._otherItems) {
        ShowRow(row.Get(), false);
    }
    ShowRow(tab._youItem.Get(), false);
    for (const auto& row : tab._topRankItems) {
        if (LeaderboardTopRankItemUI* item = row.Get()) {
            item->SetPlayerDataContentStatus(false);
            item->SetYouContentStatus(false);
        }
    }
    if (withTopPlaces) {
        for (size_t i = 0; i < tab._topRankItems.size() && i < rows.size(); ++i) {
            LeaderboardTopRankItemUI* item = tab._topRankItems[i].Get();
            if (item == nullptr) {
                continue;
            }
            const bool own = Rules::IsOwnRow(rows[i].userId, userId);
            item->InitializeTopRankItem(rows[i].score, own ? OwnNickname() : rows[i].nickname);
            item->SetPlayerDataContentStatus(true);
            item->SetYouContentStatus(own);
            if (own && item->GetRectTransform() != nullptr) {
                MoveTrophy(tab, *item->GetRectTransform(),
                           _newBestScoreTrophyBadgeLeaderboardTopRankItemAnchoredPosition);
                // With the player among the top places, this no longer equals the list row's
                // transform. StartNewRankSequence compares the two and skips the climb in that
                // case, since it can only move a list row.
                tab._selfItemRectTransform = item->GetRectTransform();
            }
        }
    }
    // As many rows as the list has; the rest of the board is not drawn.
    for (size_t i = 0; i < tab._otherItems.size() && offset + i < rows.size(); ++i) {
        const Row& data = rows[offset + i];
        LeaderboardItemUI* used = tab._otherItems[i].Get();
        const bool own = Rules::IsOwnRow(data.userId, userId);
        // The player's styled row takes over the slot: the plain row of that slot is hidden and
        // the styled one is placed at the same index. The list thus keeps one row per slot with no
        // gap. Without a styled row, the plain one shows the player's data.
        if (own && tab._youItem) {
            ShowRow(used, false);
            used = tab._youItem.Get();
            if (used->GetRectTransform() != nullptr) {
                MoveTrophy(tab, *used->GetRectTransform(),
                           _newBestScoreTrophyBadgeLeaderboardItemAnchoredPosition);
                tab._selfItemRectTransform = used->GetRectTransform();
            }
        }
        if (used == nullptr) {
            continue;
        }
        ShowRow(used, true);
        PlaceListRow(*used, i);
        used->InitializeLeaderboardItem(data.rank, data.score, own ? OwnNickname() : data.nickname);
    }
    // The comparison guards the unsigned subtraction, which would wrap to a huge number for a
    // board shorter than the offset. With 30 slots and offset 3, a board of 10 gives 7 rows and a
    // height of 840, a board of 50 gives 30 rows and 3600, and a board of 2 gives 0.
    FitListContent(tab, std::min(tab._otherItems.size(), rows.size() > offset ? rows.size() - offset : 0));
    // Comes after the height is set, because the scroll limit is worked out from the content's
    // height.
    FocusList(tab, tab._selfItemRectTransform.Get());
    SetPreloaderStatus(tab, false);
}

// Scrolls a list so that the given row comes to the top of its window, as far as the list's length
// allows. A missing row, content or viewport leaves the list as it is. The rank sequence also
// calls it to measure scroll positions, so it has to move the content at once, not over time.
void BaseMinigameResultPopup::FocusList(MinigameResultTab& tab, engine::RectTransform* row) {
    engine::RectTransform* content = tab._listContent.Get();
    engine::ScrollRect* scroll = tab._scrollRect.Get();
    engine::RectTransform* viewport = scroll != nullptr ? scroll->Viewport() : nullptr;
    if (row == nullptr || content == nullptr || viewport == nullptr) {
        return;
    }
    const engine::Transform& space = viewport->GetTransform();
    // Both points are taken into the viewport's space, so their difference is in the same units as
    // the content's position even when the popup is scaled. For a row inside the list the current
    // scroll position cancels out.
    const float rowY = space.InverseTransformPoint(row->GetTransform().Position()).y;
    const float contentY = space.InverseTransformPoint(content->GetTransform().Position()).y;
    // The farthest the list can scroll: 30 rows in a window of 8 give 3600 - 960 = 2640. A list
    // shorter than its window gives 0 and stays at the top. With that limit a distance of 1200
    // leads to 1204, while 3000 is held at 2640.
    const float travel = std::max(0.0f, content->SizeDelta().y - viewport->SizeDelta().y);
    // The row's distance below the content's own point is where the content goes, whatever it shows now.
    const float y = std::clamp(contentY - rowY + 4.0f, 0.0f, travel);
    content->SetAnchoredPosition({content->AnchoredPosition().x, y});
    // Ends any leftover scrolling motion, which would otherwise carry the list away from the row
    // just focused.
    scroll->StopMovement();
}

void BaseMinigameResultPopup::FillWeeklyTab() {
    PrepareWeeklyBoard();
    if (!_weeklyMinigameLeaderboard) {
        return;
    }
    // A board may arrive after the tab was opened, and the countdown refuses to start without one,
    // so it gets another chance here.
    if (_isWeeklyTabActive) {
        StartWeeklyTournamentCountdown();
    }
    const auto& rows = _weeklyMinigameLeaderboard->weeklyMinigameLeaderboardDataArr;
    // With the player in the top three the list starts at the first row, so that the player's own
    // row appears in it; otherwise it skips as many rows as there are top-place items. The
    // template gives this tab no such items, which makes the offset 0 either way.
    const size_t offset = Rules::IsInTopThree(rows, UserId()) ? 0 : _weekly._topRankItems.size();
    FillList(_weekly, rows, offset, false);
}

void BaseMinigameResultPopup::FillAllTimeTab() {
    PrepareAllTimeBoard();
    if (!_allTimeMinigameLeaderboard) {
        return;
    }
    FillList(_allTime, _allTimeMinigameLeaderboard->leaderboardDataArr, _allTime._topRankItems.size(), true);
}

// Prepares both boards and fills both tabs whichever is open, so a switch of tabs only changes
// what is visible. It also runs again after a climb, to replace the animated layout with the
// regular one.
void BaseMinigameResultPopup::InitializeLeaderboards() {
    if (_allTimeVersion) {
        FillAllTimeTab();
        FillWeeklyTab();
    } else {
        FillWeeklyTab();
        FillAllTimeTab();
    }
}

bool BaseMinigameResultPopup::IsCurrentUserTopRankedInWeeklyLeaderboard() const {
    return _weeklyMinigameLeaderboard &&
           Rules::IsInTopThree(_weeklyMinigameLeaderboard->weeklyMinigameLeaderboardDataArr, UserId());
}
bool BaseMinigameResultPopup::IsCurrentUserTopRankedInAllTimeLeaderboard() const {
    return _allTimeMinigameLeaderboard &&
           Rules::IsInTopThree(_allTimeMinigameLeaderboard->leaderboardDataArr, UserId());
}

// --- An answer of the leaderboard cache ------------------------------------------------------------

void BaseMinigameResultPopup::OnGetMinigameLeaderboards() {
    if (!IsNewBestScoreSequenceActive() && !IsNewRankSequenceActive()) {
        InitializeLeaderboards();
        // Empty means no climb to show; otherwise it names the tab to animate, true for all-time.
        // The weekly version animates a weekly climb whichever tab is open, while the all-time
        // version animates only a climb on the tab the player is looking at.
        std::optional<bool> climbOnAllTime;
        if (!_allTimeVersion) {
            if (_isNewWeeklyRank) {
                climbOnAllTime = false;
            }
        } else if (!_isWeeklyTabActive && _isNewAllTimeRank) {
            climbOnAllTime = true;
        } else if (_isWeeklyTabActive && _isNewWeeklyRank) {
            climbOnAllTime = false;
        }
        if (climbOnAllTime) {
            const bool allTime = *climbOnAllTime;
            // The buttons come back at the end of a chain: the rank sequence calls AfterNewRank,
            // which calls ShowTrophiesAndMaybeBestScore, and that enables them at once or after
            // the best-score sequence. A new branch in this chain has to end the same way, or the
            // popup can't be left.
            SetButtonsInteractableStatus(false);
            engine::Handle<BaseMinigameResultPopup> self(this);
            Action done = [self, allTime] {
                if (auto* popup = self.Get()) {
                    popup->AfterNewRank(allTime);
                }
            };
            if (allTime) {
                StartNewRankSequence(_allTime, _previousAllTimeMinigameLeaderboard->leaderboardDataArr,
                                     _allTimeMinigameLeaderboard->leaderboardDataArr, std::move(done));
            } else {
                StartNewRankSequence(
                    _weekly, _previousWeeklyMinigameLeaderboard->weeklyMinigameLeaderboardDataArr,
                    _weeklyMinigameLeaderboard->weeklyMinigameLeaderboardDataArr, std::move(done));
            }
        } else if (_allTimeVersion ||
                   (_weeklyMinigameLeaderboard &&
                    !_weeklyMinigameLeaderboard->weeklyMinigameLeaderboardDataArr.empty())) {
            ShowTrophiesAndMaybeBestScore(std::nullopt);
        } else {
            SetButtonsInteractableStatus(true);
        }
    }
    // Runs even while a sequence is playing. The popup's own copies of the previous boards are
    // separate, so this changes the baseline of the next popup, not of this one.
    StoreShownBoardsAsPrevious();
}

// Refills the tabs first, so that the player's row and the trophy are at their final places before
// the best-score sequence reads where to fly. The all-time version stays with the tab that
// climbed; the other goes by the open tab.
void BaseMinigameResultPopup::AfterNewRank(bool allTimeTab) {
    InitializeLeaderboards();
    ShowTrophiesAndMaybeBestScore(_allTimeVersion ? std::optional<bool>(allTimeTab) : std::nullopt);
}

// Shows the earned trophies on both tabs, then plays the best-score sequence for one of them: the
// given tab, or the open one when none is given. The sequence hides that tab's trophy again until
// the badge lands, while the other tab's trophy simply stays visible.
void BaseMinigameResultPopup::ShowTrophiesAndMaybeBestScore(std::optional<bool> onlyTabAllTime) {
    SetPartShown(_weekly._newBestScoreTrophyBadgeImage, WeeklyTrophyEarned());
    SetPartShown(_allTime._newBestScoreTrophyBadgeImage, AllTimeTrophyEarned());
    const bool allTimeTab = onlyTabAllTime.value_or(!_isWeeklyTabActive);
    if (allTimeTab ? AllTimeTrophyEarned() : WeeklyTrophyEarned()) {
        SetButtonsInteractableStatus(false);
        engine::Handle<BaseMinigameResultPopup> self(this);
        StartNewBestScoreSequence(allTimeTab ? _allTime : _weekly, [self] {
            if (auto* popup = self.Get()) {
                popup->SetButtonsInteractableStatus(true);
            }
        });
    } else {
        SetButtonsInteractableStatus(true);
    }
}

// Saves what was shown as the baseline for the next climb. The weekly version doesn't store an
// empty weekly board and leaves the all-time baseline alone, as it never compares against one; the
// all-time version stores each board it has.
void BaseMinigameResultPopup::StoreShownBoardsAsPrevious() {
    LeaderboardController* cache = _leaderboardController.Get();
    if (cache == nullptr) {
        return;
    }
    if (_weeklyMinigameLeaderboard &&
        (_allTimeVersion || !_weeklyMinigameLeaderboard->weeklyMinigameLeaderboardDataArr.empty())) {
        cache->AddToPreviousWeeklyMinigameLeaderboardDict(*_weeklyMinigameLeaderboard);
    }
    if (_allTimeVersion && _allTimeMinigameLeaderboard) {
        cache->AddToPreviousAllTimeMinigameLeaderboardDict(*_allTimeMinigameLeaderboard);
    }
}

// --- Sequences ------------------------------------------------------------------------------------------

void BaseMinigameResultPopup::StartNewBestScoreSequence(MinigameResultTab& tab, Action onComplete) {
    engine::RectTransform* badge = _newBestScoreBadgeImage.Get();
    engine::Image* trophy = tab._newBestScoreTrophyBadgeImage.Get();
    if (IsNewBestScoreSequenceActive() || badge == nullptr || trophy == nullptr) {
        // Without its pictures the sequence is skipped, and the buttons come back all the same.
        if (!IsNewBestScoreSequenceActive() && onComplete) {
            onComplete();
        }
        return;
    }
    engine::TweenManager& tweens = GetRuntime().Tweens();
    EconomyView::Place(*badge, {0.0f, 0.0f}, 0.0f);
    badge->GetGameObject().SetActive(true);
    trophy->GetGameObject().SetActive(false);
    // The tween callbacks run in later frames, when these objects may be gone, so they hold
    // handles and check them instead of keeping the raw pointers.
    engine::Handle<engine::RectTransform> badgeHandle(badge);
    engine::Handle<engine::Image> trophyHandle(trophy);
    // The confetti bursts out of the badge once it has grown; the landing sparks wait for the trophy.
    EconomyView::Stop(_confettiExplosionAudioSource);
    EconomyView::Stop(_trophyBadgeLandingAudioSource);
    EconomyView::StopAndClear(_confettiParticle);
    EconomyView::SetShown(_confettiParticle, false);
    if (engine::UiParticleSystem* confetti = _confettiParticle.Get()) {
        // The confetti and the badge are placed through world positions, so they meet whatever
        // their parents are.
        confetti->GetTransform().SetPosition(badge->GetTransform().Position());
    }
    EconomyView::StopAndClear(_trophyBadgeLandingParticle);
    EconomyView::SetShown(_trophyBadgeLandingParticle, false);
    const float downScale = _newBestScoreSequenceScaleDownScale;
    _newBestScoreSequence = tweens.CreateSequence();
    _newBestScoreSequence
        .Append(EconomyView::ScaleTo(tweens, *badge, _newBestScoreSequenceScaleUpScale,
                                     _newBestScoreSequenceScaleUpDuration, _newBestScoreSequenceScaleUpEase))
        .AppendCallback([confetti = _confettiParticle, sound = _confettiExplosionAudioSource] {
            EconomyView::SetShown(confetti, true);
            EconomyView::Replay(confetti);
            EconomyView::Play(sound);
        })
        .AppendInterval(_newBestScoreSequenceScaleUpAfterInterval);
    // The length so far, which is growth plus pause. Both tweens below are inserted at this moment
    // with the same duration and ease, so shrinking and flying run side by side; appending them
    // would play them one after the other.
    const double at = _newBestScoreSequence.Duration();
    _newBestScoreSequence.Insert(at, EconomyView::ScaleTo(tweens, *badge, downScale,
                                                          _newBestScoreSequenceScaleDownDuration,
                                                          _newBestScoreSequenceScaleDownEase));
    // The flight is in world space because the badge and the trophy have different parents. The
    // target is read once, while the sequence is built, so the trophy's row must already be in
    // place and must not move until the landing.
    _newBestScoreSequence.Insert(
        at, tweens
                .To<engine::Vector3>(
                    [badgeHandle] {
                        return badgeHandle ? badgeHandle->GetTransform().Position() : engine::Vector3{};
                    },
                    [badgeHandle](engine::Vector3 p) {
                        if (auto* b = badgeHandle.Get()) {
                            b->GetTransform().SetPosition(p);
                        }
                    },
                    trophy->GetTransform().Position(), _newBestScoreSequenceScaleDownDuration)
                .SetEase(_newBestScoreSequenceScaleDownEase));
    // Unscaled time keeps the sequence going when the game's time scale is zero, so the buttons
    // waiting for its end are not held up by a paused game.
    _newBestScoreSequence.SetTimeMode(engine::TimeMode::Unscaled);
    _newBestScoreSequence.OnComplete([badgeHandle, trophyHandle, landing = _trophyBadgeLandingParticle,
                                      sound = _trophyBadgeLandingAudioSource, onComplete] {
        // Badge and trophy change places in one step, so the small badge seems to become the
        // trophy. The sparks take the trophy's position before they are shown, and onComplete
        // comes last, when the picture is final.
        SetPartShown(badgeHandle, false);
        SetPartShown(trophyHandle, true);
        if (engine::UiParticleSystem* sparks = landing.Get(); sparks != nullptr && trophyHandle) {
            sparks->GetTransform().SetPosition(trophyHandle->GetTransform().Position());
        }
        EconomyView::SetShown(landing, true);
        EconomyView::Replay(landing);
        EconomyView::Play(sound);
        if (onComplete) {
            onComplete();
        }
    });
}

void BaseMinigameResultPopup::StopNewBestScoreSequence() {
    _newBestScoreSequence.Kill();
    _newBestScoreSequence = {};
    // A sequence stopped halfway would leave the badge over the boards, as hiding it is otherwise
    // the job of the completion callback.
    SetPartShown(_newBestScoreBadgeImage, false);
}

// Animates the player's list row from its old rank to its new one on a tab that FillList has
// already drawn with the new board. The vectors may belong to boards that onComplete replaces, so
// they are read only before it can run, and the callbacks capture plain numbers taken from them.
template <class Row>
void BaseMinigameResultPopup::StartNewRankSequence(MinigameResultTab& tab, const std::vector<Row>& previous,
                                                   const std::vector<Row>& current, Action onComplete) {
    const std::string userId = UserId();
    const auto before = Rules::FindOwnRow(previous, userId);
    const auto now = Rules::FindOwnRow(current, userId);
    engine::RectTransform* own = tab._selfItemRectTransform.Get();
    LeaderboardItemUI* you = tab._youItem.Get();
    LeaderboardItemUI* invisible = tab._invisibleLeaderboardItem.Get();
    engine::RectTransform* content = tab._listContent.Get();
    engine::ScrollRect* scroll = tab._scrollRect.Get();
    // Read before anything is rearranged: these are the rows of the finished layout, and the
    // player's slot among them is the one the climb ends in.
    std::vector<LeaderboardItemUI*> order = ShownListRows(tab);
    const auto ownSlot = std::find(order.begin(), order.end(), you);
    if (IsNewRankSequenceActive() || own == nullptr || you == nullptr || !before || !now ||
        own != you->GetRectTransform() || ownSlot == order.end() || invisible == nullptr ||
        content == nullptr || scroll == nullptr || scroll->Viewport() == nullptr) {
        // Nothing to animate: the popup goes on as after the climb.
        if (!IsNewRankSequenceActive() && onComplete) {
            onComplete();
        }
        return;
    }
    // The arithmetic below counts on fromRank being larger than toRank, which is what a climb
    // means. Otherwise the number of passed places would be negative before its cast to an
    // unsigned type.
    const int fromRank = previous[*before].rank, toRank = current[*now].rank;
    const int fromScore = previous[*before].score, toScore = current[*now].score;

    // The player's row starts a few places below its new one, which a blank row keeps open; over a long
    // climb the dots stand for the places passed unseen.
    const auto p = static_cast<std::size_t>(ownSlot - order.begin());
    order.erase(ownSlot);
    // At most four passed rows stay between the blank and the player. Climbing from 12 to 5 with p
    // = 4 gives 4 + min(6, 4) = 8; inserting the blank at 4 then pushes the player's row to slot
    // 9, five below its goal. A climb of one place adds 0, so the player starts right under the
    // blank. The cap at the list's size keeps the insertion in range.
    const std::size_t lower =
        std::min(p + static_cast<std::size_t>(std::min(fromRank - toRank - 1, 4)), order.size());
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(lower), you);
    invisible->GetGameObject().SetActive(true);
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(p), invisible);
    LeaderboardItemUI* dots = tab._threeDotsItem.Get();
    // Only climbs of more than eight places get the dots. From 20 to 5 with p = 4, the player's
    // row is at slot 9 and the dots go in at 7, so the order from slot 4 reads blank, two rows,
    // dots, two rows, player. The guard on youAt keeps the unsigned subtraction from wrapping.
    if (fromRank - toRank > 8 && dots != nullptr) {
        const auto youAt =
            static_cast<std::size_t>(std::find(order.begin(), order.end(), you) - order.begin());
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(youAt >= 2 ? youAt - 2 : 0), dots);
        dots->GetGameObject().SetActive(true);
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        PlaceListRow(*order[i], i);
    }
    FitListContent(tab, order.size());
    // FocusList serves as a measuring tool: the first call gives the scroll position for the end
    // of the climb, the second the one for its start. They stay in this order because the second
    // also leaves the list where the animation begins. Both rely on the rows and the content
    // height set just above.
    FocusList(tab, invisible->GetRectTransform());
    const float endY = content->AnchoredPosition().y;
    FocusList(tab, own);
    const float startY = content->AnchoredPosition().y;

    // The player's row stays put on screen while the list slides under it. Near the list's end the list
    // cannot scroll far enough to bring the blank row up to it, and the row glides the rest of the way.
    scroll->SetEnabled(false);
    engine::Transform& window = scroll->Viewport()->GetTransform();
    // Under the viewport the row no longer moves with the content, yet stays within the window
    // that clips the list. Keeping its world position avoids a jump, and its start is read only
    // after this, in the new parent's space.
    you->GetTransform().SetParent(&window, true);
    Ui::AllowOverlap(you->GetGameObject(), "the player's row climbs over the rows it passes");
    // The row still shows the new rank and score from the filled board, so it is set back to the
    // old ones before the count begins.
    you->SetRankText(fromRank);
    you->SetHighscoreText(fromScore);
    const engine::Vector3 ownFrom = you->GetTransform().LocalPosition();
    engine::Vector3 ownTo = window.InverseTransformPoint(invisible->GetTransform().Position());
    // The blank is measured with the list at its start, so the list's coming movement is added. If
    // the blank is 600 above and the list slides by -600, the target equals the start and the row
    // stands still. If the scroll limit holds startY at 2760 with endY at 2644, the list moves
    // only -116 and the row glides 484.
    ownTo.y += endY - startY;
    ownTo.z = ownFrom.z;

    engine::TweenManager& tweens = GetRuntime().Tweens();
    engine::Handle<LeaderboardItemUI> youHandle(you);
    engine::Handle<LeaderboardItemUI> dotsHandle(dots);
    engine::Handle<LeaderboardItemUI> blank(invisible);
    engine::Handle<engine::RectTransform> list(content);
    engine::Handle<engine::ScrollRect> scrolling(scroll);
    // The getter and the setter need one common value that outlives this call, hence the shared
    // pointer. It runs from 0 to 1 and drives the list, the row, the rank and the score together,
    // so they can't drift apart.
    auto progress = std::make_shared<float>(0.0f);
    _newRankSequence = tweens.CreateSequence();
    // Three steps of 0.4, 0.75 and 0.4 seconds: the row swells, climbs, and settles back to its
    // normal size, 1.55 seconds in all.
    _newRankSequence.Append(EconomyView::ScaleTo(tweens, *own, 1.09f, 0.4, engine::Ease::OutSine))
        .Append(tweens
                    .To<float>([progress] { return *progress; },
                               [progress, youHandle, list, startY, endY, ownFrom, ownTo, fromRank, toRank,
                                fromScore, toScore](float t) {
                                   *progress = t;
                                   if (auto* rows = list.Get()) {
                                       rows->SetAnchoredPosition(
                                           {rows->AnchoredPosition().x, startY + (endY - startY) * t});
                                   }
                                   if (auto* row = youHandle.Get()) {
                                       row->GetTransform().SetLocalPosition(ownFrom + (ownTo - ownFrom) * t);
                                       // Rounds to the nearest rank on the way: halfway from 12 to
                                       // 5 is 8.5, which shows as 9. The score is counted in the
                                       // same manner.
                                       row->SetRankText(
                                           static_cast<int>(std::lround(fromRank + (toRank - fromRank) * t)));
                                       row->SetHighscoreText(static_cast<int>(
                                           std::lround(fromScore + (toScore - fromScore) * t)));
                                   }
                               },
                               1.0f, 0.75)
                    .SetEase(engine::Ease::Linear))
        .Append(EconomyView::ScaleTo(tweens, *own, 1.0f, 0.4, engine::Ease::OutSine));
    _newRankSequence.SetTimeMode(engine::TimeMode::Unscaled);
    _newRankSequence.OnComplete([youHandle, dotsHandle, blank, list, scrolling, toRank, toScore, onComplete] {
        // FillList doesn't hide the blank and the dots, so they have to go here, before onComplete
        // refills the list.
        SetPartShown(blank, false);
        SetPartShown(dotsHandle, false);
        if (auto* row = youHandle.Get()) {
            if (auto* rows = list.Get()) {
                // The row returns to the list before onComplete, because the refill sets its
                // anchored position and sibling index, and both mean a list slot only under the
                // content.
                row->GetTransform().SetParent(&rows->GetTransform(), true);
            }
            if (auto* climbing = row->GetComponent<Ui::IntendedOverlap>()) {
                climbing->SetEnabled(false); // back in its place
            }
            // Writes the exact final numbers. The count above works in floats, which can't hold
            // every integer beyond 16,777,216, so a large score might otherwise end slightly off.
            row->SetRankText(toRank);
            row->SetHighscoreText(toScore);
        }
        if (auto* scroll = scrolling.Get()) {
            scroll->SetEnabled(true);
        }
        if (onComplete) {
            onComplete();
        }
    });
}

// Only ends the tween. Returning the row to the list, hiding the helper rows and enabling the
// scroll view belong to the completion callback, so this suits a popup that is going away, not one
// that stays open.
void BaseMinigameResultPopup::StopNewRankSequence() {
    _newRankSequence.Kill();
    _newRankSequence = {};
}

// Stops an earlier fill first, so that two tweens never drive the same bar. The fill runs from the
// bar's current amount, which the template sets to 0, up to 1.
void BaseMinigameResultPopup::StartNextLevelCountdownBarFillTween() {
    StopNextLevelCountdownBarFillTween();
    if (engine::Image* fill = _nextLevelCountdownBarFillImage.Get()) {
        _nextLevelCountdownBarFillTween =
            EconomyView::FillTo(GetRuntime().Tweens(), *fill, 1.0f, _nextLevelCountdownBarFillTweenDuration,
                                _nextLevelCountdownBarFillTweenEase);
    }
}

void BaseMinigameResultPopup::StopNextLevelCountdownBarFillTween() {
    _nextLevelCountdownBarFillTween.Kill();
    _nextLevelCountdownBarFillTween = {};
}

// --- Tournament countdown ---------------------------------------------------------------------------

void BaseMinigameResultPopup::StartWeeklyTournamentCountdown() {
    StopWeeklyTournamentCountdownCoroutine();
    if (_weeklyMinigameLeaderboard && _isWeeklyTabActive) {
        _weeklyTournamentCountdownCoroutine = StartRoutine(WeeklyTournamentCountdown());
    }
}

void BaseMinigameResultPopup::StopWeeklyTournamentCountdownCoroutine() {
    StopRoutine(_weeklyTournamentCountdownCoroutine);
}

// Writes the same text to each countdown label. Without a tournament controller the remaining time
// counts as 0.
void BaseMinigameResultPopup::UpdateWeeklyTournamentCountdown() {
    WeeklyMinigameLeaderboardController* tournament = _weeklyMinigameLeaderboardController.Get();
    const int64_t left =
        tournament ? tournament->GetRemainingTimestampToWeeklyMinigameLeaderboardFinish() : 0;
    const std::string text = TimeController::GetPrettyTimeText(left, true);
    for (const auto& label : _weeklyTournamentCountdownBarTexts) {
        EconomyView::SetText(label, text);
    }
}

// Writes the time before its first wait, so the labels aren't blank when the tab opens, and then
// once a second in real time, independent of the game's time scale. It ends by itself when the
// tournament is over or its controller is gone, leaving the last text in place.
engine::Routine BaseMinigameResultPopup::WeeklyTournamentCountdown() {
    UpdateWeeklyTournamentCountdown();
    const double now = GetRuntime().GetTime().RealtimeSinceStartup();
    co_await engine::WaitForSecondsRealtime(now - std::floor(now));
    for (;;) {
        WeeklyMinigameLeaderboardController* tournament = _weeklyMinigameLeaderboardController.Get();
        if (tournament == nullptr || tournament->IsWeeklyMinigameLeaderboardFinished()) {
            co_return;
        }
        UpdateWeeklyTournamentCountdown();
        co_await engine::WaitForSecondsRealtime(1.0);
    }
}

// --- Tabs and buttons -----------------------------------------------------------------------------------

void BaseMinigameResultPopup::StyleTab(MinigameResultTab& tab, bool selected) {
    if (engine::Image* background = tab._tabBackgroundImage.Get()) {
        background->SetColor(selected ? _tabSelectedBackgroundColor : _tabUnselectedBackgroundColor);
    }
    if (engine::Image* shadow = tab._tabTopShadowImage.Get()) {
        shadow->SetColor(selected ? _tabSelectedTopShadowColor : _tabUnselectedTopShadowColor);
    }
    if (engine::Label* text = tab._tabText.Get()) {
        text->SetColor(selected ? _tabSelectedTextColor : _tabUnselectedTextColor);
    }
    if (engine::Label* underlay = tab._tabUnderlayText.Get()) {
        underlay->GetGameObject().SetActive(false);
        underlay->SetColor(selected ? _tabSelectedUnderlayTextColor : _tabUnselectedUnderlayTextColor);
        underlay->GetGameObject().SetActive(true);
    }
    if (engine::RectTransform* rect = tab._tabRectTransform.Get();
        rect != nullptr && _greenSeparatorRectTransform) {
        const int separator = _greenSeparatorRectTransform->GetTransform().SiblingIndex();
        const int mine = rect->GetTransform().SiblingIndex();
        // Drawn over the separator when selected, under it otherwise.
        int target = selected ? separator + 1 : separator;
        // Taking the tab out of a place before the separator moves the separator down by one, so
        // the separator's old index is then the place right after it. With the tab at 2 and the
        // separator at 4, target 4 leaves the separator at 3 and the tab at 4. A selected tab
        // coming from 6 goes to 5 instead, as nothing below it shifts.
        if (mine < separator && selected) {
            target = separator;
        } else if (mine > separator && !selected) {
            target = separator;
        }
        rect->GetTransform().SetSiblingIndex(target);
    }
    // The two panels fill the same area of the dialog, so the one of the unselected tab has to be
    // off.
    SetPartShown(tab._tabPanelRectTransform, selected);
}

// Brings the whole popup in line with _isWeeklyTabActive, so that flag must be set before the
// call. The countdown runs only while the weekly tab is open: it is stopped on the way to the
// all-time tab and started again on the way back.
void BaseMinigameResultPopup::ArrangeAppropriateUI() {
    // The tab that comes up shows the player's row; a climb under way keeps its list where it is.
    MinigameResultTab& shown = _isWeeklyTabActive ? _weekly : _allTime;
    if (_isWeeklyTabActive) {
        StyleTab(_allTime, false);
        StyleTab(_weekly, true);
    } else {
        StyleTab(_weekly, false);
        StopWeeklyTournamentCountdownCoroutine();
        StyleTab(_allTime, true);
    }
    if (!IsNewRankSequenceActive()) {
        FocusList(shown, shown._selfItemRectTransform.Get());
    }
    if (_isWeeklyTabActive) {
        StartWeeklyTournamentCountdown();
    }
}

void BaseMinigameResultPopup::OnWeeklyTabClicked() {
    PlayClickButtonAudio();
    OpenWeeklyTab();
}
void BaseMinigameResultPopup::OnAllTimeTabClicked() {
    PlayClickButtonAudio();
    OpenAllTimeTab();
}
// Apart from the click sound, this is what a press of the tab does. If the tab is already open
// nothing happens, which spares a restyle and keeps the player's own scrolling from being reset.
void BaseMinigameResultPopup::OpenWeeklyTab() {
    if (!_isWeeklyTabActive) {
        _isWeeklyTabActive = true;
        ArrangeAppropriateUI();
    }
}
void BaseMinigameResultPopup::OpenAllTimeTab() {
    if (_isWeeklyTabActive) {
        _isWeeklyTabActive = false;
        ArrangeAppropriateUI();
    }
}

// Tabs, Home and Next are switched together. While they are off the player can neither change tabs
// under a running sequence nor leave in the middle of it.
void BaseMinigameResultPopup::SetButtonsInteractableStatus(bool status) {
    for (const auto& button : {_weekly._tabButton, _allTime._tabButton, _homeButton, _nextButton}) {
        EconomyView::SetInteractable(button, status);
    }
}

void BaseMinigameResultPopup::OnHomeButtonClicked() {
    PlayClickButtonAudio();
    if (AnalyticsController* analytics = _analyticsController.Get()) {
        analytics->LeaderboardHomeClickedEvent();
    }
    Leave(true);
}

void BaseMinigameResultPopup::OnNextButtonClicked() {
    PlayClickButtonAudio();
    if (AnalyticsController* analytics = _analyticsController.Get()) {
        analytics->LeaderboardNextClickedEvent();
    }
    Leave(false);
}

// The common way out for Home and Next. The buttons go off first so that a second press can't ask
// for another scene, and the running parts are stopped before the scene change is requested. Home
// opens the menu with a loading screen; Next opens the active scene again by its name, which
// starts it afresh.
void BaseMinigameResultPopup::Leave(bool home) {
    SetButtonsInteractableStatus(false);
    StopNextLevelCountdownBarFillTween();
    StopWeeklyTournamentCountdownCoroutine();
    StopNewBestScoreSequence();
    SetPartShown(_nextLevelCountdownBarParent, false);
    SceneLoadingController* scenes = _sceneLoadingController.Get();
    if (scenes == nullptr) {
        return;
    }
    if (home) {
        scenes->OpenSceneWithLoading("MenuScene");
    } else {
        scenes->OpenScene(GetRuntime().Scenes().GetActiveScene().name, true);
    }
}

// --- Template -----------------------------------------------------------------------------------------

namespace {

// What differs between the tabs: the title, the sideways shift of the button, the number of
// top-place items, and how many list rows are visible at once. The last one sets only the window's
// height, not how many rows exist.
struct TabLayout {
    const char* title;
    float x;
    size_t topRows;
    size_t listRows;
};

// Builds one tab's button and panel and fills the handles in tab that the popup's methods work
// through. Each call adds its button and then its panel to the box, and the separator's place in
// drawing order depends on that sequence.
void BuildTab(engine::GameObject& box, BaseMinigameResultPopup& popup, MinigameResultTab& tab,
              const TabLayout& layout, std::function<void()> onClick) {
    // Under the dialog's title band.
    auto& button = Ui::TextButton(box, Ui::Place::Top({420, 110}, 172).Moved(layout.x, 0), layout.title,
                                  Ui::ButtonStyle::Secondary, std::move(onClick));
    tab._tabButton = &button;
    tab._tabRectTransform = button.GetComponent<engine::RectTransform>();
    tab._tabBackgroundImage = button.GetComponent<engine::Image>();
    auto& shadow = Ui::Node(button.GetGameObject(), "TopShadow", Ui::Place::Band(10, 0));
    tab._tabTopShadowImage = &shadow.AddComponent<engine::Image>();
    tab._tabUnderlayText = &Ui::Text(button.GetGameObject(), Ui::Place::Fill().Moved(3, -3), layout.title,
                                     {Ui::FontSize::Button, Ui::Palette::Shadow, true});
    tab._tabText = &Ui::Text(button.GetGameObject(), Ui::Place::Fill(), layout.title,
                             {Ui::FontSize::Button, Ui::Palette::Text, true});

    auto& panel = Ui::Panel(box, Ui::Place::Center({900, 1160}, {0, -80}), Ui::PanelStyle::Inset());
    tab._tabPanelRectTransform = panel.GetGameObject().GetComponent<engine::RectTransform>();
    // Runs down the panel as items are added. Three top places stand at 30, 170 and 310 and leave
    // 450, so the list starts at 460 and its five rows end at 1060. Without top places it starts
    // at 40 and eight rows end at 1000. Both fit the panel's height of 1160.
    float top = 30.0f;
    for (size_t i = 0; i < layout.topRows; ++i) {
        tab._topRankItems.push_back(&BuildLeaderboardTopRankItem(
            panel.GetGameObject(), Ui::Place::Top({860, 130}, top), static_cast<int>(i) + 1));
        top += 140.0f;
    }
    // The list scrolls under a window of `listRows` rows and holds up to kListRows of the board.
    auto& viewport =
        Ui::Node(panel.GetGameObject(), "List",
                 Ui::Place::Top({860, kListRowHeight * static_cast<float>(layout.listRows)}, top + 10));
    // Clips the rows to the window. The player's row relies on it too, as it is moved under this
    // same object during a climb.
    viewport.AddComponent<engine::RectMask2D>();
    auto& scroll = viewport.AddComponent<engine::ScrollRect>();
    scroll.Horizontal = false;
    scroll.Movement = engine::ScrollRect::MovementType::Clamped;
    auto& list = Ui::Node(viewport, "Content",
                          Ui::Place::Top({860, kListRowHeight * static_cast<float>(layout.listRows)}, 0));
    scroll.SetViewport(viewport.GetComponent<engine::RectTransform>());
    scroll.SetContent(list.GetComponent<engine::RectTransform>());
    tab._scrollRect = &scroll;
    tab._listContent = list.GetComponent<engine::RectTransform>();
    for (size_t i = 0; i < kListRows; ++i) {
        // The row is 12 shorter than the slot, which leaves the gap between neighbours. All rows
        // are created at the same place, and PlaceListRow then spreads them out.
        auto& row = BuildLeaderboardItem(list, Ui::Place::Top({860, kListRowHeight - 12}, 0));
        PlaceListRow(row, i);
        tab._otherItems.push_back(&row);
    }
    auto& you = BuildLeaderboardItem(list, Ui::Place::Top({860, kListRowHeight - 12}, 0), true);
    you.GetGameObject().SetActive(false);
    tab._youItem = &you;
    auto& dots = BuildLeaderboardItem(list, Ui::Place::Top({860, kListRowHeight - 12}, 0));
    // A plain row of dots: no rank, no score, never loading.
    for (const auto& rank : dots._rankTexts) {
        EconomyView::SetText(rank, "");
    }
    // With the list emptied, later rank texts have nothing to write to, so the row keeps showing
    // dots only.
    dots._rankTexts.clear();
    dots.SetPreloaderStatus(false);
    EconomyView::SetText(dots._nicknameText, "...");
    EconomyView::SetText(dots._highscoreText, "");
    dots.GetGameObject().SetActive(false);
    Ui::AllowOverlap(dots.GetGameObject(),
                     "the row of dots stands over the last row while the player's row climbs");
    tab._threeDotsItem = &dots;
    auto& invisible = BuildLeaderboardItem(list, Ui::Place::Top({860, kListRowHeight - 12}, 0));
    // The row takes up its slot like any other, and its zero alpha makes it look like a gap. An
    // inactive row couldn't serve here, since the climb needs a placed transform to measure where
    // the player's row should end.
    invisible.GetGameObject().AddComponent<engine::CanvasGroup>().SetAlpha(0.0f);
    invisible.GetGameObject().SetActive(false);
    tab._invisibleLeaderboardItem = &invisible;
    // The trophy starts as a child of the player's row, hidden, and MoveTrophy hands it on to a
    // top-place item when the player stands there.
    auto& trophy = Ui::Icon(you.GetGameObject(), Ui::Place::Center({70, 70}), engine::IconShape::Star,
                            Ui::Palette::Gold);
    trophy.GetGameObject().SetActive(false);
    tab._newBestScoreTrophyBadgeImage = &trophy;
    (void)popup;
}

// One layout for both versions of the popup; only the component type put on the root differs. The
// builder captures nothing and gets all it needs from the root it is given.
template <class TPopup> engine::Template ResultPopupTemplate(const char* name) {
    return {
        name, [](engine::GameObject& root) {
            auto& popup = MakeViewRoot<TPopup>(root);
            auto& dialog = Ui::Dialog(root, {1000, 1720}, "Results");
            engine::GameObject& box = dialog.GetGameObject();
            popup._popupParentRectTransform = box.GetComponent<engine::RectTransform>();
            // The tab that is not chosen reads dimmer, yet readable on its button.
            popup._tabUnselectedTextColor = Ui::Palette::TextMuted;
            // The buttons are 420 wide and shifted by 220 to either side, so 20 remains between
            // them. The weekly tab shows 8 list rows and no top places; the all-time tab shows 3
            // top places above 5 rows.
            BuildTab(box, popup, popup._weekly, {"Weekly", -220, 0, 8},
                     [&popup] { popup.OnWeeklyTabClicked(); });
            BuildTab(box, popup, popup._allTime, {"All Time", 220, 3, 5},
                     [&popup] { popup.OnAllTimeTabClicked(); });
            auto& separator =
                Ui::Panel(box, Ui::Place::Top({900, 12}, 282),
                          {Ui::Palette::Primary, Ui::Palette::Primary, 0.0f, 0.0f, {0, 0}, {0, 0, 0, 0}});
            popup._greenSeparatorRectTransform =
                separator.GetGameObject().GetComponent<engine::RectTransform>();
            // Separator between the two tab buttons and their panels in drawing order.
            separator.GetGameObject().GetTransform().SetSiblingIndex(
                popup._allTime._tabRectTransform->GetTransform().SiblingIndex());
            auto& countdown = Ui::Text(box, Ui::Place::Top({600, 56}, 298), "", Ui::TextStyle::Caption());
            popup._weeklyTournamentCountdownBarTexts.push_back(&countdown);
            engine::Button& home =
                Ui::TextButton(box, Ui::Place::Bottom({400, 140}, 50).Moved(-220, 0), "Home",
                               Ui::ButtonStyle::Secondary, [&popup] { popup.OnHomeButtonClicked(); });
            popup._homeButton = &home;
            popup._homeButtonRectTransform = home.GetComponent<engine::RectTransform>();
            engine::Button& next =
                Ui::TextButton(box, Ui::Place::Bottom({400, 140}, 50).Moved(220, 0), "Next",
                               Ui::ButtonStyle::Primary, [&popup] { popup.OnNextButtonClicked(); });
            popup._nextButton = &next;
            popup._nextButtonRectTransform = next.GetComponent<engine::RectTransform>();
            // Hidden and empty at first. Leave hides it again, and the fill tween works on the
            // image added to this same object.
            auto& bar = Ui::Node(box, "NextLevelBar", Ui::Place::Bottom({600, 20}, 20));
            bar.SetActive(false);
            popup._nextLevelCountdownBarParent = &bar;
            auto& fill = bar.AddComponent<engine::Image>();
            fill.SetImageType(engine::Image::Type::Filled);
            fill.SetFillAmount(0.0f);
            fill.SetColor(Ui::Palette::Primary);
            popup._nextLevelCountdownBarFillImage = &fill;
            // Placed on the root after the dialog, so it draws over the boards, and it stays
            // hidden until the best-score sequence shows it.
            auto& badge =
                Ui::Icon(root, Ui::Place::Center({420, 420}), engine::IconShape::Star, Ui::Palette::Gold);
            badge.GetGameObject().SetActive(false);
            Ui::AllowOverlap(badge.GetGameObject(), "the new-best badge pops over the boards for a moment");
            popup._newBestScoreBadgeImage = badge.GetComponent<engine::RectTransform>();
            auto& confetti = EconomyView::Confetti(root, Ui::Place::Center({40, 40}), 60);
            confetti.GetGameObject().SetActive(false);
            popup._confettiParticle = &confetti;
            auto& landing = EconomyView::Flash(root, Ui::Place::Center({20, 20}));
            landing.GetGameObject().SetActive(false);
            popup._trophyBadgeLandingParticle = &landing;
            popup._popupOpeningAudioSource =
                &EconomyView::Sound(root, engine::AudioClip::Tone("result-open", 523.0f, 0.3f,
                                                                  engine::Waveform::Sine, 0.35f, 784.0f));
            popup._confettiExplosionAudioSource =
                &EconomyView::Sound(root, engine::AudioClip::Noise("confetti-burst", 0.35f, 0.3f, 11));
            popup._trophyBadgeLandingAudioSource =
                &EconomyView::Sound(root, engine::AudioClip::Tone("trophy-land", 880.0f, 0.2f,
                                                                  engine::Waveform::Triangle, 0.4f, 1320.0f));
        }};
}

} // namespace

engine::Template MinigameResultPopupTemplate() {
    return ResultPopupTemplate<MinigameResultPopup>("MinigameResultPopup");
}
engine::Template MinigameResultPopupABTemplate() {
    return ResultPopupTemplate<MinigameResultPopupAB>("MinigameResultPopupAB");
}

} // namespace Assets::Scripts
