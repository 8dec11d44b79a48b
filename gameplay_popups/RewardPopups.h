#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/models/RewardModels.h"
#include "framework/ui/views/Popup.h"
#include "gameplay_popups/RewardedAdButton.h"

namespace Assets::Scripts {
class BaseGoldBarUI;
class AdvertisementController;
class SupportLogController;
class PowerUpController;
} // namespace Assets::Scripts

namespace Assets::VornGames::Game::Scripts {

// Where the reward cells of a reward popup go, by how many rewards it shows: gold always, stars when
// there are some, then each power-up; without stars the power-ups move up into the stars' cell, and on.
struct RewardPopupLayout {
    engine::Vector2 frameSize;
    bool verticalSeparator = false;
    engine::Vector2 verticalSeparatorSize, verticalSeparatorPosition;
    bool horizontalSeparator = false;
    engine::Vector2 gold, stars, firstPowerUp, secondPowerUp, thirdPowerUp;
};
RewardPopupLayout RewardPopupLayoutFor(int totalRewardCount, bool withStars = true);

// What every reward popup does with the gold it pays: the bar is shown (drawn above the popups' dark
// overlay) and frozen while the ledger is credited, the coins fly into it, and 0.2 s after they land the
// bar hides and the popup closes. Without a bar or without gold the popup closes at once.
class GoldRewardPopup : public ::Assets::Scripts::Popup {
public:
    static constexpr const char* kPlacement = "ClaimX2Second";
    static constexpr float kCloseDelayAfterFlight = 0.2f;

    using ClaimWithMultiplier = std::function<void(float, int, int)>;

    bool IsAnswered() const { return _answered; }

protected:
    void Awake() override;
    void OnDestroy() override;
    // The bar without its plus part, shown for the flight.
    void ShowGoldBarForFlight();
    void SetGoldBarFreezeStatus(bool freeze);
    void HideGoldBarAndClose();
    void CollectGoldToGoldBar(int goldAmount);

    engine::Handle<::Assets::Scripts::AdvertisementController> _advertisementController;
    engine::Handle<::Assets::Scripts::SupportLogController> _supportLogController;
    engine::Handle<::Assets::Scripts::PowerUpController> _powerUpController;
    engine::Handle<::Assets::Scripts::BaseGoldBarUI> _goldBarUI;
    std::function<void()> _onClose;
    engine::RoutineHandle _adCheckRoutine;
    // Set by the first answer; no other is taken after it.
    bool _answered = false;

private:
    engine::Handle<engine::Canvas> _liftedGoldBar;
};

// The checkpoint and stage reward popups: the reward, "GET x2" for a rewarded video and "NO THANKS".
// They pay nothing themselves: the answer goes to the record's callbacks, exactly one of them per
// popup, then the gold flies into the gold bar and the popup closes. Once an answer is taken no other
// is, the back key and a late video included.
class RewardPopup : public GoldRewardPopup {
public:
    engine::Handle<engine::RectTransform> _popupBorderRectTransform;
    engine::Handle<engine::GameObject> _goldRewardParent, _starRewardParent, _firstPowerUpRewardParent,
        _secondPowerUpRewardParent, _thirdPowerUpRewardParent, _verticalSeparator, _horizontalSeparator;
    engine::Handle<engine::Label> _goldRewardAmountText, _starRewardAmountText, _firstPowerUpRewardAmountText,
        _secondPowerUpRewardAmountText;
    engine::Handle<engine::Image> _firstPowerUpRewardImage, _secondPowerUpRewardImage,
        _thirdPowerUpRewardImage;
    engine::Handle<engine::Label> _claimX2ButtonText, _continueButtonText;
    engine::Handle<engine::Button> _closeButton, _continueButton;
    RewardedAdButton _claimX2;

    void OnCloseButtonClicked() override { OnContinueButtonClicked(); }
    void OnContinueButtonClicked();
    void OnClaimX2ButtonClicked();
    void OnRewardedClosed(bool isSuccessful);
    void SetButtonInteractableStatus(bool status);

    int EarnedGoldAmount() const { return _earnedGoldAmount; }
    int EarnedGoldAmountX2() const { return _earnedGoldAmountX2; }
    int TotalRewardCount() const { return _totalRewardCount; }

protected:
    // The screen fit of the popup's frame.
    virtual void FitToScreen() = 0;
    virtual const char* ClaimX2LogLine() const = 0;
    void Arrange(const ::Assets::VornGames::Common::Scripts::ScoreRewardProgressReward& reward,
                 engine::Handle<::Assets::Scripts::BaseGoldBarUI> goldBar, std::function<void()> onContinue,
                 ClaimWithMultiplier onClaimX2, std::function<void()> onClose);

private:
    void ResetUI();
    void ArrangeAppropriateUI(const ::Assets::VornGames::Common::Scripts::ScoreRewardProgressReward& reward);

    int _earnedGoldAmount = 0, _earnedGoldAmountX2 = 0, _earnedGoldAmountDiff = 0, _totalRewardCount = 0;
    std::function<void()> _onContinue;
    ClaimWithMultiplier _onClaimX2;
};

// A checkpoint's reward; on a tablet its frame is 0.8 of the template's size.
class ScoreRewardPopup : public RewardPopup {
public:
    void ArrangePopup(const std::shared_ptr<::Assets::Scripts::PopupArgs>& popupArgs) override;

protected:
    void FitToScreen() override;
    const char* ClaimX2LogLine() const override { return "OnScoreRewardPopupClaimX2Clicked"; }
};

// A stage's reward; on a screen wider than 0.565 of its height the frame shrinks to keep its width.
class StageRewardPopup : public RewardPopup {
public:
    void ArrangePopup(const std::shared_ptr<::Assets::Scripts::PopupArgs>& popupArgs) override;

protected:
    void FitToScreen() override;
    const char* ClaimX2LogLine() const override { return "OnStageRewardPopupClaimX2Clicked"; }
};

engine::Template ScoreRewardPopupTemplate();
engine::Template StageRewardPopupTemplate();

} // namespace Assets::VornGames::Game::Scripts
