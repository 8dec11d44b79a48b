/*
 * Declares a popup whose scene parts are public handles and whose working state is private: the
 * reward, the callbacks and the board. ArrangePopup, Awake and OnDestroy override hooks of Popup,
 * so the base class decides when they run. The board is optional, so code reading it through
 * ShownLeaderboard must allow for there being none.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/views/Popup.h"
#include "menu/LeaderboardRows.h"
#include "player/model/dto/LeaderboardDTOs.h"

namespace Assets::Scripts {

// Forward declarations are enough here because the class holds these controllers only through
// handles; code that calls into them needs their full headers.
class UserController;
class WeeklyMinigameLeaderboardController;

// A closed week's tournament prize: the prize, the winning board's first places with the player's own
// place marked, and one button that claims it. The popup credits nothing: its opener's claim callback
// does. It cannot be left by the back key, only by claiming.
class WeeklyMinigameTournamentRewardPopup : public Popup {
public:
    using RewardDTO = Model::DTO::Reward::WeeklyMinigameLeaderboardRewardDTO;
    using BoardDTO = Model::DTO::Leaderboard::WeeklyMinigameLeaderboardDTO;

    engine::Handle<engine::Image> _minigameIconImage;
    std::vector<engine::Handle<engine::Label>> _minigameNameTexts;
    engine::Handle<engine::Image> _earnedRewardImage;
    std::vector<engine::Handle<engine::Label>> _prizeAmountTexts;
    engine::Sprite _prize25Sprite, _prize50Sprite, _prize100Sprite;
    engine::Handle<engine::Button> _getRewardButton;
    engine::Handle<engine::RectTransform> _popupParentRectTransform;
    engine::Handle<engine::RectTransform> _leaderboardTopRankItemsRectTransform, _buttonsRectTransform;
    std::vector<engine::Handle<LeaderboardTopRankItemUI>> _leaderboardTopRankItems;
    float _targetAspectRatio = 0.565f;
    float _wideScreenPopupScaleMultiplier = 0.75f;

    void ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) override;
    void OnGetMinigameLeaderboards();
    void OnGetRewardButtonClicked();
    void SetLeaderboardPreloaderStatus(bool on);
    // Takes an optional, so a caller with no icon can still call it, passing an empty value.
    void SetMinigameIconSprite(const std::optional<engine::Sprite>& sprite);
    void SetMinigameNameText(const std::string& name);
    void SetButtonsInteractableStatus(bool status);

    // Returns a reference to the popup's own member, so it must not be kept after the popup is
    // gone; copy the board to hold it longer.
    const std::optional<BoardDTO>& ShownLeaderboard() const { return _weeklyMinigameLeaderboard; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PrepareLeaderboard();
    void FillRows();

    engine::Handle<UserController> _userController;
    engine::Handle<WeeklyMinigameLeaderboardController> _weeklyMinigameLeaderboardController;
    engine::Subscription _leaderboardsAnswered;
    std::optional<RewardDTO> _weeklyMinigameLeaderboardReward;
    // Takes the reward by value: the receiver gets its own copy and does not depend on the popup's
    // lifetime.
    std::function<void(RewardDTO)> _onClaimReward;
    Action _onPopupOpen, _onPopupClose;
    std::optional<BoardDTO> _weeklyMinigameLeaderboard;
    // Starts false, so each new popup instance begins unclaimed.
    bool _isClaimed = false;
};

engine::Template WeeklyMinigameTournamentRewardPopupTemplate();

} // namespace Assets::Scripts
