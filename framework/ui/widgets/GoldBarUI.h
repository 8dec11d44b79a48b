#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ObjectPool.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Assets::Scripts {

// How a credit of gold is flown into the bar: up to five coins, each adding floor(share) to the shown
// number; the last one writes the balance read when the flight began, whatever the rounding.
struct GoldCoinPlan {
    int coins = 0;
    float share = 0.0f;

    static constexpr int kMaxCoins = 5;
    static GoldCoinPlan For(int goldAmount);
    // The number shown after `landed` coins, counting up from `shownAtStart`.
    int ShownAfter(int landed, int shownAtStart, int finalNumber) const;
};

// The on-screen counter of the player's gold: coin icon, balance, optional plus button, and the coin
// flight that counts the number up to a new balance. The bars that show the ledger's balance are in
// player/LedgerGoldBarUI.h.
//
// A bar never changes the ledger. To animate a credit a caller freezes the bar (so the ledger's
// gold-updated event does not jump the number), credits the gold, then calls CollectGold; the last coin
// unfreezes the bar and raises the completion. The completion comes exactly once per CollectGold,
// also when the flight is cut short (the bar is hidden, disabled or destroyed, or a new flight starts):
// then the number jumps to the balance and the bar unfreezes at once.
class BaseGoldBarUI : public engine::Component {
public:
    using Action = std::function<void()>;

    static constexpr float kGoldTextWithAddPosX = 48.0f;
    static constexpr float kGoldTextWithAddWidth = 232.0f;
    static constexpr float kGoldTextWithoutAddPosX = 68.0f;
    static constexpr float kGoldTextWithoutAddWidth = 268.0f;
    static constexpr float kGoldTextHeight = 77.3f;
    static constexpr double kCoinLaunchIntervalSeconds = 0.05;
    static constexpr double kCoinFlightSeconds = 1.0;
    static constexpr double kAfterLastLaunchSeconds = 1.0;

    // Raised when the plus button is clicked; the screen holding the bar answers it.
    engine::Event<> OnAddButtonClicked;

    // Template parts, wired by the builder.
    engine::Template _goldCollectItemTemplate;
    engine::Handle<engine::Button> _addButton;
    engine::Handle<engine::Label> _goldAmountText;
    engine::Handle<engine::Label> _goldCollectAmountText;
    engine::Handle<engine::RectTransform> _goldBarCanvasRectTransform;
    engine::Handle<engine::RectTransform> _goldBarUIRectTransform;
    engine::Handle<engine::RectTransform> _goldImageRectTransform;
    engine::Handle<engine::RectTransform> _goldAmountTextRectTransform;
    engine::Handle<engine::RectTransform> _goldAddParentRectTransform;
    engine::Handle<engine::RectTransform> _goldCollectItemContainer;
    float _randomMinX = 0.0f;
    float _randomMaxX = 0.0f;
    float _randomMinY = 0.0f;
    float _randomMaxY = 0.0f;
    float _goldCollectAmountTextMoveUpDuration = 1.5f;
    float _goldCollectAmountTextFadeOutDelay = 1.25f;

    void ShowGoldBarUI(bool forceDeactivateFreezeStatus);
    void HideGoldBarUI();
    void SetGoldBarUIStatus(bool status);
    void SetAddParentStatus(bool status);
    void SetAddButtonInteractableStatus(bool status);
    void SetGoldBarFreezeStatus(bool status) { _goldBarFreezed = status; }
    bool IsGoldBarFreezed() const { return _goldBarFreezed; }
    void SetGoldText(int gold);
    void UpdateGoldText();
    void PrepareGoldBarUI() {}

    // Flies coins for `goldAmount` from `collectStartPos` (a world point; (0, 0) is the coin container's
    // origin). Below 1 the bar unfreezes and `onCollectComplete` runs at once, with nothing shown.
    void CollectGold(int goldAmount, bool showCollectAmountText, engine::Vector2 collectStartPos,
                     Action onCollectComplete);
    // The same for the difference between the balance and the number shown now.
    void CollectGold(bool showCollectAmountText, engine::Vector2 collectStartPos, Action onCollectComplete);
    // Lands the coins in flight at once; a flight cut short ends on the balance and calls back.
    void CompleteCollectGoldAnimationsImmediately();

    void OnGoldUpdated(int goldDelta, int newGold);
    void OnAddGoldButtonClicked() { OnAddButtonClicked.Invoke(); }

    // The number the balance label shows.
    int ShownGold() const;
    std::size_t CoinsInFlight() const { return _collectingGolds.size(); }
    bool IsCollecting() const { return _pending.active; }
    const engine::ObjectPool& CoinPool() const { return _coinPool; }

protected:
    virtual int GetUserGoldAmount() = 0;
    virtual void RegisterEvents() {}
    virtual void UnregisterEvents() {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct FlyingCoin {
        engine::Handle<engine::GameObject> coin;
        engine::Tween move;
    };
    // The flight under way, from CollectGold until its completion has been raised.
    struct PendingCollect {
        bool active = false;
        bool started = false; // the coin routine has read its numbers
        GoldCoinPlan plan;
        int landed = 0;
        int runningNumber = 0;
        int finalNumber = 0;
        Action onComplete;
    };

    engine::Routine CollectGoldRoutine(int goldAmount, bool showCollectAmountText, engine::Vector3 start);
    engine::Routine CoinRoutine(engine::Vector3 start);
    void LaunchCoin(engine::Vector3 start);
    void LandCoin(engine::GameObject* coin);
    void FinishCollect();
    void ShowCollectAmountText(int goldAmount, engine::Vector3 start);
    engine::Vector3 StartPointOf(engine::Vector2 collectStartPos) const;

    bool _goldBarFreezed = false;
    bool _tearingDown = false;
    engine::Vector3 _initialGoldImageScale{1.0f, 1.0f, 1.0f};
    engine::RoutineHandle _collectGoldCoroutine;
    std::vector<FlyingCoin> _collectingGolds;
    PendingCollect _pending;
    engine::ObjectPool _coinPool;
    engine::Tween _iconShake;
    std::vector<engine::Tween> _amountTextTweens;
};

// Draws the bar on its own canvas at `sortingOrder`, above the dark overlay of a view that shows it;
// the answer is the canvas to hand back to LowerGoldBar (empty when there is no bar).
engine::Handle<engine::Canvas> LiftGoldBar(BaseGoldBarUI* goldBar, int sortingOrder);
// Puts the bar back with its screen, unless someone else has lifted it to another order since.
void LowerGoldBar(engine::Handle<engine::Canvas>& lifted, int sortingOrder);

// Builds a gold bar under `parent` (a screen's safe area): the pill with the coin icon and balance in
// the top-left corner, the plus part when `withAddPart`, and a full-size layer the coins start from.
// A gold coin on `root` (a disc with a darker rim and a star struck in); returns its disc.
engine::Image& BuildGoldCoin(engine::GameObject& root);

BaseGoldBarUI& BuildGoldBar(engine::GameObject& parent, BaseGoldBarUI& (*addBar)(engine::GameObject&),
                            bool withAddPart);
template <class TBar> TBar& BuildGoldBar(engine::GameObject& parent, bool withAddPart = true) {
    return static_cast<TBar&>(BuildGoldBar(
        parent, [](engine::GameObject& o) -> BaseGoldBarUI& { return o.AddComponent<TBar>(); }, withAddPart));
}

} // namespace Assets::Scripts
