/*
 * Declares the popup that shows the progress of the bank and offers its purchase, and the page
 * that reveals the gold. Both take their data and callbacks through an Arrange call, and that call
 * also starts the popup's purchase listening and the page's first animation. The widget handles
 * are public because the template functions fill them from outside, while state and callbacks stay
 * private. An instance is therefore built by its template first and arranged afterwards.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/models/ProductTypes.h"
#include "framework/models/RewardModels.h"
#include "framework/ui/views/Popup.h"
#include "live/OfferPurchase.h"
#include "player/model/QuestData.h"

namespace Assets::Scripts {

// Names are enough here, as these classes appear just as Handle arguments; the .cpp includes the
// headers of those it calls.
class UserController;
class PopupController;
class PiggyBankQuestController;
class NetworkController;
class InformationTextController;

// The piggy bank's progress; a full bank offers its purchase instead of Continue.
class PiggyBankQuestInfoPopup : public Popup {
public:
    engine::Handle<engine::Button> _closeButton;
    engine::Handle<engine::Button> _continueButton;
    // Shown instead of _continueButton once the bank is full, and locked while the preloader is
    // up.
    engine::Handle<engine::Button> _purchaseButton;
    engine::Handle<engine::Image> _progressImage;
    engine::Handle<engine::Label> _progressText;
    engine::Handle<engine::Label> _descriptionText;
    engine::Handle<engine::Label> _offerPriceText;
    engine::Handle<engine::RectTransform> _preloader;

    void ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) override;
    void OnCloseButtonClicked() override;
    void OnContinueButtonClicked();
    void OnPurchaseOfferButtonClicked();
    // ShowPreloader calls this too, so a lock set from outside is undone when the preloader is
    // hidden.
    void SetPurchaseButtonInteractableStatus(bool interactable);

    bool IsPurchasePending() const { return _purchase.IsPending(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ArrangeView();
    void RefreshPrice();
    void ShowPreloader(bool shown);

    engine::Handle<UserController> _userController;
    engine::Handle<PopupController> _popupController;
    engine::Handle<PiggyBankQuestController> _piggyBankQuestController;
    engine::Handle<NetworkController> _networkController;
    engine::Handle<InformationTextController> _informationTextController;
    // Filled in Awake. It feeds the display, while a tap on the purchase button asks the
    // controller afresh.
    PiggyBankQuestData _piggyBankQuestData;
    // Tied to one product. RefreshPrice names the same product type, so the two have to change
    // together or the label would show another product's price.
    OfferPurchase _purchase{ProductTypes::PiggyBank};
    // The continue and purchase callbacks may be empty; each is tested before it is called.
    Action _onContinue;
    Action _onPurchaseOfferStart;
    Action _onPurchaseOfferSuccess;
    // Not called here directly but passed to ClosePopup on every path that closes the popup.
    Action _onPopupClose;
};

// The page after the bank was bought: a tap breaks the bank and shows its gold (granted with the
// purchase), a second tap closes the page. The back key does nothing here.
class PiggyBankQuestRewardPage : public Page {
public:
    using PiggyBankQuestReward = VornGames::Common::Scripts::PiggyBankQuestReward;

    engine::Handle<engine::Button> _nextButton;
    engine::Handle<engine::Image> _piggyBankImage;
    engine::Handle<engine::Image> _goldRewardImage;
    engine::Handle<engine::Label> _descriptionText;
    engine::Handle<engine::Label> _goldAmountText;
    engine::Sprite _openPiggyBankSprite;
    engine::Sprite _closedPiggyBankSprite;
    engine::Handle<engine::RectTransform> _glowEffect;
    engine::Handle<engine::RectTransform> _breakEffect;
    // Belongs to the same object as _piggyBankImage: the image is used to swap sprites, this one
    // to place and scale.
    engine::Handle<engine::RectTransform> _piggyBankImageRectTransform;
    engine::Handle<engine::RectTransform> _descriptionRectTransform;
    engine::Handle<engine::RectTransform> _rewardsRectTransform;
    engine::Handle<engine::RectTransform> _goldRewardRectTransform;

    void ArrangePage(const std::shared_ptr<PageArgs>& pageArgs) override;
    void OnNextButtonClicked();
    // The arranging methods pass false, and the last step of a reveal sequence passes true.
    void SetNextButtonInteractableStatus(bool status);
    void StopShowPiggyBankSequence();
    void StopOpenPiggyBankSequence();
    bool IsPiggyBankOpened() const { return _isPiggyBankOpened; }

protected:
    void OnDestroy() override;

private:
    void ResetView();
    void ArrangeClosedState();
    void ArrangeOpenedState();
    void StartShowPiggyBankSequence();
    void StartOpenPiggyBankSequence();

    // Set by the first tap and not set back within the class, so a page instance breaks its bank
    // once.
    bool _isPiggyBankOpened = false;
    // Empty when no reveal is running: the last step of a sequence and the Stop methods both clear
    // it.
    engine::Sequence _showSequence;
    engine::Sequence _openSequence;
    PiggyBankQuestReward _piggyBankQuestReward;
    // Takes the reward by value, so the receiver can keep it after the page closes. May be empty.
    std::function<void(PiggyBankQuestReward)> _onRewardPiggyBankOpen;
    Action _onPageClose;
};

engine::Template PiggyBankQuestInfoPopupTemplate();
engine::Template PiggyBankQuestRewardPageTemplate();

} // namespace Assets::Scripts
