/*
 * Shows the player's gold and flies coins into the bar, counting the number up as they land.
 * CollectGold ends any flight still running, fills _pending and starts the routine that launches
 * the coins; each coin's move ends in LandCoin, and the last landing calls FinishCollect, which
 * shows the final number and runs the callback. Hiding, disabling or destroying the bar brings a
 * flight to that end at once. _collectingGolds lists the coins in the air, and the freeze flag
 * keeps balance events off the label. The functions at the end build the bar's tree and change its
 * sorting order.
 */
#include "framework/ui/widgets/GoldBarUI.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenManager.h"
#include "framework/ui/GoldIcon.h"
#include "framework/ui/IntendedOverlap.h"
#include "framework/ui/Look.h"
#include "framework/ui/ViewLayout.h"

namespace Assets::Scripts {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Flies one coin per unit of gold up to kMaxCoins, then lets each coin stand for more. With a cap
// of 10, 25 gold gives 10 coins with a share of 2.5, and 4 gold gives 4 coins with a share of 1.
// Amounts below 1 return before the division, which 0 coins would break.
GoldCoinPlan GoldCoinPlan::For(int goldAmount) {
    if (goldAmount < 1) {
        return {};
    }
    const int coins = std::min(goldAmount, kMaxCoins);
    return {coins, static_cast<float>(goldAmount) / static_cast<float>(coins)};
}

// Each landing adds the share rounded down, and the last one jumps to the final number to make up
// the rest. From 100 with 10 coins at 2.5, three landings show 106, nine show 118 and the tenth
// shows 125.
int GoldCoinPlan::ShownAfter(int landed, int shownAtStart, int finalNumber) const {
    if (landed >= coins) {
        return finalNumber;
    }
    return shownAtStart + landed * static_cast<int>(std::floor(share));
}

// --- Showing and hiding ---------------------------------------------------------------------------------

void BaseGoldBarUI::Awake() {
    _goldBarFreezed = false;
    // The resting scale is read here because LandCoin goes back to it before each shake, so the
    // icon must be wired and at rest when Awake runs.
    if (auto* icon = _goldImageRectTransform.Get()) {
        _initialGoldImageScale = icon->GetTransform().LocalScale();
    }
    _collectGoldCoroutine.Reset();
    _collectingGolds.clear();
    GameObject* park = _goldCollectItemContainer ? &_goldCollectItemContainer->GetGameObject() : nullptr;
    _coinPool = engine::ObjectPool(_goldCollectItemTemplate, park);
    UpdateGoldText();
    RegisterEvents();
}

void BaseGoldBarUI::OnEnable() {
    UpdateGoldText();
}

void BaseGoldBarUI::OnDisable() {
    CompleteCollectGoldAnimationsImmediately();
}

// The flag has to be set before the flight is completed: it sends each listed coin straight to
// LandCoin, past the tweens, the pool and the icon.
void BaseGoldBarUI::OnDestroy() {
    UnregisterEvents();
    // The coins go with the bar's tree: they are counted but no longer moved or pooled.
    _tearingDown = true;
    CompleteCollectGoldAnimationsImmediately();
}

void BaseGoldBarUI::ShowGoldBarUI(bool forceDeactivateFreezeStatus) {
    if (forceDeactivateFreezeStatus) {
        _goldBarFreezed = false;
    }
    if (auto* root = _goldBarUIRectTransform.Get()) {
        root->GetGameObject().SetActive(true);
    }
    if (auto* canvas = _goldBarCanvasRectTransform.Get()) {
        canvas->GetGameObject().SetActive(true);
    }
}

// The flight ends while the objects are still active, so its callback runs before the bar
// disappears.
void BaseGoldBarUI::HideGoldBarUI() {
    CompleteCollectGoldAnimationsImmediately();
    if (auto* root = _goldBarUIRectTransform.Get()) {
        root->GetGameObject().SetActive(false);
    }
    if (auto* canvas = _goldBarCanvasRectTransform.Get()) {
        canvas->GetGameObject().SetActive(false);
    }
}

// True gives a bar for display only, without the add part and with its button off, and leaves a
// freeze in force.
void BaseGoldBarUI::SetGoldBarUIStatus(bool status) {
    if (!status) {
        HideGoldBarUI();
        return;
    }
    SetAddParentStatus(false);
    SetAddButtonInteractableStatus(false);
    ShowGoldBarUI(false);
}

// The label has one place and width with the add part and another without it. Switching the add
// object elsewhere would leave the text in the wrong layout.
void BaseGoldBarUI::SetAddParentStatus(bool status) {
    if (auto* add = _goldAddParentRectTransform.Get()) {
        add->GetGameObject().SetActive(status);
    }
    if (auto* text = _goldAmountTextRectTransform.Get()) {
        text->SetAnchoredPosition({status ? kGoldTextWithAddPosX : kGoldTextWithoutAddPosX, 0.0f});
        text->SetSizeDelta({status ? kGoldTextWithAddWidth : kGoldTextWithoutAddWidth, kGoldTextHeight});
    }
}

void BaseGoldBarUI::SetAddButtonInteractableStatus(bool status) {
    if (auto* button = _addButton.Get()) {
        button->SetInteractable(status);
    }
}

void BaseGoldBarUI::SetGoldText(int gold) {
    if (auto* text = _goldAmountText.Get()) {
        text->SetText(std::to_string(gold));
    }
}

void BaseGoldBarUI::UpdateGoldText() {
    SetGoldText(GetUserGoldAmount());
}

// The label itself holds the shown number, and this reads it back. A text that does not start with
// a number gives 0, and parsing stops at the first other character, so SetGoldText has to write
// plain digits: "1,250" would read as 1.
int BaseGoldBarUI::ShownGold() const {
    const engine::Label* text = _goldAmountText.Get();
    if (text == nullptr) {
        return 0;
    }
    int value = 0;
    const std::string& shown = text->Text();
    std::from_chars(shown.data(), shown.data() + shown.size(), value);
    return value;
}

// A frozen bar keeps its old number while the balance moves on; that gap is what the CollectGold
// overload without an amount later flies in.
void BaseGoldBarUI::OnGoldUpdated(int /*goldDelta*/, int /*newGold*/) {
    if (!_goldBarFreezed) {
        UpdateGoldText();
    }
}

// --- The coin flight -------------------------------------------------------------------------------------

void BaseGoldBarUI::CollectGold(bool showCollectAmountText, Vector2 collectStartPos,
                                Action onCollectComplete) {
    // With a balance of 150 and 120 on the label, 30 gold flies, so the balance must be credited
    // before the call.
    CollectGold(GetUserGoldAmount() - ShownGold(), showCollectAmountText, collectStartPos,
                std::move(onCollectComplete));
}

void BaseGoldBarUI::CollectGold(int goldAmount, bool showCollectAmountText, Vector2 collectStartPos,
                                Action onCollectComplete) {
    // Nothing to fly: the freeze is lifted and the callback runs at once, so the caller is not
    // left waiting.
    if (goldAmount < 1) {
        _goldBarFreezed = false;
        if (onCollectComplete) {
            onCollectComplete();
        }
        return;
    }
    // The earlier flight must finish before _pending is replaced, or its callback would be lost
    // and its coins would count towards the new one.
    CompleteCollectGoldAnimationsImmediately();
    _pending = PendingCollect{};
    _pending.active = true;
    _pending.onComplete = std::move(onCollectComplete);
    // A hidden bar runs no routine: the credit shows at once.
    if (!IsActiveAndEnabled()) {
        // The routine has not set started, so FinishCollect takes the present balance as the final
        // number.
        FinishCollect();
        return;
    }
    _collectGoldCoroutine =
        StartRoutine(CollectGoldRoutine(goldAmount, showCollectAmountText, StartPointOf(collectStartPos)));
}

// A start point closer than 0.00001 to zero counts as none given, and the coins then start from
// the container's origin. Otherwise the world point is turned into the container's space and its
// depth dropped.
Vector3 BaseGoldBarUI::StartPointOf(Vector2 collectStartPos) const {
    const float squared = collectStartPos.x * collectStartPos.x + collectStartPos.y * collectStartPos.y;
    const engine::RectTransform* container = _goldCollectItemContainer.Get();
    if (squared < 1e-10f || container == nullptr) {
        return Vector3::Zero();
    }
    const Vector3 local =
        container->GetTransform().InverseTransformPoint(Vector3(collectStartPos.x, collectStartPos.y, 0.0f));
    return {local.x, local.y, 0.0f};
}

// The waits run on real time, so coins are still launched when the time scale is 0. The routine
// only launches; the landings count the gold and end the collect.
engine::Routine BaseGoldBarUI::CollectGoldRoutine(int goldAmount, bool showCollectAmountText, Vector3 start) {
    co_await engine::WaitForSecondsRealtime(GetTime().FixedDeltaTime());
    if (showCollectAmountText) {
        ShowCollectAmountText(goldAmount, start);
    }
    // Plan and numbers are fixed before the first launch, so gold credited later does not change
    // the steps of this flight. started comes last, once finalNumber can be used.
    _pending.plan = GoldCoinPlan::For(goldAmount);
    _pending.landed = 0;
    _pending.runningNumber = ShownGold();
    _pending.finalNumber = GetUserGoldAmount();
    _pending.started = true;
    for (int i = 0; i < _pending.plan.coins; ++i) {
        if (i > 0) {
            co_await engine::WaitForSecondsRealtime(kCoinLaunchIntervalSeconds);
        }
        LaunchCoin(start);
    }
    co_await engine::WaitForSecondsRealtime(kAfterLastLaunchSeconds);
    _collectGoldCoroutine.Reset();
}

void BaseGoldBarUI::LaunchCoin(Vector3 start) {
    engine::RectTransform* icon = _goldImageRectTransform.Get();
    engine::RectTransform* container = _goldCollectItemContainer.Get();
    if (icon == nullptr || container == nullptr || !_coinPool.GetTemplate().IsValid()) {
        return;
    }
    GameObject& coin =
        _coinPool.Spawn(Vector3::Zero(), engine::Quaternion::Identity(), &container->GetGameObject());
    engine::Random& random = GetRuntime().GetRandom();
    const float r1 = random.Range(_randomMinX, _randomMaxX);
    const float r2 = random.Range(_randomMinY, _randomMaxY);
    engine::Transform& t = coin.GetTransform();
    // The start point is in the container's space, so the coin is placed there first and then
    // moved under the icon's parent with its world place kept. As a sibling of the icon it can fly
    // to the icon's local position. The scale is zeroed last, because keeping the world place may
    // rewrite it.
    t.SetLocalPosition({start.x + r1, start.y + r2, 0.0f});
    t.SetParent(icon->GetTransform().Parent(), true);
    t.SetLocalScale(Vector3::Zero());

    engine::TweenManager& tweens = GetRuntime().Tweens();
    engine::Transform* tp = &t;
    auto getScale = [tp] { return tp->LocalScale(); };
    auto setScale = [tp](Vector3 s) { tp->SetLocalScale(s); };
    engine::Tween grow = tweens.To<Vector3>(getScale, setScale, {1.75f, 1.75f, 1.75f}, 0.2);
    engine::Tween settle = tweens.To<Vector3>(getScale, setScale, {1.25f, 1.25f, 1.25f}, 0.8);
    tweens.CreateSequence()
        .Append(grow)
        .Append(settle)
        .SetTimeMode(engine::TimeMode::Unscaled)
        .SetLink(coin.LifeToken());

    GameObject* coinObject = &coin;
    // The goal is read once at launch; an icon that moves later is not followed. InBack makes the
    // coin draw back before it heads for the bar.
    engine::Tween move =
        tweens
            .To<Vector3>([tp] { return tp->LocalPosition(); }, [tp](Vector3 p) { tp->SetLocalPosition(p); },
                         icon->GetTransform().LocalPosition(), kCoinFlightSeconds)
            .SetEase(engine::Ease::InBack, 1.0)
            .SetTimeMode(engine::TimeMode::Unscaled)
            .SetLink(coin.LifeToken())
            .OnComplete([this, coinObject] { LandCoin(coinObject); });
    // A pooled coin can come round again, so an entry for the same object is updated instead of
    // doubled; LandCoin removes one entry per landing.
    const auto known = std::find_if(_collectingGolds.begin(), _collectingGolds.end(),
                                    [&](const FlyingCoin& c) { return c.coin.Get() == coinObject; });
    if (known == _collectingGolds.end()) {
        _collectingGolds.push_back({coin, move});
    } else {
        known->move = move;
    }
}

// Counts a coin once, whether its tween ended or the flight was cut short: a coin no longer listed
// is ignored. A null coin matches the first entry whose object is gone, so such coins still count
// when the flight is completed.
void BaseGoldBarUI::LandCoin(GameObject* coin) {
    const auto it = std::find_if(_collectingGolds.begin(), _collectingGolds.end(),
                                 [&](const FlyingCoin& c) { return c.coin.Get() == coin; });
    if (it == _collectingGolds.end()) {
        return;
    }
    _collectingGolds.erase(it);
    if (coin != nullptr && !_tearingDown && _coinPool.IsSpawned(*coin)) {
        _coinPool.Despawn(*coin);
    }
    engine::RectTransform* icon = _tearingDown ? nullptr : _goldImageRectTransform.Get();
    if (icon != nullptr) {
        // A coin can land while the last 0.2 s shake still runs. Without the kill and the return
        // to the resting scale, the next shake would start from a shaken size and the icon could
        // drift.
        _iconShake.Kill();
        engine::Transform* it2 = &icon->GetTransform();
        it2->SetLocalScale(_initialGoldImageScale);
        _iconShake = GetRuntime()
                         .Tweens()
                         .Shake<Vector3>([it2] { return it2->LocalScale(); },
                                         [it2](Vector3 s) { it2->SetLocalScale(s); }, {0.3f, 0.3f, 0.3f}, 0.2,
                                         10, 90.0, true)
                         .SetTimeMode(engine::TimeMode::Unscaled)
                         .SetLink(icon->GetGameObject().LifeToken());
    }
    if (!_pending.active) {
        return;
    }
    _pending.landed += 1;
    _pending.runningNumber += static_cast<int>(std::floor(_pending.plan.share));
    SetGoldText(_pending.runningNumber);
    if (_pending.landed >= _pending.plan.coins) {
        FinishCollect();
    }
}

// A second call finds active false and does nothing. The final number and the callback are taken
// out before _pending is cleared, and the callback runs last, so it sees the bar unfrozen, and a
// collect it starts is not wiped here.
void BaseGoldBarUI::FinishCollect() {
    if (!_pending.active) {
        return;
    }
    const int finalNumber = _pending.started ? _pending.finalNumber : GetUserGoldAmount();
    Action onComplete = std::move(_pending.onComplete);
    _pending = PendingCollect{};
    _goldBarFreezed = false;
    SetGoldText(finalNumber);
    if (onComplete) {
        onComplete();
    }
}

void BaseGoldBarUI::CompleteCollectGoldAnimationsImmediately() {
    // The routine stops first, so that it launches no further coin while the others are brought
    // in.
    StopRoutine(_collectGoldCoroutine);
    _collectGoldCoroutine.Reset();
    // A copy, because LandCoin erases from _collectingGolds during the loop.
    const std::vector<FlyingCoin> inFlight = _collectingGolds;
    for (auto it = inFlight.rbegin(); it != inFlight.rend(); ++it) {
        // Complete jumps to the end and lands the coin through its OnComplete. A dead tween cannot
        // do that, so LandCoin is called directly.
        if (it->move.IsAlive() && !_tearingDown) {
            engine::Tween move = it->move;
            move.Complete();
        } else {
            LandCoin(it->coin.Get());
        }
    }
    _collectingGolds.clear();
    // A flight cut short before its last coin ends on the balance and still calls back.
    FinishCollect();
}

void BaseGoldBarUI::ShowCollectAmountText(int goldAmount, Vector3 start) {
    engine::Label* label = _goldCollectAmountText.Get();
    if (label == nullptr) {
        return;
    }
    // An older fade would otherwise hide the label at its end, in the middle of the new showing.
    for (engine::Tween& tween : _amountTextTweens) {
        tween.Kill();
    }
    _amountTextTweens.clear();
    label->SetText("+" + std::to_string(goldAmount));
    label->SetAlpha(1.0f);
    engine::RectTransform& rect = label->GetRectTransform();
    rect.SetAnchoredPosition({0.0f, 0.0f});
    engine::Transform* t = &label->GetTransform();
    t->SetLocalScale(Vector3::Zero());
    t->SetLocalPosition({start.x, start.y, 0.0f});
    label->GetGameObject().SetActive(true);

    engine::TweenManager& tweens = GetRuntime().Tweens();
    const auto link = label->GetGameObject().LifeToken();
    _amountTextTweens.push_back(tweens
                                    .To<Vector3>([t] { return t->LocalScale(); },
                                                 [t](Vector3 s) { t->SetLocalScale(s); }, Vector3::One(), 0.2)
                                    .SetEase(engine::Ease::OutQuad)
                                    .SetTimeMode(engine::TimeMode::Unscaled)
                                    .SetLink(link));
    const float fromY = t->LocalPosition().y;
    _amountTextTweens.push_back(tweens
                                    .To<float>([t] { return t->LocalPosition().y; },
                                               [t](float y) {
                                                   const Vector3 p = t->LocalPosition();
                                                   t->SetLocalPosition({p.x, y, p.z});
                                               },
                                               fromY + 50.0f, _goldCollectAmountTextMoveUpDuration)
                                    .SetEase(engine::Ease::InCubic)
                                    .SetTimeMode(engine::TimeMode::Unscaled)
                                    .SetLink(link));
    GameObject* labelObject = &label->GetGameObject();
    // Only the fade's end switches the label off, so its delay decides how long the text stays,
    // whatever the rise still has to do.
    _amountTextTweens.push_back(tweens
                                    .To<float>([label] { return label->GetAlpha(); },
                                               [label](float a) { label->SetAlpha(a); }, 0.0f, 0.25)
                                    .SetDelay(_goldCollectAmountTextFadeOutDelay)
                                    .SetEase(engine::Ease::InCubic)
                                    .SetTimeMode(engine::TimeMode::Unscaled)
                                    .SetLink(link)
                                    .OnComplete([labelObject] { labelObject->SetActive(false); }));
}

// --- The view --------------------------------------------------------------------------------------------

engine::Image& BuildGoldCoin(GameObject& root) {
    // The bar's icon, the coins in flight and CollectGoldItem share this builder, so they look
    // alike.
    return Ui::GoldCoin(root);
}

BaseGoldBarUI& BuildGoldBar(GameObject& parent, BaseGoldBarUI& (*addBar)(GameObject&), bool withAddPart) {
    // Awake reads the icon, the container and the coin template, which are set further down, so it
    // must wait until this scope ends.
    engine::Runtime::DeferredAwakeScope wiring(parent.GetRuntime());
    GameObject& canvas = Ui::Node(parent, "GoldBarCanvas", Ui::Place::Fill());
    BaseGoldBarUI& bar = addBar(canvas);
    bar._goldBarCanvasRectTransform = canvas.GetComponent<engine::RectTransform>();
    bar._goldCollectItemTemplate =
        engine::Template("GoldCollectItem", [](GameObject& coin) { BuildGoldCoin(coin); });
    // The scatter that LaunchCoin adds to the start point: from x 10 a coin starts between -60 and
    // 80.
    bar._randomMinX = -70.0f;
    bar._randomMaxX = 70.0f;
    bar._randomMinY = -50.0f;
    bar._randomMaxY = 50.0f;

    const Ui::Place pill{{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {36.0f, -36.0f}, {460.0f, 104.0f}};
    auto& body = Ui::Panel(
        canvas, pill,
        {Ui::Palette::Inset, Ui::Palette::PanelBorder, 5.0f, 52.0f, {0.0f, -8.0f}, Ui::Palette::Shadow});
    GameObject& root = body.GetGameObject();
    root.SetName("GoldBar");
    bar._goldBarUIRectTransform = root.GetComponent<engine::RectTransform>();

    GameObject& icon = Ui::Node(root, "GoldImage", Ui::Place::Center({112.0f, 112.0f}, {-172.0f, 0.0f}));
    BuildGoldCoin(Ui::Node(icon, "Coin", Ui::Place::Fill()));
    bar._goldImageRectTransform = icon.GetComponent<engine::RectTransform>();

    engine::Label& amount =
        Ui::Text(root,
                 Ui::Place::Center({BaseGoldBarUI::kGoldTextWithAddWidth, BaseGoldBarUI::kGoldTextHeight},
                                   {BaseGoldBarUI::kGoldTextWithAddPosX, 0.0f}),
                 "0", Ui::TextStyle::Amount(), engine::TextAnchor::MiddleLeft);
    bar._goldAmountText = amount;
    bar._goldAmountTextRectTransform = amount.GetRectTransform();

    GameObject& add = Ui::Node(root, "GoldAdd", Ui::Place::Center({72.0f, 72.0f}, {190.0f, 0.0f}));
    bar._goldAddParentRectTransform = add.GetComponent<engine::RectTransform>();
    BaseGoldBarUI* barPointer = &bar;
    bar._addButton = Ui::IconButton(add, Ui::Place::Fill(), engine::IconShape::Plus, Ui::ButtonStyle::Primary,
                                    [barPointer] { barPointer->OnAddGoldButtonClicked(); });

    GameObject& container = Ui::Node(canvas, "GoldCollectItemContainer", Ui::Place::Fill());
    bar._goldCollectItemContainer = container.GetComponent<engine::RectTransform>();
    engine::Label& rising = Ui::Text(container, Ui::Place::Center({320.0f, 90.0f}), "",
                                     {Ui::FontSize::Heading, Ui::Palette::Gold, true});
    rising.GetGameObject().SetActive(false);
    Ui::AllowOverlap(rising.GetGameObject(), "the collected amount rises among the coins flying in");
    bar._goldCollectAmountText = rising;

    // Comes after the wiring, since it sets the label's place through the handles.
    bar.SetAddParentStatus(withAddPart);
    return bar;
}

// Gives the bar its own sorting order, adding a Canvas if there is none; that Canvas stays after
// LowerGoldBar and serves the next lift. Without a bar or its node the returned handle is empty,
// which LowerGoldBar accepts.
engine::Handle<engine::Canvas> LiftGoldBar(BaseGoldBarUI* goldBar, int sortingOrder) {
    engine::RectTransform* node = goldBar != nullptr ? goldBar->_goldBarCanvasRectTransform.Get() : nullptr;
    if (node == nullptr)
        return {};
    engine::GameObject& object = node->GetGameObject();
    engine::Canvas* canvas = object.GetComponent<engine::Canvas>();
    if (canvas == nullptr)
        canvas = &object.AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

// Drops the bar only if it still has the order this caller gave it. If one caller lifts it to 50
// and another then to 80, lowering with 50 leaves it up and lowering with 80 brings it down. The
// handle is emptied either way, so a second call does nothing.
void LowerGoldBar(engine::Handle<engine::Canvas>& lifted, int sortingOrder) {
    if (engine::Canvas* canvas = lifted.Get())
        if (canvas->OverrideSorting() && canvas->SortingOrder() == sortingOrder)
            canvas->SetOverrideSorting(false);
    lifted = {};
}

} // namespace Assets::Scripts
