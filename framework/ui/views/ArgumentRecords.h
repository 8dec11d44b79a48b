/*
 * Defines plain records that carry the arguments of pages and popups from the code that opens a
 * view to the view itself. Each constructor takes the record's own values first and the open and
 * close callbacks last, and moves those callbacks on to the base record. All parameters have
 * defaults, so a record can be made with none, and callbacks left out stay default-constructed.
 * The fields are public and can still be changed after construction.
 */
#pragma once

#include <string>

#include "engine/Handle.h"
#include "framework/models/SpecialOfferTypes.h"
#include "framework/ui/views/ViewArgs.h"

// The records of the popups and pages this game does not have. The records of the views it has live
// next to their views, in each feature's folder (see ViewArgs.h for how they are made).
namespace Assets::Scripts {

// A forward declaration is enough for a record that only stores a handle; code that uses the gold
// bar through the handle needs the full class.
class BaseGoldBarUI;

// None is 0, so a value-initialised offer type, the default in InAppOfferPopupArgs, means no
// offer.
enum class InAppOfferTypes { None = 0, RemoveAdsOffer = 1, StarterOffer = 2 };

// --- Pages -------------------------------------------------------------------------------------------

class PageArgs::StoreGoldPageArgs : public PageArgs {
public:
    StoreGoldPageArgs(engine::Handle<BaseGoldBarUI> goldBarUI = {}, Action onPageOpen = {},
                      Action onPageClose = {})
        : PageArgs(std::move(onPageOpen), std::move(onPageClose)), GoldBarUI(goldBarUI) {}
    engine::Handle<BaseGoldBarUI> GoldBarUI;
};

// The two claim callbacks have different types: the plain one for OnClaimX1, the one with a
// multiplier for OnClaimX3.
class PageArgs::CrystalProgressRewardPageArgs : public PageArgs {
public:
    CrystalProgressRewardPageArgs(int crystalCount = 0, ClaimPlain onClaimX1 = {},
                                  ClaimWithMultiplier onClaimX3 = {}, Action onPageOpen = {},
                                  Action onPageClose = {})
        : PageArgs(std::move(onPageOpen), std::move(onPageClose)), CrystalCount(crystalCount),
          OnClaimX1(std::move(onClaimX1)), OnClaimX3(std::move(onClaimX3)) {}
    int CrystalCount = 0;
    ClaimPlain OnClaimX1;
    ClaimWithMultiplier OnClaimX3;
};

// Adds no data and takes over the base constructors; only its type tells it from other page
// records.
class PageArgs::LevelEndAnimationPageArgs : public PageArgs {
public:
    using PageArgs::PageArgs;
};

// --- Popups ------------------------------------------------------------------------------------------

class PurchaseResponsePopupArgs : public PopupArgs {
public:
    // The result defaults to false, so a record made without arguments reports a failed purchase.
    PurchaseResponsePopupArgs(bool isPurchaseSuccess = false, Action onPopupOpen = {},
                              Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), IsPurchaseSuccess(isPurchaseSuccess) {}
    bool IsPurchaseSuccess = false;
};

class LevelResultPopupArgs : public PopupArgs {
public:
    // Three ints stand side by side, so the compiler will not catch a swap: (12, 3400, 50) means
    // level 12, score 3400 and 50 gold earned.
    LevelResultPopupArgs(int level = 0, int score = 0, int earnedGold = 0, Action onNext = {},
                         Action onPopupOpen = {}, Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), Level(level), Score(score),
          EarnedGold(earnedGold), OnNext(std::move(onNext)) {}
    int Level = 0;
    int Score = 0;
    int EarnedGold = 0;
    Action OnNext;
};

// Takes the message by value and moves it into the field, so a temporary string is not copied.
class MessagePopupArgs : public PopupArgs {
public:
    MessagePopupArgs(std::string message = {}, Action onPopupOpen = {}, Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), Message(std::move(message)) {}
    std::string Message;
};

class GoldHelpPopupArgs : public PopupArgs {
public:
    // The amount and the claim action are independent: nothing here ties OnClaim to GoldHelp, so
    // the action has to know the amount itself or be given it by the view.
    GoldHelpPopupArgs(int goldHelp = 0, Action onClaim = {}, Action onPopupOpen = {},
                      Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), GoldHelp(goldHelp),
          OnClaim(std::move(onClaim)) {}
    int GoldHelp = 0;
    Action OnClaim;
};

class SubscriptionOfferPopupArgs : public PopupArgs {
public:
    // The subscribe action comes before the open and close callbacks, all of one type; an action
    // passed alone therefore becomes OnSubscribe.
    SubscriptionOfferPopupArgs(Action onSubscribe = {}, Action onPopupOpen = {}, Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), OnSubscribe(std::move(onSubscribe)) {}
    Action OnSubscribe;
};

// The purchase callbacks go to OfferPopupArgs along with the open and close ones; only the kind of
// offer is kept here. The two offer records that follow work the same way with their own enums.
class InAppOfferPopupArgs : public OfferPopupArgs {
public:
    InAppOfferPopupArgs(InAppOfferTypes inAppOfferType = {}, Action onPurchaseOfferStart = {},
                        Action onPurchaseOfferSuccess = {}, Action onPopupOpen = {}, Action onPopupClose = {})
        : OfferPopupArgs(std::move(onPurchaseOfferStart), std::move(onPurchaseOfferSuccess),
                         std::move(onPopupOpen), std::move(onPopupClose)),
          InAppOfferType(inAppOfferType) {}
    InAppOfferTypes InAppOfferType{};
};

class SpecialOfferPopupArgs : public OfferPopupArgs {
public:
    SpecialOfferPopupArgs(SpecialOfferTypes specialOfferType = {}, Action onPurchaseOfferStart = {},
                          Action onPurchaseOfferSuccess = {}, Action onPopupOpen = {},
                          Action onPopupClose = {})
        : OfferPopupArgs(std::move(onPurchaseOfferStart), std::move(onPurchaseOfferSuccess),
                         std::move(onPopupOpen), std::move(onPopupClose)),
          SpecialOfferType(specialOfferType) {}
    SpecialOfferTypes SpecialOfferType{};
};

class IncrementalOfferPopupArgs : public OfferPopupArgs {
public:
    IncrementalOfferPopupArgs(IncrementalOfferTypes incrementalOfferType = {},
                              Action onPurchaseOfferStart = {}, Action onPurchaseOfferSuccess = {},
                              Action onPopupOpen = {}, Action onPopupClose = {})
        : OfferPopupArgs(std::move(onPurchaseOfferStart), std::move(onPurchaseOfferSuccess),
                         std::move(onPopupOpen), std::move(onPopupClose)),
          IncrementalOfferType(incrementalOfferType) {}
    IncrementalOfferTypes IncrementalOfferType{};
};

// Has purchase callbacks like the offer records but derives straight from PopupArgs and keeps them
// itself, so code written for OfferPopupArgs does not accept it.
class PiggyBankPopupArgs : public PopupArgs {
public:
    PiggyBankPopupArgs(Action onPurchasePiggyBankStart = {}, Action onPurchasePiggyBankSuccess = {},
                       Action onPopupOpen = {}, Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
          OnPurchasePiggyBankStart(std::move(onPurchasePiggyBankStart)),
          OnPurchasePiggyBankSuccess(std::move(onPurchasePiggyBankSuccess)) {}
    Action OnPurchasePiggyBankStart;
    Action OnPurchasePiggyBankSuccess;
};

class SwitchAccountPopupArgs : public PopupArgs {
public:
    // The accepting action comes before the declining one; both have the same type, so swapping
    // them would still compile.
    SwitchAccountPopupArgs(std::string nickname = {}, Action onSwitchAccount = {},
                           Action onNotSwitchAccount = {}, Action onPopupOpen = {}, Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), Nickname(std::move(nickname)),
          OnSwitchAccount(std::move(onSwitchAccount)), OnNotSwitchAccount(std::move(onNotSwitchAccount)) {}
    std::string Nickname;
    Action OnSwitchAccount;
    Action OnNotSwitchAccount;
};

class InviteFriendsPopupArgs : public PopupArgs {
public:
    InviteFriendsPopupArgs(Action onInviteFriends = {}, Action onPopupOpen = {}, Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
          OnInviteFriends(std::move(onInviteFriends)) {}
    Action OnInviteFriends;
};

// This record and the two below add nothing to PopupArgs but a type of their own; they are built
// with the base's arguments.
class RestartPopupArgs : public PopupArgs {
public:
    using PopupArgs::PopupArgs;
};

class NoConnectionPopupArgs : public PopupArgs {
public:
    using PopupArgs::PopupArgs;
};

class PiggyBankCollectPopupArgs : public PopupArgs {
public:
    using PopupArgs::PopupArgs;
};

} // namespace Assets::Scripts
