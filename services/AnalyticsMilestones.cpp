// The analytics controller's sinks, milestones, timers, purchase report and the rest of the game's
// events.

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Runtime.h"
#include "framework/registry/ControllerManager.h"
#include "framework/time/TimeController.h"
#include "player/FirebaseController.h"
#include "player/UserController.h"
#include "services/AnalyticsController.h"
#include "services/AppsFlyerController.h"
#include "services/FacebookController.h"
#include "services/PurchaseController.h"

namespace Assets::Scripts {

namespace {

// Callers treat the result as possibly null and test it before use, so an event raised while there
// is no registry does nothing instead of crashing.
ControllerManager* Registry() {
    return ControllerManager::Instance();
}

FirebaseController* Firebase() {
    ControllerManager* registry = Registry();
    return registry != nullptr ? registry->FirebaseController.Get() : nullptr;
}

// True only when the registry, the Firebase controller and its initialization are all in place.
// Nothing is cached, so a routine that polls this notices a controller that is registered or
// initialized later.
bool FirebaseReady() {
    FirebaseController* firebase = Firebase();
    return firebase != nullptr && firebase->IsInitialized();
}

FacebookController* Social() {
    ControllerManager* registry = Registry();
    return registry != nullptr ? registry->FacebookController.Get() : nullptr;
}

AppsFlyerController* Attribution() {
    ControllerManager* registry = Registry();
    return registry != nullptr ? registry->AppsFlyerController.Get() : nullptr;
}

UserController* PlayerRecord() {
    ControllerManager* registry = Registry();
    return registry != nullptr ? registry->UserController.Get() : nullptr;
}

} // namespace

// --- Sinks -----------------------------------------------------------------------------------------

void AnalyticsController::SendFirebaseCustomEvent(
    const std::string& name, const std::vector<platform::AnalyticsParameter>& parameters) {
    // An event that arrives before Firebase is ready is dropped here, with no queue or retry.
    // Callers that must not lose an early event go through SendFirebaseWhenReady instead.
    if (FirebaseReady()) {
        Firebase()->CustomEvent(name, parameters);
    }
}

void AnalyticsController::SendFacebookCustomEvent(
    const std::string& name, const std::vector<platform::AnalyticsParameter>& parameters) {
    // Unlike the Firebase sink, this one tests only that the controller exists, not that it has
    // finished initializing.
    if (FacebookController* social = Social()) {
        social->CustomEvent(name, parameters);
    }
}

// This sink takes a name and no parameters, so any detail AppsFlyer should receive has to be part
// of the event name.
void AnalyticsController::SendAppsFlyerCustomEvent(const std::string& name) {
    if (AppsFlyerController* attribution = Attribution()) {
        attribution->SendCustomEvent(name);
    }
}

// Sends at once when Firebase is ready, otherwise hands the event to a routine that waits. Both
// arguments are taken by value so they can be moved into that routine.
void AnalyticsController::SendFirebaseWhenReady(std::string eventName,
                                                std::vector<platform::AnalyticsParameter> parameters) {
    if (FirebaseReady()) {
        Firebase()->CustomEvent(eventName, parameters);
        return;
    }
    StartRoutine(SendWhenFirebaseInitialized(std::move(eventName), std::move(parameters)));
}

// The parameters must stay by value: the routine suspends and resumes after its caller has
// returned, and references to the caller's strings would dangle by then. The delay counts from the
// moment Firebase becomes ready, not from the call, and zero or a negative value skips it.
engine::Routine AnalyticsController::SendWhenFirebaseInitialized(
    std::string eventName, std::vector<platform::AnalyticsParameter> parameters, double afterSeconds) {
    co_await engine::WaitUntil([] { return FirebaseReady(); });
    if (afterSeconds > 0.0) {
        co_await engine::WaitForSeconds(afterSeconds);
    }
    // Goes through the ordinary sink, which tests readiness again, so if Firebase goes away during
    // the delay the event is dropped rather than sent through a null pointer.
    SendFirebaseCustomEvent(eventName, parameters);
}

void AnalyticsController::SendToCloudAndSocial(const std::string& name) {
    SendFirebaseCustomEvent(name);
    SendFacebookCustomEvent(name);
}

// The flag affects Firebase only. Facebook and AppsFlyer get the event immediately in both cases,
// so with cloudWaits set Firebase may receive it later than the other two.
void AnalyticsController::SendToAllSinks(const std::string& name, bool cloudWaits) {
    if (cloudWaits) {
        SendFirebaseWhenReady(name);
    } else {
        SendFirebaseCustomEvent(name);
    }
    SendFacebookCustomEvent(name);
    SendAppsFlyerCustomEvent(name);
}

// --- Life ------------------------------------------------------------------------------------------

void AnalyticsController::InitializeControllers() {
    ControllerManager* registry = Registry();
    if (registry == nullptr) {
        return;
    }
    // Once the timers run there is nothing left to wait for, so a repeated call skips this
    // subscription but still renews the purchase one.
    if (UserController* user = registry->UserController.Get(); user != nullptr && !_timersStarted) {
        _userDataLoaded = user->OnUserDataLoaded.Subscribe([this] { OnUserDataLoaded(); });
    }
    if (PurchaseController* purchases = registry->PurchaseController.Get()) {
        _purchaseSucceeded = purchases->OnPurchaseItemSucceed.Subscribe(
            [this](ProductTypes type, const std::string& productId, const std::string& transactionId,
                   const std::string& receipt, const std::string& currency, double localPrice, float priceUsd,
                   bool already) {
                OnPurchaseItemSucceed(type, productId, transactionId, receipt, currency, localPrice, priceUsd,
                                      already);
            });
    }
}

// The load and purchase callbacks capture this, so their handles must be let go before the object
// is gone; a later purchase would otherwise call into a destroyed controller.
void AnalyticsController::OnDestroy() {
    _userDataLoaded = {};
    _purchaseSucceeded = {};
    _remoteConfigFetched = {};
    _sceneChanging = {};
}

void AnalyticsController::OnUserDataLoaded() {
    // The load signal is needed once. Letting the handle go here means later loads no longer reach
    // this method, and _timersStarted guards against a second start by another path.
    _userDataLoaded = {};
    StartTimerEventsCycle();
}

void AnalyticsController::StartTimerEventsCycle() {
    if (_timersStarted) {
        return;
    }
    // Set before the routines start and not cleared here. A second pair of loops would send
    // play_60_seconds twice a minute and check the same milestones twice.
    _timersStarted = true;
    StartRoutine(TimerEvent60Seconds());
    StartRoutine(TimerEventsCycle());
}

// Repeats for as long as the routine lives: the loop has no exit. The first event comes 60 seconds
// after Firebase is ready, not 60 seconds after launch.
engine::Routine AnalyticsController::TimerEvent60Seconds() {
    co_await engine::WaitUntil([] { return FirebaseReady(); });
    while (true) {
        co_await engine::WaitForSeconds(60.0);
        SendFirebaseCustomEvent("play_60_seconds");
    }
}

// Counts play time in seconds and sends each play_N_minutes event when the count reaches N
// minutes. The last milestone sent is kept in the user record, so a restart does not send it
// again. The list must stay in ascending order, because one stored number stands for everything up
// to it.
engine::Routine AnalyticsController::TimerEventsCycle() {
    static constexpr std::array kMilestones = {1,   2,   3,   5,   10,  30,  60,  70,  80,  90,  100, 120,
                                               180, 220, 250, 280, 300, 320, 360, 400, 420, 450, 500};
    co_await engine::WaitUntil([] { return FirebaseReady(); });
    const double now = engine::Runtime::Current().GetTime().TimeSinceStartup();
    if (const double fraction = now - std::floor(now); fraction > 0.0) {
        co_await engine::WaitForSeconds(fraction);
    }
    UserController* user = PlayerRecord();
    // The count starts from the stored total, so milestones measure lifetime play and not this
    // session. It is a local copy that this loop advances but does not write back.
    long long counter = user != nullptr ? user->GetTotalPlayTime() : 0;
    while (true) {
        co_await engine::WaitForSeconds(1.0);
        ++counter;
        // Looked up again on every tick because the record may disappear while the routine sleeps.
        // The counter has already advanced by then, so seconds without a record still count.
        user = PlayerRecord();
        if (user == nullptr) {
            continue;
        }
        const int sent = user->GetLastPlayTimeSendMinutes();
        // 500 is the last entry of kMilestones, so nothing remains to send and the routine ends.
        // Extending the list means raising this number too, or the new entries will not be
        // reached.
        if (sent >= 500) {
            co_return;
        }
        for (int minutes : kMilestones) {
            // Several milestones can fall due in one tick. With 400 stored seconds and nothing
            // sent, the first tick makes 401, which passes 60, 120, 180 and 300, so the 1, 2, 3
            // and 5 minute events go out together. The value of sent may stay stale during the
            // loop, since each entry is visited once.
            if (sent < minutes && counter >= 60LL * minutes) {
                // Stored before sending, and before the call below: SendPlayValueEvent reads this
                // same field and returns if it is under 120.
                user->SetLastPlayTimeSendMinutes(minutes);
                SendToAllSinks("play_" + std::to_string(minutes) + "_minutes");
                if (minutes == 120) {
                    SendPlayValueEvent();
                }
            }
        }
    }
}

// --- Milestones ------------------------------------------------------------------------------------

void AnalyticsController::SendRetentionEvents() {
    ControllerManager* registry = Registry();
    UserController* user = PlayerRecord();
    TimeController* time = registry != nullptr ? registry->TimeController.Get() : nullptr;
    if (user == nullptr || time == nullptr) {
        return;
    }
    // Integer division turns seconds into whole days, so the result changes at day boundaries and
    // not 24 hours after registration. Timestamp 172799 gives day 1 and 172800 gives day 2, though
    // they are one second apart. The subtraction needs both sides to count from the same day zero.
    const long long registerDay = user->GetRegisterTimestamp() / 86400;
    const long long today = static_cast<long long>(time->GetUTCTotalPassedDaysUntilNow());
    const long long day = today - registerDay;
    static constexpr std::array kDays = {1, 2, 3, 4, 5, 6, 7, 10, 12, 14, 20, 25, 30};
    for (int reported : kDays) {
        // The day must match exactly, so a missed day is not made up later: a player who returns
        // on day 8 gets no event, not even the one for day 7. The stored day stops a second send
        // when this runs again on the same day.
        if (day == reported && user->GetLastRetentionSendDay() < reported) {
            user->SetLastRetentionSendDay(reported);
            const std::string name = "retention" + std::to_string(reported);
            SendFirebaseWhenReady(name);
            SendFacebookCustomEvent(name);
            // On day 1 Facebook receives its dedicated retention event in addition to the generic
            // retention1.
            if (reported == 1) {
                if (FacebookController* social = Social()) {
                    social->LogDay1RetentionEvent();
                }
            }
            SendAppsFlyerCustomEvent(name);
        }
    }
}

// Reports the player's lifetime value in steps once 120 minutes of play are recorded. The timer
// loop calls it right after storing that milestone.
void AnalyticsController::SendPlayValueEvent() {
    UserController* user = PlayerRecord();
    if (user == nullptr || user->GetLastPlayTimeSendMinutes() < 120 || user->GetIsPlayValueEventSent()) {
        return;
    }
    const float value = user->GetTotalLifeTimeValue();
    const int sent = user->GetLastPlayValueSendPrice();
    static constexpr std::array<std::pair<float, int>, 3> kSteps = {{{0.5f, 50}, {0.6f, 60}, {0.8f, 80}}};
    for (const auto& [threshold, cents] : kSteps) {
        // Each step passed since the last send gets its own event. With a value of 0.65 and
        // nothing sent, 50 and 60 go out, 60 is stored, and 80 waits for a later call.
        if (value >= threshold && sent < cents) {
            user->SetLastPlayValueSendPrice(cents);
            SendToAllSinks("play_120_value_" + std::to_string(cents));
        }
    }
}

void AnalyticsController::SendGameplayTotalPlayCountEvent() {
    UserController* user = PlayerRecord();
    if (user == nullptr) {
        return;
    }
    const int count = user->GetMinigameTotalPlayCount();
    static constexpr std::array kCounts = {1, 3, 5, 7, 10, 12, 15, 18, 20, 25, 30, 35, 40, 45, 50, 60};
    // Only an exact match is reported, and no record is kept of what was sent. The caller must
    // call once per change of the count: a second call at the same count sends again, and a count
    // that is jumped over is lost.
    if (std::find(kCounts.begin(), kCounts.end(), count) == kCounts.end()) {
        return;
    }
    const std::string name = "total_play_" + std::to_string(count);
    SendFirebaseCustomEvent(name);
    SendFacebookCustomEvent(name);
    // Counts 1, 3 and 10 also have dedicated Facebook events, sent on top of the generic one; the
    // other counts have only the generic event.
    if (FacebookController* social = Social()) {
        if (count == 1) {
            social->LogTotalPlay1Event();
        } else if (count == 3) {
            social->LogTotalPlay3Event();
        } else if (count == 10) {
            social->LogTotalPlay10Event();
        }
    }
    SendAppsFlyerCustomEvent(name);
}

void AnalyticsController::SendCheckpointEvent(int checkpointTier) {
    // Below 16 the tier is part of the name, so 15 gives checkpoint15. From 16 on, one shared name
    // is used and the tier travels as a parameter, which keeps the number of distinct event names
    // bounded at the top. AppsFlyer then learns only that some such tier was reached.
    if (checkpointTier < 16) {
        SendToAllSinks("checkpoint" + std::to_string(checkpointTier));
        return;
    }
    const std::vector<platform::AnalyticsParameter> tier = {
        {"reachedTier", static_cast<std::int64_t>(checkpointTier)}};
    SendFirebaseCustomEvent("checkpoint_reached", tier);
    SendFacebookCustomEvent("checkpoint_reached", tier);
    SendAppsFlyerCustomEvent("checkpoint_reached");
}

void AnalyticsController::SendTutorialStepEvent(int step) {
    UserController* user = PlayerRecord();
    // Stays -1 when there is no user record, which tells that case apart from a real count in the
    // reports.
    int seenCount = -1;
    if (user != nullptr) {
        // The step is recorded first, so the count read next is taken after this showing was
        // added.
        user->AddTutorialStep(step);
        seenCount = user->GetShownStep(step);
    }
    SendFirebaseWhenReady("tutorial_step_event", {{"step", static_cast<std::int64_t>(step)},
                                                  {"seen_count", static_cast<std::int64_t>(seenCount)}});
}

void AnalyticsController::SendMinigameTotalCrystalCollectCountEvent() {
    UserController* user = PlayerRecord();
    if (user == nullptr) {
        return;
    }
    const int collected = user->GetMinigameTotalGoldCollectCount();
    const int sent = user->GetLastMinigameTotalGoldCollectSendCount();
    for (int step : {500, 1000, 2000, 3000, 5000, 8000, 13000}) {
        // Steps ascend, so the first one out of reach ends the search. With 2500 collected and 500
        // last sent, the 1000 and 2000 events go out, 2000 is stored, and the method returns at
        // 3000.
        if (collected < step) {
            return;
        }
        if (sent < step) {
            user->SetLastMinigameTotalGoldCollectSendCount(step);
            SendToAllSinks("total_crystal_" + std::to_string(step));
        }
    }
}

void AnalyticsController::SendVornInAppPurchaseRevenueEvent(float revenueUsd) {
    // Passes on 70 percent of the price, so 10.00 becomes 7.00. OnPurchaseItemSucceed applies the
    // same factor itself, so the two must be changed together.
    SendVornTotalRevenueEvent(revenueUsd * 0.7f);
}

void AnalyticsController::OnPurchaseItemSucceed(ProductTypes productType, const std::string& productId,
                                                const std::string& /*transactionId*/,
                                                const std::string& /*receipt: never reported*/,
                                                const std::string& currencyCode, double localPrice,
                                                float priceUsd, bool isAlreadyPurchased) {
    // A purchase already owned is not new income, so it reaches no sink and adds nothing to the
    // revenue totals.
    if (isAlreadyPurchased) {
        return;
    }
    ControllerManager* registry = Registry();
    if (FacebookController* social = Social()) {
        PurchaseController* purchases = registry != nullptr ? registry->PurchaseController.Get() : nullptr;
        social->LogPurchasedEvent(1, std::string(ToString(productType)), productId, currencyCode,
                                  static_cast<float>(localPrice),
                                  purchases != nullptr && purchases->IsSubscriptionProduct(productType));
    }
    const int value = static_cast<int>(productType);
    const char* category = nullptr;
    // The category depends on the numeric values of ProductTypes, so renumbering the enum changes
    // the reports. The ranges do not overlap, so the order of the tests is free. A value outside
    // them, such as 160, leaves category null and is reported only in the total and revenue
    // events.
    if (value == 200 || value == 201) {
        category = "in_app_purchase_noads";
    } else if (value >= 10 && value <= 150) {
        category = "in_app_purchase_gold";
    } else if (value == 300) {
        category = "in_app_purchase_offer";
    } else if (value == 250) {
        category = "in_app_purchase_piggy";
    } else if (value >= 400 && value <= 450) {
        category = "in_app_purchase_bundle";
    }
    if (category != nullptr) {
        SendFirebaseCustomEvent(category);
    }
    SendFirebaseCustomEvent("in_app_purchase_total");
    // This event carries the full price in the buyer's currency, whereas the call to
    // SendVornTotalRevenueEvent below works from the US dollar price after the 0.7 factor. The
    // amounts are not comparable.
    SendFirebaseCustomEvent("vorn_total_revenue",
                            {{"currency", currencyCode}, {"productId", productId}, {"amount", localPrice}});
    if (AppsFlyerController* attribution = Attribution()) {
        attribution->SendPurchaseEvent(localPrice, currencyCode);
    }
    SendVornTotalRevenueEvent(priceUsd * 0.7f);
    SendTotalLifeTimeValueEvent();
}

// --- Gameplay, screens and referrals ---------------------------------------------------------------

void AnalyticsController::SendLevelStartEvent(const std::string& miniGameName) {
    // Held until Firebase is ready, so a level started early in the session is still reported.
    SendFirebaseWhenReady("level_start", {{"mini_game", miniGameName}});
}
void AnalyticsController::SendDailyChallengeLevelStartEvent(const std::string& miniGameName) {
    SendFirebaseWhenReady("daily_level_start", {{"mini_game", miniGameName}});
}
// Uses the direct sink, so a level that ends before Firebase is ready leaves no level_end,
// although its level_start is still waiting to be sent.
void AnalyticsController::SendLevelEndEvent(const std::string& gameId, float time, int collectedCrystal,
                                            int allTimeScore, int weeklyScore) {
    SendFirebaseCustomEvent("level_end", {{"mini_game", gameId},
                                          {"time", static_cast<double>(time)},
                                          {"collected_crystal", static_cast<std::int64_t>(collectedCrystal)},
                                          {"score", static_cast<std::int64_t>(allTimeScore)},
                                          {"weekly_score", static_cast<std::int64_t>(weeklyScore)}});
}
void AnalyticsController::SendDailyChallengeLevelEndEvent(const std::string& gameId, float time,
                                                          int allTimeScore) {
    SendFirebaseCustomEvent("daily_level_end", {{"mini_game", gameId},
                                                {"time", static_cast<double>(time)},
                                                {"score", static_cast<std::int64_t>(allTimeScore)}});
}
void AnalyticsController::SendTutorialCompletedEvent(const std::string& gameIdWithUnderline) {
    // The joining underscore is added here: an id of game_a gives game_a_tutorial_completed, and
    // an id that ends in an underscore would produce two in a row.
    SendFirebaseWhenReady(gameIdWithUnderline + "_tutorial_completed");
}
// Neither this method nor its siblings for 3, 10 and 24 wins checks the win count or remembers
// having sent. The caller decides when the threshold is met and must avoid repeats.
void AnalyticsController::SendDailyChallengeWin1Event() {
    SendFirebaseCustomEvent("daily_win_1");
}
void AnalyticsController::SendDailyChallengeWin3Event() {
    SendFirebaseCustomEvent("daily_win_3");
}
void AnalyticsController::SendDailyChallengeWin10Event() {
    SendFirebaseCustomEvent("daily_win_10");
}
void AnalyticsController::SendDailyChallengeWin24Event() {
    SendFirebaseCustomEvent("daily_win_24");
}
void AnalyticsController::SendPurchaseRemoveAdsFromSettingsEvent() {
    SendFirebaseCustomEvent("purchase_remove_ads_settings");
}
void AnalyticsController::SendPurchaseRemoveAdsFromMenuSettingsEvent() {
    SendFirebaseCustomEvent("purchase_remove_ads_menu_settings");
}
void AnalyticsController::SendPurchaseRemoveAdsFromMenuEvent() {
    SendFirebaseCustomEvent("purchase_remove_ads_menu");
}
void AnalyticsController::SendRateUsRateButtonClickedEvent() {
    SendFirebaseCustomEvent("rate_us_rate_button_clicked");
}
void AnalyticsController::SendRateUsStarAmountClickedEvent(float starAmount) {
    SendFirebaseCustomEvent("rate_us_star_amount_clicked", {{"star", static_cast<double>(starAmount)}});
}
void AnalyticsController::RevivePopupReviveWithGoldClickedEvent() {
    SendFirebaseCustomEvent("revive_popup_revive_gold");
}
void AnalyticsController::RevivePopupReviveClickedEvent() {
    SendFirebaseCustomEvent("revive_popup_revive");
}
void AnalyticsController::ShopPageEarnFreeGoldClickedEvent() {
    SendFirebaseCustomEvent("shop_page_earn_free_gold");
}
void AnalyticsController::SendGameResultPageNextClickedEvent() {
    SendFirebaseCustomEvent("minigame_result_page_next_click");
}
void AnalyticsController::SendGameResultPageHomeClickedEvent() {
    SendFirebaseCustomEvent("minigame_result_page_home_click");
}
void AnalyticsController::LeaderboardHomeClickedEvent() {
    SendFirebaseCustomEvent("leaderboard_home_click");
}
void AnalyticsController::LeaderboardNextClickedEvent() {
    SendFirebaseCustomEvent("leaderboard_next_click");
}
void AnalyticsController::MinigameResultPageClaimX1ClickedEvent() {
    SendFirebaseCustomEvent("minigame_result_page_claim_x1_click");
}
void AnalyticsController::MinigameResultPageClaimX2ClickedEvent() {
    SendFirebaseCustomEvent("minigame_result_page_claim_x2_click");
}
void AnalyticsController::SendReferralInvitationInstallEvent() {
    SendFirebaseCustomEvent("referral_invitation_install");
}
void AnalyticsController::SendReferralInvitationAcceptEvent() {
    SendFirebaseCustomEvent("referral_invitation_accept");
}
void AnalyticsController::SendLobbySceneOpenedEvent() {
    SendFirebaseWhenReady("lobby_scene_opened");
}
void AnalyticsController::SendMainMenuSceneOpenedEvent() {
    SendFirebaseWhenReady("main_menu_scene_opened");
}
// The two sinks can disagree: if Firebase is not ready its copy is dropped, while AppsFlyer still
// gets the event.
void AnalyticsController::SendServerUserDataInitializedEvent() {
    SendFirebaseCustomEvent("server_user_data_initialized");
    SendAppsFlyerCustomEvent("server_user_data_initialized");
}
void AnalyticsController::SendInterstitialShowCountEvent(int showCount) {
    // Only the exact counts 75 and 90 are reported, so the caller has to pass each count in turn.
    // This guard also lets the else branch below assume 75; a further count would need its own
    // branch there.
    if (showCount != 90 && showCount != 75) {
        return;
    }
    const std::string name = "interstitial_show_" + std::to_string(showCount);
    SendFirebaseCustomEvent(name);
    SendAppsFlyerCustomEvent(name);
    // Facebook gets only the dedicated call here, without the generic named event the other two
    // sinks receive.
    if (FacebookController* social = Social()) {
        if (showCount == 90) {
            social->LogInterstitialShow90CountEvent();
        } else {
            social->LogInterstitialShow75CountEvent();
        }
    }
}
void AnalyticsController::SendLevelFailedFromPiece(const std::string& pieceName) {
    SendFirebaseCustomEvent("level_failed_from_piece", {{"piece_type", pieceName}});
}
void AnalyticsController::CrystalProgressRewardPageClaimX1ClickedEvent() {
    SendFirebaseCustomEvent("crystal_progress_reward_page_claim_x1");
}
void AnalyticsController::CrystalProgressRewardPageClaimX2ClickedEvent() {
    SendFirebaseCustomEvent("crystal_progress_reward_page_claim_x2");
}
void AnalyticsController::EarnPowerUpWithRewardedAdClickedEvent() {
    SendFirebaseCustomEvent("earn_power_up_popup_earn_with_rewarded_ad");
}
void AnalyticsController::MetaverseClickedEvent() {
    SendFirebaseCustomEvent("metaverse_click");
}
void AnalyticsController::LobbyMenuClickedEvent() {
    SendFirebaseCustomEvent("lobby_menu_click");
}
void AnalyticsController::MenuGamesClickedEvent() {
    SendFirebaseCustomEvent("menu_games_click");
}
void AnalyticsController::SendClaimPowerUpEvent(PowerUpTypes powerUpType) {
    // The event name is built from the enum's text in lower case, so changing what ToString
    // returns for a power-up also renames its event.
    SendFirebaseCustomEvent("power_up_claim_" + Lower(std::string(ToString(powerUpType))));
}
void AnalyticsController::SendCrystalProgressRewardClaimDurationEvent(int crystalAmount, float duration) {
    SendFirebaseCustomEvent("crystal_progress_reward_claim_duration",
                            {{"crystal_amount", static_cast<std::int64_t>(crystalAmount)},
                             {"duration", static_cast<double>(duration)}});
}
void AnalyticsController::SendConnectionStatusEvent(const std::string& connectionName,
                                                    const std::string& status) {
    SendFirebaseCustomEvent("connection_status", {{"connecion_name", connectionName}, {"status", status}});
}

} // namespace Assets::Scripts
