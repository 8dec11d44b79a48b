/*
 * Decides whether a block popup or the tier-up offer may open, and wires the caller's callbacks to
 * it. A Show method either ends in Skip or stores the callbacks in members and hands the presenter
 * an args record of relays. Those relays hold raw pointers to the stored callbacks and the events,
 * so this component has to outlive the popup it opened. The stored callbacks stay in place until
 * the next popup of that kind or InitializeVariables replaces them.
 */
#include "gameplay_popups/CalvixGameplayPopupController.h"

#include "gameplay/GameplayPresenters.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::VornGames::Game::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;

namespace {
// Only the two caller callbacks passed in run here: no event is raised, and the OK, continue and
// tier-up actions are dropped.
void Skip(const Action& onOpen, const Action& onClose) {
    VornActionExtension::SafeInvoke(onOpen);
    VornActionExtension::SafeInvoke(onClose);
}

// Runs the stored caller callback (read when the relay runs), then raises the event.
Action RelayTo(const Action* stored, engine::Event<>* event) {
    // Captures the address of the slot, not the callback in it, so a popup that is already open
    // runs whatever the slot holds at that moment.
    return [stored, event] {
        VornActionExtension::SafeInvoke(*stored);
        VornActionExtension::SafeInvoke(*event);
    };
}
} // namespace

// A missing presenter counts as busy. The Show methods then skip, and their later use of
// _popupGameplayController is reached only with a presenter present.
bool CalvixGameplayPopupController::NoPopupOpen() const {
    const PopupGameplayController* presenter = _popupGameplayController.Get();
    return presenter != nullptr && !presenter->IsPopupActive();
}

// Drops the callers' callbacks only; subscribers of the public events stay.
void CalvixGameplayPopupController::InitializeVariables() {
    _blockAdded = _blockRemoved = _blockUnlocked = {};
    _onRewardedTierUpSecondPopupContinue = _onRewardedTierUpSecondPopupTierUpWithRewardedAd = nullptr;
    _onRewardedTierUpSecondPopupOpen = _onRewardedTierUpSecondPopupClose = nullptr;
}

// The stored parameter must refer to a member, because the relays keep pointers into it after this
// call returns.
void CalvixGameplayPopupController::ShowBlockPopup(const engine::Template& popupTemplate,
                                                   BlockPopupCallbacks& stored, engine::Event<>& okEvent,
                                                   engine::Event<>& openEvent, engine::Event<>& closeEvent,
                                                   const CalvixBlockPopupDataList& list, Action onOk,
                                                   Action onOpen, Action onClose) {
    if (!NoPopupOpen()) {
        Skip(onOpen, onClose);
        return;
    }
    // Filled before the presenter is called, so the relays find the new callbacks even if the
    // popup opens within that call.
    stored = {std::move(onOk), std::move(onOpen), std::move(onClose)};
    auto args = std::make_shared<BlockPopupArgs>(list, RelayTo(&stored.onOk, &okEvent),
                                                 RelayTo(&stored.onOpen, &openEvent),
                                                 RelayTo(&stored.onClose, &closeEvent));
    _popupGameplayController->ShowGameplayPopup(popupTemplate, std::move(args));
}

void CalvixGameplayPopupController::ShowBlockAddedPopup(const CalvixBlockPopupDataList& list, Action onOk,
                                                        Action onOpen, Action onClose) {
    // The slot and its events must be of the same kind; a mix-up would still compile.
    ShowBlockPopup(_blockAddedPopup, _blockAdded, OnBlockAddedPopupOk, OnBlockAddedPopupOpen,
                   OnBlockAddedPopupClose, list, std::move(onOk), std::move(onOpen), std::move(onClose));
}

void CalvixGameplayPopupController::ShowBlockRemovedPopup(const CalvixBlockPopupDataList& list, Action onOk,
                                                          Action onOpen, Action onClose) {
    ShowBlockPopup(_blockRemovedPopup, _blockRemoved, OnBlockRemovedPopupOk, OnBlockRemovedPopupOpen,
                   OnBlockRemovedPopupClose, list, std::move(onOk), std::move(onOpen), std::move(onClose));
}

void CalvixGameplayPopupController::ShowBlockUnlockedPopup(const CalvixBlockPopupDataList& list, Action onOk,
                                                           Action onOpen, Action onClose) {
    ShowBlockPopup(_blockUnlockedPopup, _blockUnlocked, OnBlockUnlockedPopupOk, OnBlockUnlockedPopupOpen,
                   OnBlockUnlockedPopupClose, list, std::move(onOk), std::move(onOpen), std::move(onClose));
}

void CalvixGameplayPopupController::ShowRewardedTierUpSecondPopup(const CalvixBlockPopupDataList& list,
                                                                  Action onContinue,
                                                                  Action onTierUpWithRewardedAd,
                                                                  Action onOpen, Action onClose) {
    if (!NoPopupOpen()) {
        Skip(onOpen, onClose);
        return;
    }
    _onRewardedTierUpSecondPopupContinue = std::move(onContinue);
    _onRewardedTierUpSecondPopupTierUpWithRewardedAd = std::move(onTierUpWithRewardedAd);
    _onRewardedTierUpSecondPopupOpen = std::move(onOpen);
    _onRewardedTierUpSecondPopupClose = std::move(onClose);
    // The constructor takes continue, tier-up, open, close in this order. They share one type, so
    // the compiler would not notice a swap.
    auto args = std::make_shared<RewardedTierUpSecondPopupArgs>(
        list, RelayTo(&_onRewardedTierUpSecondPopupContinue, &OnRewardedTierUpSecondPopupContinue),
        RelayTo(&_onRewardedTierUpSecondPopupTierUpWithRewardedAd,
                &OnRewardedTierUpSecondPopupTierUpWithRewardedAd),
        RelayTo(&_onRewardedTierUpSecondPopupOpen, &OnRewardedTierUpSecondPopupOpen),
        RelayTo(&_onRewardedTierUpSecondPopupClose, &OnRewardedTierUpSecondPopupClose));
    _popupGameplayController->ShowGameplayPopup(_rewardedTierUpSecondPopup, std::move(args));
}

} // namespace Assets::VornGames::Game::Scripts
