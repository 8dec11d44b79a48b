/*
 * Declares the popup that shows how full the star chest is and the page that opens it, with the
 * templates that build them. The public handles are filled by the templates, and the methods check
 * them at use, so an absent widget is skipped. The private fields hold what waking and arranging
 * take in, and the page's flag and sequences track how far the opening has come.
 */
#pragma once

#include <functional>
#include <memory>

#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/models/RewardModels.h"
#include "framework/ui/views/Popup.h"
#include "player/model/QuestData.h"

namespace Assets::Scripts {

class UserController;
class PopupController;
class PowerUpController;

// The star chest's progress: stars in the chest out of its size, and Continue.
class StarChestQuestInfoPopup : public Popup {
public:
    engine::Handle<engine::Button> _closeButton;
    engine::Handle<engine::Button> _continueButton;
    engine::Handle<engine::Image> _progressImage;
    engine::Handle<engine::Label> _progressText;

    void ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) override;
    void OnCloseButtonClicked() override;
    void OnContinueButtonClicked();

protected:
    void Awake() override;

private:
    engine::Handle<UserController> _userController;
    engine::Handle<PopupController> _popupController;
    // A copy taken when the popup wakes, not a live view of the user's progress.
    StarChestQuestData _starChestQuestData;
    Action _onContinue;
    Action _onPopupClose;
};

// The full-screen page of one full chest: a tap opens the chest (the reward is granted then), a second
// tap closes the page. The back key does nothing here.
class StarChestQuestRewardPage : public Page {
public:
    using ChestQuestReward = VornGames::Common::Scripts::ChestQuestReward;

    engine::Handle<engine::Button> _nextButton;
    engine::Handle<engine::Image> _chestImage;
    engine::Handle<engine::Image> _goldRewardImage;
    engine::Handle<engine::Image> _powerUpRewardImage;
    engine::Handle<engine::Label> _descriptionText;
    engine::Handle<engine::Label> _goldAmountText;
    engine::Handle<engine::Label> _powerUpAmountText;
    engine::Sprite _openChestSprite;
    engine::Sprite _closedChestSprite;
    engine::Handle<engine::RectTransform> _chestImageRectTransform;
    engine::Handle<engine::RectTransform> _descriptionRectTransform;
    engine::Handle<engine::RectTransform> _rewardsRectTransform;
    engine::Handle<engine::RectTransform> _goldRewardRectTransform;
    engine::Handle<engine::RectTransform> _powerUpRewardRectTransform;

    void ArrangePage(const std::shared_ptr<PageArgs>& pageArgs) override;
    void OnNextButtonClicked();
    // Turned off whenever a state is arranged, and on again by the end of that state's sequence.
    void SetNextButtonInteractableStatus(bool status);
    void StopShowChestSequence();
    void StopOpenChestSequence();

    bool IsChestOpened() const { return _isChestOpened; }
    // True when a power-up comes with the gold.
    bool IsRewardChestContainsTwoReward() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ResetView();
    void ArrangeClosedState();
    void ArrangeOpenedState();
    void StartShowChestSequence();
    void StartOpenChestSequence();

    engine::Handle<PowerUpController> _powerUpController;
    // Goes from false to true on the first tap and is set back only when the page wakes.
    bool _isChestOpened = false;
    // The two animations, each empty when it is not running; both are killed when the page is
    // destroyed.
    engine::Sequence _showSequence;
    engine::Sequence _openSequence;
    ChestQuestReward _chestQuestReward;
    // Receives a copy of the reward on the first tap; it may be empty.
    std::function<void(ChestQuestReward)> _onRewardChestOpen;
    Action _onPageClose;
};

engine::Template StarChestQuestInfoPopupTemplate();
engine::Template StarChestQuestRewardPageTemplate();

} // namespace Assets::Scripts
