/*
 * Packs the outcome of a minigame into records and queues the matching view with them. One record
 * feeds the result page with amounts, a handle to the gold bar and two claim callbacks; the other
 * feeds both popups with flags. The open and close callbacks go up to the base record. Each call
 * moves its shared record into its controller's queue.
 */
#pragma once

#include <functional>
#include <memory>

#include "engine/Handle.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/ViewArgs.h"

// What opens the minigame result page and popups.
// The queue's Show... calls of these records are defined here, where the records are complete.
namespace Assets::Scripts {

class BaseGoldBarUI;
class GoldBarUI;

// A nested class can derive from its enclosing class only once that class is complete, so this one
// is defined out here.
class PageArgs::MinigameResultPageABArgs : public PageArgs {
public:
    // Each parameter has a default, so a record can be built with nothing set; claim callbacks
    // left out are empty and have to be tested before a call.
    MinigameResultPageABArgs(int currentScore = 0, int earnedGoldAmount = 0,
                             bool isAllTimeHighscorePassed = false,
                             engine::Handle<BaseGoldBarUI> goldBarUI = {}, ClaimPlain onClaimX1 = {},
                             ClaimWithMultiplier onClaimX2 = {}, Action onPageOpen = {},
                             Action onPageClose = {})
        : PageArgs(std::move(onPageOpen), std::move(onPageClose)), CurrentScore(currentScore),
          EarnedGoldAmount(earnedGoldAmount), IsAllTimeHighscorePassed(isAllTimeHighscorePassed),
          GoldBarUI(goldBarUI), OnClaimX1(std::move(onClaimX1)), OnClaimX2(std::move(onClaimX2)) {}
    int CurrentScore = 0;
    int EarnedGoldAmount = 0;
    bool IsAllTimeHighscorePassed = false;
    engine::Handle<BaseGoldBarUI> GoldBarUI;
    ClaimPlain OnClaimX1;
    ClaimWithMultiplier OnClaimX2;
};

class MinigameResultPopupArgs : public PopupArgs {
public:
    MinigameResultPopupArgs(bool isWeeklyHighscorePassed = false, bool isAllTimeHighscorePassed = false,
                            bool isGiveUpUsed = false, Action onPopupOpen = {}, Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
          IsWeeklyHighscorePassed(isWeeklyHighscorePassed),
          IsAllTimeHighscorePassed(isAllTimeHighscorePassed), IsGiveUpUsed(isGiveUpUsed) {}
    bool IsWeeklyHighscorePassed = false;
    bool IsAllTimeHighscorePassed = false;
    bool IsGiveUpUsed = false;
};

// Being inline, this definition may be included by several source files without clashing.
inline void
PageController::ShowMinigameResultPageAB(std::shared_ptr<PageArgs::MinigameResultPageABArgs> args) {
    Queue("ShowMinigameResultPageAB", _minigameResultPageAB, std::move(args));
}

inline void PopupController::ShowMinigameResultPopup(std::shared_ptr<MinigameResultPopupArgs> args) {
    Queue("ShowMinigameResultPopup", _minigameResultPopup, std::move(args));
}

inline void PopupController::ShowMinigameResultPopupAB(std::shared_ptr<MinigameResultPopupArgs> args) {
    Queue("ShowMinigameResultPopupAB", _minigameResultPopupAB, std::move(args));
}

} // namespace Assets::Scripts
