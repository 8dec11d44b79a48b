#pragma once

#include <memory>
#include <vector>

#include "board/CalvixBlockRecords.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "gameplay_popups/GameplayViews.h"
#include "gameplay_popups/RewardedAdButton.h"

namespace Assets::Scripts {
class AdvertisementController;
class SupportLogController;
} // namespace Assets::Scripts

namespace Assets::VornGames::Game::Scripts {

using CalvixBlockPopupDataList = std::vector<CalvixBlockPopupData>;

// What opens one of the three block popups.
class BlockPopupArgs : public GameplayPopupArgs {
public:
    BlockPopupArgs(CalvixBlockPopupDataList blockPopupDataList = {}, Action onOk = {},
                   Action onPopupOpen = {}, Action onPopupClose = {})
        : GameplayPopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
          BlockPopupDataList(std::move(blockPopupDataList)), OnOk(std::move(onOk)) {}

    CalvixBlockPopupDataList BlockPopupDataList;
    Action OnOk;
};
class BlockAddedPopupArgs : public BlockPopupArgs {
    using BlockPopupArgs::BlockPopupArgs;
};
class BlockRemovedPopupArgs : public BlockPopupArgs {
    using BlockPopupArgs::BlockPopupArgs;
};
class BlockUnlockedPopupArgs : public BlockPopupArgs {
    using BlockPopupArgs::BlockPopupArgs;
};

// What opens the tier-up offer.
class RewardedTierUpSecondPopupArgs : public GameplayPopupArgs {
public:
    RewardedTierUpSecondPopupArgs(CalvixBlockPopupDataList blockPopupDataList = {}, Action onContinue = {},
                                  Action onTierUpWithRewardedAd = {}, Action onPopupOpen = {},
                                  Action onPopupClose = {})
        : GameplayPopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
          BlockPopupDataList(std::move(blockPopupDataList)), OnContinue(std::move(onContinue)),
          OnTierUpWithRewardedAd(std::move(onTierUpWithRewardedAd)) {}

    CalvixBlockPopupDataList BlockPopupDataList;
    Action OnContinue;
    Action OnTierUpWithRewardedAd;
};

// A row of block tiles: the records fill the tiles from the right, the tiles left over stay hidden.
struct BlockTiles {
    std::vector<engine::Handle<engine::GameObject>> _blockParents;
    std::vector<engine::Handle<engine::Graphic>> _blockImages;
    std::vector<engine::Handle<engine::Label>> _blockNumberTexts;

    void ResetBlocksUI() const;
    void ArrangeBlocksUI(const CalvixBlockPopupDataList& records) const;
};

// The block added, blocks removed and block unlocked popups: one behaviour, their templates differ. OK
// and the close button (or the back key) both close; OK also runs the record's OK action first.
class CalvixBlockPopup : public GameplayPopup {
public:
    BlockTiles _tiles;
    engine::Handle<engine::Button> _closeButton;
    engine::Handle<engine::Button> _okButton;

    void ArrangePopup(const std::shared_ptr<GameplayPopupArgs>& args) override;
    void ArrangeAppropriateUI();
    void SetInteractableStatus(bool status);
    void OnCloseButtonClicked() override;
    void OnOkClicked();

    const CalvixBlockPopupDataList& BlockPopupDataList() const { return _blockPopupDataList; }

private:
    CalvixBlockPopupDataList _blockPopupDataList;
    Action _onOk;
    Action _onClose;
};
class CalvixBlockAddedPopup : public CalvixBlockPopup {};
class CalvixBlockRemovedPopup : public CalvixBlockPopup {};
class CalvixBlockUnlockedPopup : public CalvixBlockPopup {};

// The offer to raise the merged block one more tier for a rewarded video. Continue (and the back key)
// declines; the tier-up button shows a loaded video, or waits for one (checking every second) and comes
// back for a second press. A watched video takes the offer and closes; anything else leaves it open.
class CalvixRewardedTierUpSecondPopup : public GameplayPopup {
public:
    static constexpr const char* kPlacement = "TierUpSecond";

    BlockTiles _tiles;
    RewardedAdButton _tierUpWithAd;
    engine::Handle<engine::Button> _closeButton;
    engine::Handle<engine::Button> _continueButton;
    engine::Handle<engine::GameObject> _closeButtonRectTransform;
    engine::Handle<engine::GameObject> _tierUpWithAdButtonRectTransform;

    void ArrangePopup(const std::shared_ptr<GameplayPopupArgs>& args) override;
    void ArrangeAppropriateUI();
    void SetContinueButtonInteractableStatus(bool status);
    void SetTierUpWithAdButtonInteractableStatus(bool status) { _tierUpWithAd.SetInteractable(status); }
    void OnCloseButtonClicked() override { OnContinueButtonClicked(); }
    void OnContinueButtonClicked();
    void OnTierUpWithAdButtonClicked();
    void OnRewardedClosed(bool isSuccessful);

    bool IsAdCheckRunning() const { return _adCheckRoutine.IsRunning(); }

protected:
    void Awake() override;

private:
    void StartAdCheckRoutine(Action onRewardedLoaded);

    engine::Handle<::Assets::Scripts::SupportLogController> _supportLogController;
    engine::Handle<::Assets::Scripts::AdvertisementController> _advertisementController;
    CalvixBlockPopupDataList _blockPopupDataList;
    Action _onContinue;
    Action _onTierUpWithRewardedAd;
    Action _onClose;
    engine::RoutineHandle _adCheckRoutine;
};

// The templates, in the game's look.
engine::Template BlockAddedPopupTemplate();
engine::Template BlockRemovedPopupTemplate();
engine::Template BlockUnlockedPopupTemplate();
engine::Template RewardedTierUpSecondPopupTemplate();

} // namespace Assets::VornGames::Game::Scripts
