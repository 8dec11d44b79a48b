#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Handle.h"
#include "engine/render/Sprite.h"
#include "framework/models/PowerUpTypes.h"
#include "framework/models/RewardModels.h"
#include "framework/models/SpecialOfferTypes.h"
#include "framework/ui/views/ViewArgs.h"
#include "player/model/WeeklyChallengeData.h"
#include "player/model/dto/RewardDTOs.h"

// The records that open the popups and pages: each carries the data its view shows and the callbacks
// through which the view answers its opener. The view reads it once, in its arrange step; constructors
// take the record's own values first and the base's two callbacks last.
namespace Assets::Scripts {

class BaseGoldBarUI;
class GoldBarUI;
class GameplayUI;

using VornGames::Common::Scripts::PowerUpTypes;
using VornGames::Common::Scripts::ScoreRewardProgressReward;
using VornGames::Common::Scripts::StageRewardProgressReward;

// (claimMultiplier, totalGoldAmount, diffGoldAmount): the multiplier chosen, the gold after it and the
// extra over the plain amount.
using ClaimWithMultiplier = std::function<void(float, int, int)>;
// The plain amount.
using ClaimPlain = std::function<void(int)>;

enum class InAppOfferTypes { None = 0, RemoveAdsOffer = 1, StarterOffer = 2 };

// --- Pages -------------------------------------------------------------------------------------------

class PageArgs::ShopPageArgs : public PageArgs {
public:
    ShopPageArgs(engine::Handle<BaseGoldBarUI> goldBarUI = {}, int neededGoldAmount = 0,
                 Action onPageOpen = {}, Action onPageClose = {})
        : PageArgs(std::move(onPageOpen), std::move(onPageClose)), GoldBarUI(goldBarUI),
          NeededGoldAmount(neededGoldAmount) {}
    engine::Handle<BaseGoldBarUI> GoldBarUI;
    int NeededGoldAmount = 0;
};

class PageArgs::AdBreakPageArgs : public PageArgs {
public:
    AdBreakPageArgs(Action onInterstitialClosed = {}, Action onPageOpen = {}, Action onPageClose = {})
        : PageArgs(std::move(onPageOpen), std::move(onPageClose)),
          OnInterstitialClosed(std::move(onInterstitialClosed)) {}
    Action OnInterstitialClosed;
};

class PageArgs::StarChestQuestRewardPageArgs : public PageArgs {
public:
    StarChestQuestRewardPageArgs(
        VornGames::Common::Scripts::ChestQuestReward chestQuestReward = {},
        std::function<void(VornGames::Common::Scripts::ChestQuestReward)> onRewardChestOpen = {},
        Action onPageOpen = {}, Action onPageClose = {})
        : PageArgs(std::move(onPageOpen), std::move(onPageClose)),
          ChestQuestReward(std::move(chestQuestReward)), OnRewardChestOpen(std::move(onRewardChestOpen)) {}
    VornGames::Common::Scripts::ChestQuestReward ChestQuestReward;
    std::function<void(VornGames::Common::Scripts::ChestQuestReward)> OnRewardChestOpen;
};

class PageArgs::PiggyBankQuestRewardPageArgs : public PageArgs {
public:
    PiggyBankQuestRewardPageArgs(
        VornGames::Common::Scripts::PiggyBankQuestReward piggyBankQuestReward = {},
        std::function<void(VornGames::Common::Scripts::PiggyBankQuestReward)> onRewardPiggyBankOpen = {},
        Action onPageOpen = {}, Action onPageClose = {})
        : PageArgs(std::move(onPageOpen), std::move(onPageClose)),
          PiggyBankQuestReward(std::move(piggyBankQuestReward)),
          OnRewardPiggyBankOpen(std::move(onRewardPiggyBankOpen)) {}
    VornGames::Common::Scripts::PiggyBankQuestReward PiggyBankQuestReward;
    std::function<void(VornGames::Common::Scripts::PiggyBankQuestReward)> OnRewardPiggyBankOpen;
};

class PageArgs::DailyChallengeRewardPageArgs : public PageArgs {
public:
    DailyChallengeRewardPageArgs(
        VornGames::Common::Scripts::DailyChallengeReward dailyChallengeReward = {},
        std::function<void(VornGames::Common::Scripts::DailyChallengeReward)> onRewardChestOpen = {},
        Action onPageOpen = {}, Action onPageClose = {})
        : PageArgs(std::move(onPageOpen), std::move(onPageClose)),
          DailyChallengeReward(std::move(dailyChallengeReward)),
          OnRewardChestOpen(std::move(onRewardChestOpen)) {}
    VornGames::Common::Scripts::DailyChallengeReward DailyChallengeReward;
    std::function<void(VornGames::Common::Scripts::DailyChallengeReward)> OnRewardChestOpen;
};

// The objective to claim and the one after it; either may be none (the week's last objective has no
// next one).
class PageArgs::WeeklyChallengeRewardPageArgs : public PageArgs {
public:
    WeeklyChallengeRewardPageArgs(
        std::optional<WeeklyChallengeObjective> currentWeeklyChallengeObjective = {},
        std::optional<WeeklyChallengeObjective> nextWeeklyChallengeObjective = {},
        std::function<void(const WeeklyChallengeObjective&)> onClaim = {}, Action onPageOpen = {},
        Action onPageClose = {})
        : PageArgs(std::move(onPageOpen), std::move(onPageClose)),
          CurrentWeeklyChallengeObjective(std::move(currentWeeklyChallengeObjective)),
          NextWeeklyChallengeObjective(std::move(nextWeeklyChallengeObjective)), OnClaim(std::move(onClaim)) {
    }
    std::optional<WeeklyChallengeObjective> CurrentWeeklyChallengeObjective;
    std::optional<WeeklyChallengeObjective> NextWeeklyChallengeObjective;
    std::function<void(const WeeklyChallengeObjective&)> OnClaim;
};

// Unlike the others: no open callback, the close callback last.
class PageArgs::PowerUpUnlockedPageArgs : public PageArgs {
public:
    PowerUpUnlockedPageArgs(engine::Sprite powerUpSprite = {}, std::string powerUpName = {},
                            PowerUpTypes powerUpType = {}, Action onPageCloseAction = {})
        : PageArgs({}, std::move(onPageCloseAction)), PowerUpSprite(std::move(powerUpSprite)),
          PowerUpName(std::move(powerUpName)), PowerUpType(powerUpType) {}
    engine::Sprite PowerUpSprite;
    std::string PowerUpName;
    VornGames::Common::Scripts::PowerUpTypes PowerUpType{};
};

class PageArgs::StoreGoldPageArgs : public PageArgs {
public:
    StoreGoldPageArgs(engine::Handle<BaseGoldBarUI> goldBarUI = {}, Action onPageOpen = {},
                      Action onPageClose = {})
        : PageArgs(std::move(onPageOpen), std::move(onPageClose)), GoldBarUI(goldBarUI) {}
    engine::Handle<BaseGoldBarUI> GoldBarUI;
};

class PageArgs::MinigameResultPageABArgs : public PageArgs {
public:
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

class PageArgs::LevelEndAnimationPageArgs : public PageArgs {
public:
    using PageArgs::PageArgs;
};

// --- Popups ------------------------------------------------------------------------------------------

class RateUsPopupArgs : public PopupArgs {
public:
    RateUsPopupArgs(Action onLaterButtonClicked = {}, std::function<void(float)> onStarButtonClicked = {},
                    std::function<void(float)> onRateButtonClicked = {}, Action onPopupOpen = {},
                    Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
          OnLaterButtonClicked(std::move(onLaterButtonClicked)),
          OnStarButtonClicked(std::move(onStarButtonClicked)),
          OnRateButtonClicked(std::move(onRateButtonClicked)) {}
    Action OnLaterButtonClicked;
    std::function<void(float starAmount)> OnStarButtonClicked;
    std::function<void(float rateStarAmount)> OnRateButtonClicked;
};

class SettingsPopupArgs : public PopupArgs {
public:
    SettingsPopupArgs(Action onHome = {}, Action onReplay = {}, Action onPopupOpen = {},
                      Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), OnHome(std::move(onHome)),
          OnReplay(std::move(onReplay)) {}
    Action OnHome;
    Action OnReplay;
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

class WelcomeOfferPopupArgs : public OfferPopupArgs {
public:
    WelcomeOfferPopupArgs(engine::Handle<::Assets::Scripts::GoldBarUI> goldBarUI = {},
                          Action onPurchaseOfferStart = {}, Action onPurchaseOfferSuccess = {},
                          Action onPopupOpen = {}, Action onPopupClose = {})
        : OfferPopupArgs(std::move(onPurchaseOfferStart), std::move(onPurchaseOfferSuccess),
                         std::move(onPopupOpen), std::move(onPopupClose)),
          GoldBarUI(goldBarUI) {}
    engine::Handle<::Assets::Scripts::GoldBarUI> GoldBarUI;
};

class StarChestQuestInfoPopupArgs : public PopupArgs {
public:
    StarChestQuestInfoPopupArgs(Action onContinue = {}, Action onPopupOpen = {}, Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), OnContinue(std::move(onContinue)) {}
    Action OnContinue;
};

class PiggyBankQuestInfoPopupArgs : public PopupArgs {
public:
    PiggyBankQuestInfoPopupArgs(Action onContinue = {}, Action onPurchaseOfferStart = {},
                                Action onPurchaseOfferSuccess = {}, Action onPopupOpen = {},
                                Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), OnContinue(std::move(onContinue)),
          OnPurchaseOfferStart(std::move(onPurchaseOfferStart)),
          OnPurchaseOfferSuccess(std::move(onPurchaseOfferSuccess)) {}
    Action OnContinue;
    Action OnPurchaseOfferStart;
    Action OnPurchaseOfferSuccess;
};

class EarnPowerUpPopupArgs : public PopupArgs {
public:
    EarnPowerUpPopupArgs(PowerUpTypes powerUpType = {}, engine::Handle<BaseGoldBarUI> goldBarUI = {},
                         Action onEarnPowerUpWithRewardedAd = {}, Action onEarnPowerUpWithGold = {},
                         Action onPopupOpen = {}, Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), PowerUpType(powerUpType),
          GoldBarUI(goldBarUI), OnEarnPowerUpWithRewardedAd(std::move(onEarnPowerUpWithRewardedAd)),
          OnEarnPowerUpWithGold(std::move(onEarnPowerUpWithGold)) {}
    VornGames::Common::Scripts::PowerUpTypes PowerUpType{};
    engine::Handle<BaseGoldBarUI> GoldBarUI;
    Action OnEarnPowerUpWithRewardedAd;
    Action OnEarnPowerUpWithGold;
};

class ScoreRewardPopupArgs : public PopupArgs {
public:
    ScoreRewardPopupArgs(engine::Handle<::Assets::Scripts::GameplayUI> gameplayUI = {},
                         engine::Handle<BaseGoldBarUI> goldBarUI = {},
                         ScoreRewardProgressReward scoreRewardProgressReward = {}, Action onContinue = {},
                         ClaimWithMultiplier onClaimX2 = {}, Action onPopupOpen = {},
                         Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), GameplayUI(gameplayUI),
          GoldBarUI(goldBarUI), ScoreRewardProgressReward(std::move(scoreRewardProgressReward)),
          OnContinue(std::move(onContinue)), OnClaimX2(std::move(onClaimX2)) {}
    engine::Handle<::Assets::Scripts::GameplayUI> GameplayUI;
    engine::Handle<BaseGoldBarUI> GoldBarUI;
    VornGames::Common::Scripts::ScoreRewardProgressReward ScoreRewardProgressReward;
    Action OnContinue;
    ClaimWithMultiplier OnClaimX2;
};

class StageRewardPopupArgs : public PopupArgs {
public:
    StageRewardPopupArgs(engine::Handle<::Assets::Scripts::GameplayUI> gameplayUI = {},
                         engine::Handle<BaseGoldBarUI> goldBarUI = {},
                         StageRewardProgressReward stageRewardProgressReward = {}, Action onContinue = {},
                         ClaimWithMultiplier onClaimX2 = {}, Action onPopupOpen = {},
                         Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), GameplayUI(gameplayUI),
          GoldBarUI(goldBarUI), StageRewardProgressReward(std::move(stageRewardProgressReward)),
          OnContinue(std::move(onContinue)), OnClaimX2(std::move(onClaimX2)) {}
    engine::Handle<::Assets::Scripts::GameplayUI> GameplayUI;
    engine::Handle<BaseGoldBarUI> GoldBarUI;
    VornGames::Common::Scripts::StageRewardProgressReward StageRewardProgressReward;
    Action OnContinue;
    ClaimWithMultiplier OnClaimX2;
};

class WeeklyChallengeProgressPopupArgs : public PopupArgs {
public:
    using PopupArgs::PopupArgs;
};

class WeeklyChallengeInfoPopupArgs : public PopupArgs {
public:
    using PopupArgs::PopupArgs;
};

class WeeklyMinigameTournamentRewardPopupArgs : public PopupArgs {
public:
    WeeklyMinigameTournamentRewardPopupArgs(
        Model::DTO::Reward::WeeklyMinigameLeaderboardRewardDTO weeklyMinigameLeaderboardRewardDTO = {},
        std::function<void(Model::DTO::Reward::WeeklyMinigameLeaderboardRewardDTO)> onClaimReward = {},
        Action onPopupOpen = {}, Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
          WeeklyMinigameLeaderboardRewardDTO(std::move(weeklyMinigameLeaderboardRewardDTO)),
          OnClaimReward(std::move(onClaimReward)) {}
    Model::DTO::Reward::WeeklyMinigameLeaderboardRewardDTO WeeklyMinigameLeaderboardRewardDTO;
    std::function<void(Model::DTO::Reward::WeeklyMinigameLeaderboardRewardDTO)> OnClaimReward;
};

class CrystalPopupArgs : public PopupArgs {
public:
    CrystalPopupArgs(int score = 0, int crystalCount = 0, ClaimPlain onClaimX1 = {},
                     ClaimWithMultiplier onClaimX3 = {}, Action onPopupOpen = {}, Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), Score(score),
          CrystalCount(crystalCount), OnClaimX1(std::move(onClaimX1)), OnClaimX3(std::move(onClaimX3)) {}
    int Score = 0;
    int CrystalCount = 0;
    bool IsFirstCrystalPopup = false; // not in the constructor
    ClaimPlain OnClaimX1;
    ClaimWithMultiplier OnClaimX3;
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

// Unlike the others: the home action first, the star count last.
class PausePopupArgs : public PopupArgs {
public:
    PausePopupArgs(Action onHome = {}, Action onPopupOpen = {}, Action onPopupClose = {},
                   int collectedStarCount = 0)
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), OnHome(std::move(onHome)),
          CollectedStarCount(collectedStarCount) {}
    Action OnHome;
    int CollectedStarCount = 0;
};

class ChangeNicknamePopupArgs : public PopupArgs {
public:
    using PopupArgs::PopupArgs;
};

class CrossPromotionPopupArgs : public PopupArgs {
public:
    CrossPromotionPopupArgs(int crossPromotionType = 0, Action onPlay = {}, Action onPopupOpen = {},
                            Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), CrossPromotionType(crossPromotionType),
          OnPlay(std::move(onPlay)) {}
    int CrossPromotionType = 0;
    Action OnPlay;
};

// Records kept for views this game does not have.

class PurchaseResponsePopupArgs : public PopupArgs {
public:
    PurchaseResponsePopupArgs(bool isPurchaseSuccess = false, Action onPopupOpen = {},
                              Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), IsPurchaseSuccess(isPurchaseSuccess) {}
    bool IsPurchaseSuccess = false;
};

class LevelResultPopupArgs : public PopupArgs {
public:
    LevelResultPopupArgs(int level = 0, int score = 0, int earnedGold = 0, Action onNext = {},
                         Action onPopupOpen = {}, Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), Level(level), Score(score),
          EarnedGold(earnedGold), OnNext(std::move(onNext)) {}
    int Level = 0;
    int Score = 0;
    int EarnedGold = 0;
    Action OnNext;
};

class MessagePopupArgs : public PopupArgs {
public:
    MessagePopupArgs(std::string message = {}, Action onPopupOpen = {}, Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), Message(std::move(message)) {}
    std::string Message;
};

class GoldHelpPopupArgs : public PopupArgs {
public:
    GoldHelpPopupArgs(int goldHelp = 0, Action onClaim = {}, Action onPopupOpen = {},
                      Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), GoldHelp(goldHelp),
          OnClaim(std::move(onClaim)) {}
    int GoldHelp = 0;
    Action OnClaim;
};

class SubscriptionOfferPopupArgs : public PopupArgs {
public:
    SubscriptionOfferPopupArgs(Action onSubscribe = {}, Action onPopupOpen = {}, Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), OnSubscribe(std::move(onSubscribe)) {}
    Action OnSubscribe;
};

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
