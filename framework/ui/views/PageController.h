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

// Shows the full-screen pages one at a time, first in first out, on a canvas of its own; it runs each
// page's open callback once the page is up. Pages do not wait for popups. Every Show...Page call turns
// the page overlay off for its page. A Show call marked inline takes a feature's record and is defined in
// that record's header, where the record is complete.
class PageController : public engine::Component {
public:
    engine::Event<> OnOpenStoreTriggered;
    engine::Event<> OnPageOpened;
    engine::Event<> OnPageClosed;

    engine::Handle<engine::Canvas> _pageCanvas;
    engine::Handle<engine::RectTransform> _safeArea;
    engine::Handle<engine::Image> _darkImage;

    engine::Template _shopPage;
    engine::Template _adBreakPage;
    engine::Template _starChestQuestRewardPage;
    engine::Template _piggyBankQuestRewardPage;
    engine::Template _dailyChallengeRewardPage;
    engine::Template _weeklyChallengeRewardPage;
    engine::Template _powerUpUnlockedPage;
    engine::Template _minigameResultPageAB;

    PageController();

    void AddPageToQueue(std::shared_ptr<PageArgs> pageArgs);
    // The crash reporter that each Show... call leaves a breadcrumb with.
    void UseCrashReporter(platform::CloudBackend* backend) { _queue.UseCrashReporter(backend); }
    void ShowPageFromQueue() { _queue.ShowFromQueue(); }
    bool IsPageQueueAppropriateToShow() const { return _queue.IsAppropriateToShow(); }
    void ShowPage(std::shared_ptr<PageArgs> pageArgs);
    void ClearPageQueue() { _queue.Clear(); }
    void CloseActivePage(bool closeDark, const Action& onComplete) {
        _queue.CloseActive(closeDark, onComplete);
    }
    void CloseActivePageImmediate(const Action& onComplete) { _queue.CloseActiveImmediate(onComplete); }
    // What a scene change calls before the load, after the popups' flush.
    void FlushForSceneChange() { _queue.Flush(); }
    bool IsPageActive() const { return _queue.Active() != nullptr; }
    bool IsPageQueueEmpty() const { return _queue.IsEmpty(); }
    Page* GetCurrentActivePage() const { return static_cast<Page*>(_queue.Active()); }
    const View* ActiveView() const { return _queue.Active(); }
    engine::Canvas* GetCanvas() const { return _pageCanvas.Get(); }
    void TriggerOpenStore() { OnOpenStoreTriggered.Invoke(); }

    void ShowShopPage(std::shared_ptr<PageArgs> args);
    // Shown without the scale-in.
    inline void ShowAdBreakPage(std::shared_ptr<PageArgs::AdBreakPageArgs> args);
    inline void ShowStarChestQuestRewardPage(std::shared_ptr<PageArgs::StarChestQuestRewardPageArgs> args);
    inline void ShowPiggyBankQuestRewardPage(std::shared_ptr<PageArgs::PiggyBankQuestRewardPageArgs> args);
    inline void ShowDailyChallengeRewardPage(std::shared_ptr<PageArgs::DailyChallengeRewardPageArgs> args);
    inline void ShowWeeklyChallengeRewardPage(std::shared_ptr<PageArgs::WeeklyChallengeRewardPageArgs> args);
    inline void ShowPowerUpUnlockedPage(std::shared_ptr<PageArgs::PowerUpUnlockedPageArgs> args);
    inline void ShowMinigameResultPageAB(std::shared_ptr<PageArgs::MinigameResultPageABArgs> args);

protected:
    void Awake() override;

private:
    void Queue(const char* method, const engine::Template& prefab, std::shared_ptr<PageArgs> args,
               bool withoutScale = false);
    QueuedView Entry(std::shared_ptr<PageArgs> args);

    ViewQueue _queue;
    engine::Subscription _sceneLoaded;
};

} // namespace Assets::Scripts
