#pragma once

#include "board/CalvixBlockRecords.h"

#include <functional>
#include <string>
#include <vector>

namespace Assets::VornGames::Game::Scripts {
// What the board's flows ask of the gameplay scene around them: its input lock, the once-per-installation
// record of the block-number milestones and their analytics, and the block popups of the tier progression.
// The defaults describe a board that nobody plays on: nothing is locked or reported, and every popup is
// skipped (its open and then its close callback run at once, so no flow waits for a popup that will not
// come; a skipped tier-up offer counts as declined).
class ICalvixBoardServices {
public:
    using Action = std::function<void()>;
    using PopupList = std::vector<CalvixBlockPopupData>;

    virtual ~ICalvixBoardServices() = default;

    // The scene's input lock; unlocking switches touch detection on unless a page, popup or warning is open.
    virtual void LockInput() {}
    virtual void UnlockInput() {}

    // The highest milestone tier already reported (it lasts across games and never falls), and the
    // report of one milestone to every analytics service.
    virtual int GetLastSendMaxReachTier() const { return 0; }
    virtual void SetLastSendMaxReachTier(int) {}
    virtual void SendReachBlockNumberEvent(const std::string&) {}

    // The block popups, each with the tiles of its list.
    virtual void ShowBlockUnlockedPopup(const PopupList&, Action /*onOk*/, Action onOpen, Action onClose) {
        Skip(onOpen, onClose);
    }
    virtual void ShowBlockRemovedPopup(const PopupList&, Action /*onOk*/, Action onOpen, Action onClose) {
        Skip(onOpen, onClose);
    }
    virtual void ShowBlockAddedPopup(const PopupList&, Action /*onOk*/, Action onOpen, Action onClose) {
        Skip(onOpen, onClose);
    }
    // The offer to raise the merged block one tier for a rewarded advertisement: onContinue declines,
    // onTierUpWithRewardedAd accepts (the advertisement was watched); onClose ends the offer either way.
    virtual void ShowRewardedTierUpSecondPopup(const PopupList&, Action /*onContinue*/,
                                               Action /*onTierUpWithRewardedAd*/, Action onOpen,
                                               Action onClose) {
        Skip(onOpen, onClose);
    }

protected:
    static void Skip(const Action& onOpen, const Action& onClose) {
        if (onOpen)
            onOpen();
        if (onClose)
            onClose();
    }
};

// The services of a board that nobody plays on.
inline ICalvixBoardServices& NullBoardServices() {
    static ICalvixBoardServices none;
    return none;
}
} // namespace Assets::VornGames::Game::Scripts
