#pragma once

#include <functional>
#include <string>

#include "engine/Template.h"

namespace Assets::Scripts {

using Action = std::function<void()>;

// (claimMultiplier, totalGoldAmount, diffGoldAmount): the multiplier chosen, the gold after it and the
// extra over the plain amount.
using ClaimWithMultiplier = std::function<void(float, int, int)>;
// The plain amount.
using ClaimPlain = std::function<void(int)>;

// The records that open the popups and pages derive from the bases below: each carries the data its view
// shows and the callbacks through which the view answers its opener. The view reads it once, in its
// arrange step; constructors take the record's own values first and the base's two callbacks last. A
// feature's records live next to its views.

// What opens a popup: its callbacks and, filled in by the popup queue, the template to build it from.
// Concrete records derive from it and add their data.
class PopupArgs {
public:
    PopupArgs(Action onPopupOpen = {}, Action onPopupClose = {})
        : OnPopupOpen(std::move(onPopupOpen)), OnPopupClose(std::move(onPopupClose)) {}
    virtual ~PopupArgs() = default;

    // Not run by the queue: a popup that wants it runs it itself.
    Action OnPopupOpen;
    // The popup hands it back when it closes; it runs once after the popup is gone, however it goes.
    Action OnPopupClose;
    engine::Template PopupPrefab;
    bool ShowWithoutScale = false;
};

// What opens a page; the page records are declared inside it (PageArgs::ShopPageArgs and so on).
class PageArgs {
public:
    PageArgs(Action onPageOpen = {}, Action onPageClose = {})
        : OnPageOpen(std::move(onPageOpen)), OnPageClose(std::move(onPageClose)) {}
    virtual ~PageArgs() = default;

    // Run by the page queue right after the page is shown.
    Action OnPageOpen;
    // As for popups: runs once after the page is gone, however it goes.
    Action OnPageClose;
    engine::Template PagePrefab;
    bool ShowDark = false;
    bool ShowWithoutScale = false;

    class ShopPageArgs;
    class AdBreakPageArgs;
    class StarChestQuestRewardPageArgs;
    class PiggyBankQuestRewardPageArgs;
    class DailyChallengeRewardPageArgs;
    class WeeklyChallengeRewardPageArgs;
    class PowerUpUnlockedPageArgs;
    class StoreGoldPageArgs;
    class MinigameResultPageABArgs;
    class CrystalProgressRewardPageArgs;
    class LevelEndAnimationPageArgs;
};

// The two purchase callbacks of the offer popups.
class OfferPopupArgs : public PopupArgs {
public:
    OfferPopupArgs(Action onPurchaseOfferStart, Action onPurchaseOfferSuccess, Action onPopupOpen,
                   Action onPopupClose)
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
          OnPurchaseOfferStart(std::move(onPurchaseOfferStart)),
          OnPurchaseOfferSuccess(std::move(onPurchaseOfferSuccess)) {}
    Action OnPurchaseOfferStart;
    Action OnPurchaseOfferSuccess;
};

// What opens a warning. OnWarningClose is the action of the warning's button, which may run more than
// once (a retry that keeps the warning up).
class WarningArgs {
public:
    WarningArgs(Action onWarningOpen = {}, Action onWarningClose = {})
        : OnWarningOpen(std::move(onWarningOpen)), OnWarningClose(std::move(onWarningClose)) {}
    virtual ~WarningArgs() = default;

    Action OnWarningOpen;
    Action OnWarningClose;
    engine::Template WarningPrefab;
    bool ShowDark = false;
    // Replaces the warning's message when not empty.
    std::string Message;
};

} // namespace Assets::Scripts
