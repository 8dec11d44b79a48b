#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "gameplay_popups/CalvixBlockPopups.h"

namespace Assets::VornGames::Game::Scripts {

class PopupGameplayController;

// Opens the board's block popups on the gameplay layer. A popup asked for while another gameplay popup
// is open is skipped: its open and then its close callback run at once, so the board never waits for a
// popup that will not come (a skipped tier-up offer counts as declined). Each shown popup keeps the
// caller's callbacks of its kind and relays them, each followed by the event of the same name.
class CalvixGameplayPopupController : public engine::Component {
public:
    engine::Event<> OnBlockAddedPopupOk, OnBlockAddedPopupOpen, OnBlockAddedPopupClose;
    engine::Event<> OnBlockRemovedPopupOk, OnBlockRemovedPopupOpen, OnBlockRemovedPopupClose;
    engine::Event<> OnBlockUnlockedPopupOk, OnBlockUnlockedPopupOpen, OnBlockUnlockedPopupClose;
    engine::Event<> OnRewardedTierUpSecondPopupContinue, OnRewardedTierUpSecondPopupTierUpWithRewardedAd,
        OnRewardedTierUpSecondPopupOpen, OnRewardedTierUpSecondPopupClose;

    engine::Handle<PopupGameplayController> _popupGameplayController;
    engine::Template _blockAddedPopup = BlockAddedPopupTemplate();
    engine::Template _blockRemovedPopup = BlockRemovedPopupTemplate();
    engine::Template _blockUnlockedPopup = BlockUnlockedPopupTemplate();
    engine::Template _rewardedTierUpSecondPopup = RewardedTierUpSecondPopupTemplate();

    void ShowBlockAddedPopup(const CalvixBlockPopupDataList& list, Action onOk, Action onOpen,
                             Action onClose);
    void ShowBlockRemovedPopup(const CalvixBlockPopupDataList& list, Action onOk, Action onOpen,
                               Action onClose);
    void ShowBlockUnlockedPopup(const CalvixBlockPopupDataList& list, Action onOk, Action onOpen,
                                Action onClose);
    void ShowRewardedTierUpSecondPopup(const CalvixBlockPopupDataList& list, Action onContinue,
                                       Action onTierUpWithRewardedAd, Action onOpen, Action onClose);

    bool ShouldShowBlockAddedPopup() const { return NoPopupOpen(); }
    bool ShouldShowBlockRemovedPopup() const { return NoPopupOpen(); }
    bool ShouldShowBlockUnlockedPopup() const { return NoPopupOpen(); }
    bool ShouldShowRewardedTierUpSecondPopup() const { return NoPopupOpen(); }

    void InitializeVariables();

private:
    // The caller's callbacks of the last shown popup of one kind.
    struct BlockPopupCallbacks {
        Action onOk, onOpen, onClose;
    };
    bool NoPopupOpen() const;
    void ShowBlockPopup(const engine::Template& popupTemplate, BlockPopupCallbacks& stored,
                        engine::Event<>& okEvent, engine::Event<>& openEvent, engine::Event<>& closeEvent,
                        const CalvixBlockPopupDataList& list, Action onOk, Action onOpen, Action onClose);

    BlockPopupCallbacks _blockAdded, _blockRemoved, _blockUnlocked;
    Action _onRewardedTierUpSecondPopupContinue, _onRewardedTierUpSecondPopupTierUpWithRewardedAd,
        _onRewardedTierUpSecondPopupOpen, _onRewardedTierUpSecondPopupClose;
};

} // namespace Assets::VornGames::Game::Scripts
