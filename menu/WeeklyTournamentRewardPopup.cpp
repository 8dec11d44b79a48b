/*
 * Shows a finished weekly tournament to a player who has won a prize and lets them claim it once.
 * ArrangePopup takes the reward from its record, shows the place and prize at once, and fills the
 * top rows from the leaderboard controller's stored board. If a request for the boards is still
 * running, the rows keep their preloaders until the controller's event calls FillRows. Claiming
 * passes the reward to the opener's callback and then closes the popup.
 */
#include "menu/WeeklyTournamentRewardPopup.h"

#include "engine/Console.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/ViewLayout.h"
#include "framework/utils/CommonUtil.h"
#include "menu/LeaderboardRules.h"
#include "player/UserController.h"
#include "player/WeeklyMinigameLeaderboardController.h"
#include "player/WeeklyTournamentRewardArgs.h"

namespace Assets::Scripts {

namespace Rules = LeaderboardRules;
using VornGames::Common::Scripts::CommonUtil;

void WeeklyMinigameTournamentRewardPopup::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _weeklyMinigameLeaderboardController = registry->WeeklyMinigameLeaderboardController;
    }
    _weeklyMinigameLeaderboardReward.reset();
    _onClaimReward = {};
    _onPopupOpen = {};
    _onPopupClose = {};
    _weeklyMinigameLeaderboard.reset();
    if (WeeklyMinigameLeaderboardController* tournament = _weeklyMinigameLeaderboardController.Get()) {
        // The subscription goes through a handle, so an event that comes after the popup is
        // destroyed finds null and does nothing.
        engine::Handle<WeeklyMinigameTournamentRewardPopup> self(this);
        _leaderboardsAnswered = tournament->OnGetMinigameLeaderboards.Subscribe([self] {
            if (auto* popup = self.Get()) {
                popup->OnGetMinigameLeaderboards();
            }
        });
    }
}

void WeeklyMinigameTournamentRewardPopup::OnDestroy() {
    _leaderboardsAnswered.Reset();
}

void WeeklyMinigameTournamentRewardPopup::ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) {
    // A record of another kind is logged and leaves no new reward, but its open and close
    // callbacks are still taken, so the popup can be shown and closed as usual.
    if (auto args = std::dynamic_pointer_cast<WeeklyMinigameTournamentRewardPopupArgs>(popupArgs)) {
        _weeklyMinigameLeaderboardReward = args->WeeklyMinigameLeaderboardRewardDTO;
        _onClaimReward = args->OnClaimReward;
    } else {
        engine::Console::LogError(
            "[WeeklyMinigameTournamentRewardPopup] -> arranged with a record of another kind");
    }
    _onPopupOpen = popupArgs->OnPopupOpen;
    _onPopupClose = popupArgs->OnPopupClose;

    if (engine::RectTransform* content = _popupParentRectTransform.Get();
        content != nullptr && Rules::IsWideScreen(CommonUtil::AspectRatio(), _targetAspectRatio)) {
        const float s = _wideScreenPopupScaleMultiplier;
        // Sets the scale outright and does not multiply the present one, so arranging the popup
        // again cannot make it grow or shrink further.
        content->GetTransform().SetLocalScale({s, s, s});
    }

    // On for each row at first; FillRows turns it off once there is a board to show.
    SetLeaderboardPreloaderStatus(true);
    // The player's place shows at once, while the board is still on its way.
    if (_weeklyMinigameLeaderboardReward) {
        const int rank = _weeklyMinigameLeaderboardReward->rank;
        // Ranks start at 1 and the list at 0, so with three rows rank 3 marks index 2, while rank
        // 0 or 4 marks none.
        if (rank >= 1 && rank <= static_cast<int>(_leaderboardTopRankItems.size())) {
            if (LeaderboardTopRankItemUI* own = _leaderboardTopRankItems[rank - 1].Get()) {
                own->SetYouContentStatus(true);
                own->SetPreloaderContentStatus(true);
            }
        }
        // For an amount without a known prize, the labels and the picture keep what they had.
        if (auto prize = Rules::PrizeFor(_weeklyMinigameLeaderboardReward->reward.coinAmount)) {
            for (const auto& label : _prizeAmountTexts) {
                if (engine::Label* target = label.Get()) {
                    target->SetText(prize->text);
                }
            }
            if (engine::Image* image = _earnedRewardImage.Get()) {
                image->SetSprite(prize->picture == Rules::PrizePicture::Prize25   ? _prize25Sprite
                                 : prize->picture == Rules::PrizePicture::Prize50 ? _prize50Sprite
                                                                                  : _prize100Sprite);
            }
        }
    }

    WeeklyMinigameLeaderboardController* tournament = _weeklyMinigameLeaderboardController.Get();
    // While a request is running its answer will fill the rows, so nothing is read from the store
    // yet. Otherwise no event may be coming, and the stored board has to be used now.
    if (tournament == nullptr || !tournament->IsGetLeaderboardRequestInProgress()) {
        FillRows();
    }
    // Runs last, when the popup is already laid out.
    if (_onPopupOpen) {
        _onPopupOpen();
    }
}

// Takes its own copy of the stored board and puts it in rank order. Without a reward there is no
// game id to look up, so nothing happens. If no board is found, a copy from an earlier call stays
// in use.
void WeeklyMinigameTournamentRewardPopup::PrepareLeaderboard() {
    if (!_weeklyMinigameLeaderboardReward) {
        return;
    }
    const std::string& gameId = _weeklyMinigameLeaderboardReward->gameId;
    WeeklyMinigameLeaderboardController* tournament = _weeklyMinigameLeaderboardController.Get();
    if (tournament != nullptr) {
        if (const BoardDTO* cached = tournament->GetWeeklyMinigameWinningLeaderboardIfExist(gameId)) {
            // Copied because the stored board may be deleted further down; the popup can then
            // still draw its rows.
            _weeklyMinigameLeaderboard = *cached;
        }
    }
    const std::string userId = _userController ? _userController->GetUserId() : std::string();
    if (_weeklyMinigameLeaderboard) {
        auto& rows = _weeklyMinigameLeaderboard->weeklyMinigameLeaderboardDataArr;
        // FillRows uses a row's index as its place, so the order has to be right before it runs.
        rows = Rules::SortByRank(std::move(rows));
    }
    // A board that lacks the player's own row cannot be the full result for someone who won a
    // prize, so it is not kept in the store. It is still shown this time.
    if (!_weeklyMinigameLeaderboard ||
        !Rules::FindOwnRow(_weeklyMinigameLeaderboard->weeklyMinigameLeaderboardDataArr, userId)) {
        // Fetched again at the next opening.
        if (tournament != nullptr) {
            tournament->DeleteWeeklyMinigameWinningLeaderboardIfExist(gameId);
        }
    }
}

void WeeklyMinigameTournamentRewardPopup::FillRows() {
    PrepareLeaderboard();
    if (!_weeklyMinigameLeaderboard) {
        // No board yet: the preloaders and the early mark on the player's place stay as
        // ArrangePopup left them.
        return;
    }
    // All rows are cleared first because the board may have fewer entries than the popup has
    // places. With two entries and three places, the third stays empty and does not keep old
    // content. This also removes the early mark, which is set again below from the board itself.
    for (const auto& item : _leaderboardTopRankItems) {
        if (LeaderboardTopRankItemUI* row = item.Get()) {
            row->SetPlayerDataContentStatus(false);
            row->SetYouContentStatus(false);
        }
    }
    const std::string userId = _userController ? _userController->GetUserId() : std::string();
    const auto& rows = _weeklyMinigameLeaderboard->weeklyMinigameLeaderboardDataArr;
    // Only as many places as the popup has rows for; the rest of the board is not drawn.
    for (size_t i = 0; i < _leaderboardTopRankItems.size() && i < rows.size(); ++i) {
        LeaderboardTopRankItemUI* widget = _leaderboardTopRankItems[i].Get();
        if (widget == nullptr) {
            continue;
        }
        const bool own = Rules::IsOwnRow(rows[i].userId, userId);
        // The player's own row takes the name from the local user, so a nickname changed since the
        // board was made shows correctly.
        const std::string nickname =
            own && _userController ? _userController->GetNickname() : rows[i].nickname;
        widget->InitializeTopRankItem(rows[i].score, nickname);
        widget->SetPlayerDataContentStatus(true);
        widget->SetYouContentStatus(own);
    }
    SetLeaderboardPreloaderStatus(false);
}

void WeeklyMinigameTournamentRewardPopup::OnGetMinigameLeaderboards() {
    // The event carries no board, so FillRows looks it up in the controller again; it can run more
    // than once because it clears the rows first.
    FillRows();
}

void WeeklyMinigameTournamentRewardPopup::SetLeaderboardPreloaderStatus(bool on) {
    for (const auto& item : _leaderboardTopRankItems) {
        if (LeaderboardTopRankItemUI* row = item.Get()) {
            row->SetPreloaderStatus(on);
        }
    }
}

void WeeklyMinigameTournamentRewardPopup::SetMinigameIconSprite(const std::optional<engine::Sprite>& sprite) {
    // Without a sprite the icon keeps the one it has, which at first is the template's star.
    if (engine::Image* icon = _minigameIconImage.Get(); icon != nullptr && sprite) {
        icon->SetSprite(*sprite);
    }
}

void WeeklyMinigameTournamentRewardPopup::SetMinigameNameText(const std::string& name) {
    for (const auto& label : _minigameNameTexts) {
        if (engine::Label* target = label.Get()) {
            target->SetText(name);
        }
    }
}

void WeeklyMinigameTournamentRewardPopup::SetButtonsInteractableStatus(bool status) {
    if (engine::Button* button = _getRewardButton.Get()) {
        button->SetInteractable(status);
    }
}

void WeeklyMinigameTournamentRewardPopup::OnGetRewardButtonClicked() {
    // One prize, one claim, however many taps reach the button before it greys out.
    if (_isClaimed) {
        return;
    }
    // Set before anything else runs, so a second tap is turned away even if it comes while the
    // claim callback is working. Nothing here sets it back.
    _isClaimed = true;
    PlayClickButtonAudio();
    SetButtonsInteractableStatus(false);
    if (_onClaimReward && _weeklyMinigameLeaderboardReward) {
        _onClaimReward(*_weeklyMinigameLeaderboardReward);
    }
    WeeklyMinigameLeaderboardController* tournament = _weeklyMinigameLeaderboardController.Get();
    // Counted after the claim callback, so a reward it has already taken off the list is not
    // counted again. Without a controller the count is 0.
    const int remaining = tournament ? tournament->GetClaimableWeeklyMinigameLeaderboardRewardsCount() : 0;
    // The flag is true only when no reward is left to claim; with 2 remaining it is false.
    ClosePopup(remaining <= 0, _onPopupClose);
}

// --- Template -----------------------------------------------------------------------------------------

engine::Template WeeklyMinigameTournamentRewardPopupTemplate() {
    return {"WeeklyMinigameTournamentRewardPopup", [](engine::GameObject& root) {
                auto& popup = MakeViewRoot<WeeklyMinigameTournamentRewardPopup>(root);
                auto& box = Ui::Dialog(root, {960, 1500}, "Weekly Tournament");
                engine::GameObject& content = box.GetGameObject();
                popup._popupParentRectTransform = content.GetComponent<engine::RectTransform>();
                popup._minigameIconImage = &Ui::Icon(content, Ui::Place::Center({110, 110}, {-300, 540}),
                                                     engine::IconShape::Star, Ui::Palette::Star);
                popup._minigameNameTexts.push_back(&Ui::Text(content, Ui::Place::Center({560, 80}, {40, 540}),
                                                             "Merge Rush", Ui::TextStyle::Heading()));
                // The three prize pictures have to be in place before ArrangePopup picks one of
                // them by the prize.
                popup._prize25Sprite = engine::Sprite::Ellipse("prize25", Ui::Hex(0xD08A4E));
                popup._prize50Sprite = engine::Sprite::Ellipse("prize50", Ui::Hex(0xC9D1E4));
                popup._prize100Sprite = engine::Sprite::Ellipse("prize100", Ui::Palette::Gold);
                popup._earnedRewardImage = &Ui::Icon(content, Ui::Place::Center({220, 220}, {-150, 330}),
                                                     engine::IconShape::Ring, Ui::Palette::Text);
                // The "0" stays visible if the reward's amount matches no known prize.
                popup._prizeAmountTexts.push_back(
                    &Ui::Text(content, Ui::Place::Center({340, 140}, {140, 330}), "0",
                              {Ui::FontSize::Title + 20, Ui::Palette::Gold, true}));
                auto& rows = Ui::Node(content, "TopRanks", Ui::Place::Center({840, 600}, {0, -80}));
                popup._leaderboardTopRankItemsRectTransform = rows.GetComponent<engine::RectTransform>();
                // Rows start at 20, 215 and 410, each 170 high with a gap of 25, so the last ends
                // at 580 inside the 600 high box. They are added in order with i + 1 as the rank,
                // which is why ArrangePopup can find a place at rank - 1.
                for (int i = 0; i < 3; ++i) {
                    popup._leaderboardTopRankItems.push_back(&BuildLeaderboardTopRankItem(
                        rows, Ui::Place::Top({840, 170}, 20.0f + 195.0f * static_cast<float>(i)), i + 1));
                }
                auto& buttons = Ui::Node(content, "Buttons", Ui::Place::Bottom({840, 170}, 60));
                popup._buttonsRectTransform = buttons.GetComponent<engine::RectTransform>();
                popup._getRewardButton =
                    &Ui::TextButton(buttons, Ui::Place::Center({560, 160}), "Claim", Ui::ButtonStyle::Primary,
                                    [&popup] { popup.OnGetRewardButtonClicked(); });
            }};
}

} // namespace Assets::Scripts
