#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/views/Popup.h"
#include "framework/ui/views/ViewArgs.h"
#include "framework/ui/views/ViewQueue.h"

namespace Assets::Scripts {

class UserController;
class ConfigController;
class SupportLogController;

// The records of the features' popups, each defined next to its popup.
class RateUsPopupArgs;
class SettingsPopupArgs;
class CrystalPopupArgs;
class WelcomeOfferPopupArgs;
class StarChestQuestInfoPopupArgs;
class PiggyBankQuestInfoPopupArgs;
class EarnPowerUpPopupArgs;
class ScoreRewardPopupArgs;
class StageRewardPopupArgs;
class PausePopupArgs;
class ChangeNicknamePopupArgs;
class MinigameResultPopupArgs;
class WeeklyChallengeProgressPopupArgs;
class WeeklyChallengeInfoPopupArgs;
class WeeklyMinigameTournamentRewardPopupArgs;
class CrossPromotionPopupArgs;

// Shows the menu-layer popups one at a time, first in first out, over its dark overlay, on a canvas of
// its own that follows the main camera of each scene. Each Show...Popup call logs itself, fills in the
// template and queues the record; a call without its record is refused with a log line. A Show call
// marked inline takes a feature's record and is defined in that record's header, where the record is
// complete.
class PopupController : public engine::Component {
public:
    engine::Event<> OnOpenStoreTriggered;
    engine::Event<> OnPopupOpened;
    engine::Event<> OnPopupClosed;

    engine::Handle<engine::Canvas> _popupCanvas;
    engine::Handle<engine::RectTransform> _safeArea;
    engine::Handle<engine::Image> _darkImage;

    engine::Template _rateUsPopup;
    engine::Template _settingsPopup;
    engine::Template _menuSettingsPopup;
    engine::Template _supportPopup;
    engine::Template _crystalPopup;
    engine::Template _welcomeOfferPopup;
    engine::Template _starChestQuestInfoPopup;
    engine::Template _piggyBankQuestInfoPopup;
    engine::Template _revivePopup;
    engine::Template _revivePopupLevelReviveWithAd;
    engine::Template _revivePopupDailyReviveWithAdAB;
    engine::Template _earnPowerUpPopup;
    engine::Template _scoreRewardPopup;
    engine::Template _scoreRewardPopupGamificationAB;
    engine::Template _stageRewardPopup;
    engine::Template _pauseGamePopup;
    engine::Template _changeNicknamePopup;
    engine::Template _minigameResultPopup;
    engine::Template _minigameResultPopupAB;
    engine::Template _weeklyChallengeProgressPopup;
    engine::Template _weeklyChallengeInfoPopup;
    engine::Template _weeklyMinigameTournamentRewardPopup;
    engine::Template _crossPromotionType3Popup;
    engine::Template _crossPromotionType4Popup;

    PopupController();

    void AddPopupToQueue(std::shared_ptr<PopupArgs> popupArgs);
    void AddPopupToQueueWithoutImmediateTrigger(std::shared_ptr<PopupArgs> popupArgs);
    // The crash reporter that each Show... call leaves a breadcrumb with.
    void UseCrashReporter(platform::CloudBackend* backend) { _queue.UseCrashReporter(backend); }
    void ShowPopupFromQueue() { _queue.ShowFromQueue(); }
    bool IsPopupQueueAppropriateToShow() const { return _queue.IsAppropriateToShow(); }
    void ShowPopup(std::shared_ptr<PopupArgs> popupArgs);
    // Drops the waiting records (their close callbacks run); the active popup stays.
    void ClearPopupQueue() { _queue.Clear(); }
    void CloseActivePopup(bool closeDark, const Action& onComplete) {
        _queue.CloseActive(closeDark, onComplete);
    }
    void CloseActivePopupImmediate(const Action& onComplete) { _queue.CloseActiveImmediate(onComplete); }
    // What a scene change calls before the load: the queue cleared, the active popup gone, the overlay off.
    void FlushForSceneChange() { _queue.Flush(); }
    void SetDarkStatus(bool status) { _queue.SetDark(status); }
    bool IsPopupActive() const { return _queue.Active() != nullptr; }
    bool IsPopupQueueEmpty() const { return _queue.IsEmpty(); }
    Popup* GetCurrentActivePopup() const { return static_cast<Popup*>(_queue.Active()); }
    const View* ActiveView() const { return _queue.Active(); }
    void TriggerOpenStore() { OnOpenStoreTriggered.Invoke(); }

    inline void ShowRateUsPopup(std::shared_ptr<RateUsPopupArgs> args);
    inline void ShowSettingsPopup(std::shared_ptr<SettingsPopupArgs> args);
    void ShowMenuSettingsPopup(std::shared_ptr<PopupArgs> args);
    // The one that makes an empty record when given none.
    void ShowSupportPopup(std::shared_ptr<PopupArgs> args = nullptr);
    inline void ShowCrystalPopup(std::shared_ptr<CrystalPopupArgs> args);
    inline void ShowWelcomeOfferPopup(std::shared_ptr<WelcomeOfferPopupArgs> args);
    inline void ShowStarChestQuestInfoPopup(std::shared_ptr<StarChestQuestInfoPopupArgs> args);
    inline void ShowPiggyBankQuestInfoPopup(std::shared_ptr<PiggyBankQuestInfoPopupArgs> args);
    // The revive popups' records (RevivePopupArgs and its two siblings) belong to the revive popups, which
    // read them in their arrange step; the queue only fills in the template.
    void ShowRevivePopup(std::shared_ptr<PopupArgs> args);
    void ShowRevivePopupLevelReviveWithAd(std::shared_ptr<PopupArgs> args);
    void ShowRevivePopupDailyReviveWithAdAB(std::shared_ptr<PopupArgs> args);
    inline void ShowEarnPowerUpPopup(std::shared_ptr<EarnPowerUpPopupArgs> args);
    // `adBreakIsNeeded` changes nothing.
    inline void ShowScoreRewardPopup(std::shared_ptr<ScoreRewardPopupArgs> args,
                                     bool adBreakIsNeeded = false);
    inline void ShowScoreRewardPopupGamificationAB(std::shared_ptr<ScoreRewardPopupArgs> args);
    inline void ShowStageRewardPopup(std::shared_ptr<StageRewardPopupArgs> args);
    inline void ShowPauseGamePopup(std::shared_ptr<PausePopupArgs> args);
    inline void ShowChangeNicknamePopup(std::shared_ptr<ChangeNicknamePopupArgs> args);
    inline void ShowMinigameResultPopup(std::shared_ptr<MinigameResultPopupArgs> args);
    inline void ShowMinigameResultPopupAB(std::shared_ptr<MinigameResultPopupArgs> args);
    inline void ShowWeeklyChallengeProgressPopup(std::shared_ptr<WeeklyChallengeProgressPopupArgs> args);
    inline void ShowWeeklyChallengeInfoPopup(std::shared_ptr<WeeklyChallengeInfoPopupArgs> args);
    inline void
    ShowWeeklyMinigameTournamentRewardPopup(std::shared_ptr<WeeklyMinigameTournamentRewardPopupArgs> args);
    inline void ShowCrossPromotionType3Popup(std::shared_ptr<CrossPromotionPopupArgs> args);
    inline void ShowCrossPromotionType4Popup(std::shared_ptr<CrossPromotionPopupArgs> args);

protected:
    void Awake() override;

private:
    void Queue(const char* method, const engine::Template& prefab, std::shared_ptr<PopupArgs> args);
    QueuedView Entry(std::shared_ptr<PopupArgs> args);

    ViewQueue _queue;
    engine::Subscription _sceneLoaded;
};

} // namespace Assets::Scripts
