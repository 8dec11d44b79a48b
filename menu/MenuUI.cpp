/*
 * Runs the menu's paging, from the raw touch to the page that ends up on screen. MenuUIScroll
 * turns the first touch into events, and MenuUI decides whether they form a horizontal swipe,
 * moves the content with the finger and picks a page on release. Swipes, bottom-bar buttons and
 * the gold bar's add button meet in SetCurrentMenuPageValue, which swaps page and bottom item and
 * starts the scroll. The content's x position is the shared state: finger and page tween write it,
 * and the indicator is derived from it. Start subscribes and lays out; input stays off until
 * InitializeMenuUI.
 */
#include "menu/MenuUI.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Layout.h"
#include "framework/audio/AudioController.h"
#include "framework/components/CameraFollowController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/session/SessionDataController.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/WarningController.h"
#include "framework/ui/widgets/GoldBarUI.h"
#include "menu/BaseMenuPage.h"
#include "menu/MenuPlugIns.h"
#include "player/UserController.h"

namespace Assets::Scripts {

// --- Touch source ----------------------------------------------------------------------------------

void MenuUIScroll::Raise(engine::Event<engine::Vector3, engine::Vector3>& event, engine::Vector2 pixel) {
    // Remembered because a pause arrives without a touch to read a position from.
    _lastPixel = pixel;
    const engine::Stage* stage = engine::Stage::Of(GetRuntime());
    const float width = stage != nullptr ? static_cast<float>(stage->GetScreen().width) : 1.0f;
    // Both axes are divided by the width, so equal distances stay equal: on a screen 1000 wide,
    // (500, 1000) becomes (0.5, 1). Without a stage the divisor is 1 and the pixels pass through
    // unchanged.
    event.Invoke({pixel.x, pixel.y, 0.0f}, {pixel.x / width, pixel.y / width, 0.0f});
}

void MenuUIScroll::Update() {
    engine::Stage* stage = engine::Stage::Of(GetRuntime());
    if (stage == nullptr || stage->GetInput().TouchCount() == 0) {
        return;
    }
    const engine::Touch& touch = stage->GetInput().GetTouch(0);
    switch (touch.phase) {
    case engine::TouchPhase::Began:
        // The flag pairs the events: a begin is raised only with no touch down, and drags, ends
        // and cancels only after a begin.
        if (!_touchDown) {
            _touchDown = true;
            Raise(OnDragBegin, touch.position);
        }
        break;
    case engine::TouchPhase::Moved:
    // A resting finger also raises OnDrag, so the listener's smoothing keeps being stepped while
    // the finger stands still.
    case engine::TouchPhase::Stationary:
        if (_touchDown) {
            Raise(OnDrag, touch.position);
        }
        break;
    case engine::TouchPhase::Ended:
        if (_touchDown) {
            _touchDown = false;
            Raise(OnDragEnd, touch.position);
        }
        break;
    case engine::TouchPhase::Canceled:
        // Left alone, the next touch's begin would be missed and measured from this one's start.
        if (_touchDown) {
            _touchDown = false;
            Raise(OnDragCancel, touch.position);
        }
        break;
    }
}

void MenuUIScroll::OnApplicationPause(bool paused) {
    if (paused && _touchDown) {
        // Clearing the flag makes later phases of the same touch be ignored until a new begin, so
        // the drag cannot end twice.
        _touchDown = false;
        Raise(OnDragEnd, _lastPixel);
    }
}

// --- Bottom bar item ---------------------------------------------------------------------------------

void MenuScrollItemUI::SetLook(bool selected) {
    if (engine::GameObject* on = _selectedContent.Get()) {
        on->SetActive(selected);
    }
    if (engine::GameObject* off = _unselectedContent.Get()) {
        off->SetActive(!selected);
    }
}

// The active state of the selected content is the record of the selection; there is no separate
// flag, and an item without that content counts as unselected.
bool MenuScrollItemUI::IsSelected() const {
    const engine::GameObject* on = _selectedContent.Get();
    return on != nullptr && on->ActiveSelf();
}

void MenuScrollItemUI::PrepareScrollItem() {
    _sequence.Kill();
    SetLook(false);
}

void MenuScrollItemUI::SelectScrollItem(bool withAnimation) {
    SetLook(true);
    // An unfinished bounce is brought to its end first, so that two sequences do not write the
    // same scale.
    _sequence.Complete();
    _sequence = {};
    engine::GameObject* icon = _selectedIconParent.Get();
    if (icon == nullptr) {
        return;
    }
    engine::Transform* t = &icon->GetTransform();
    if (!withAnimation) {
        t->SetLocalScale({1, 1, 1});
        return;
    }
    // The bounce jumps to 1.1, grows to 1.3 in 0.14 seconds and settles at 1 in 0.18, so it takes
    // 0.32 seconds and ends at the scale the unanimated path sets directly.
    t->SetLocalScale({1.1f, 1.1f, 1.1f});
    auto& tweens = GetRuntime().Tweens();
    auto getter = [t] { return t->LocalScale(); };
    auto setter = [t](engine::Vector3 s) { t->SetLocalScale(s); };
    _sequence =
        tweens.CreateSequence()
            .Append(tweens.To<engine::Vector3>(getter, setter, {1.3f, 1.3f, 1.3f}, 0.14)
                        .SetEase(engine::Ease::OutQuad))
            .Append(
                tweens.To<engine::Vector3>(getter, setter, {1, 1, 1}, 0.18).SetEase(engine::Ease::OutQuad));
    // The getter and setter hold a raw transform pointer, so the sequence must not outlive the
    // icon.
    _sequence.SetLink(icon->LifeToken());
}

void MenuScrollItemUI::UnselectScrollItem() {
    SetLook(false);
    // Completed rather than dropped, so the icon rests at scale 1 and not at some size in the
    // middle of its bounce.
    _sequence.Complete();
    _sequence = {};
}

// Returns the tween so that the caller can place it in a sequence with others. Each step reads the
// position again and replaces x alone, which leaves changes made to y and z meanwhile intact.
engine::Tween MenuScrollItemUI::MoveScrollItem(float x, double duration, engine::Ease ease) {
    engine::Transform* t = &GetTransform();
    return GetRuntime()
        .Tweens()
        .To<float>([t] { return t->LocalPosition().x; },
                   [t](float v) {
                       engine::Vector3 p = t->LocalPosition();
                       t->SetLocalPosition({v, p.y, p.z});
                   },
                   x, duration)
        .SetEase(ease)
        .SetLink(LifeToken());
}

// --- Watermark ---------------------------------------------------------------------------------------

void MenuScrollWatermarkUI::Update() {
    // Scaled by the frame time, so the speed does not depend on the frame rate: 40 units a second
    // is 4 units in a frame of 0.1 seconds.
    const float step = _driftSpeed * static_cast<float>(GetTime().DeltaTime());
    for (auto it = _tiles.rbegin(); it != _tiles.rend(); ++it) {
        if (engine::RectTransform* tile = it->Get()) {
            engine::Vector3 p = tile->GetTransform().LocalPosition();
            tile->GetTransform().SetLocalPosition({p.x, p.y + step, p.z});
        }
    }
    const engine::RectTransform* top = _topReference.Get();
    if (top == nullptr) {
        return;
    }
    // The comparison uses world positions, because the tiles and the reference need not share a
    // parent.
    const float topY = top->GetTransform().Position().y;
    // Walks from the top tile down. With tiles A, B, C and C past the reference, the list becomes
    // C, A, B; the index is raised to 3 and the loop steps back to 2, where B is next, so no tile
    // is skipped.
    for (std::size_t i = _tiles.size(); i-- > 0;) {
        engine::RectTransform* tile = _tiles[i].Get();
        if (tile == nullptr || tile->GetTransform().Position().y <= topY) {
            continue;
        }
        engine::Handle<engine::RectTransform> moved = _tiles[i];
        _tiles.erase(_tiles.begin() + static_cast<std::ptrdiff_t>(i));
        // Read after the erase and before the insert: at this moment the front is the lowest of
        // the other tiles, while after the insert it would be the moved tile itself.
        const engine::RectTransform* bottom = _tiles.empty() ? nullptr : _tiles.front().Get();
        _tiles.insert(_tiles.begin(), moved);
        if (bottom != nullptr) {
            tile->SetAnchoredPosition(bottom->AnchoredPosition() + _reentryOffset);
        }
        ++i; // the list shifted by one under the index
    }
}

// --- Pager -------------------------------------------------------------------------------------------

void MenuUI::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _audioController = registry->AudioController;
        _popupController = registry->PopupController;
        _pageController = registry->PageController;
        _warningController = registry->WarningController;
        _sessionDataController = registry->SessionDataController;
    }
    _currentMenuPage = MenuPages::MainMenu;
    // Swipes and buttons stay off until InitializeMenuUI has prepared the pages.
    _isDragActive = false;
    _isDragInProcess = false;
    _horizontalReached = _verticalReached = false;
}

void MenuUI::Start() {
    if (MenuUIScroll* scroll = _menuScroll.Get()) {
        _subscriptions.push_back(scroll->OnDragBegin.Subscribe(
            [this](engine::Vector3 p, engine::Vector3 n) { OnDragBegin(p, n); }));
        _subscriptions.push_back(
            scroll->OnDrag.Subscribe([this](engine::Vector3 p, engine::Vector3 n) { OnDrag(p, n); }));
        _subscriptions.push_back(
            scroll->OnDragEnd.Subscribe([this](engine::Vector3 p, engine::Vector3 n) { OnDragEnd(p, n); }));
        _subscriptions.push_back(scroll->OnDragCancel.Subscribe(
            [this](engine::Vector3 p, engine::Vector3 n) { OnDragCancel(p, n); }));
    }
    if (BaseGoldBarUI* bar = _goldBarUI.Get()) {
        _subscriptions.push_back(bar->OnAddButtonClicked.Subscribe([this] { OnGoldBarAddButtonClicked(); }));
    }
    if (engine::RectTransform* canvas = _canvasRect.Get()) {
        // The page and bottom-bar positions below are computed from the canvas width, so the
        // layout has to be settled before they are read.
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*canvas);
    }
    ScrollToMenuPage(_currentMenuPage, true);
    // A duration of zero puts the bar's items in their places without a visible slide.
    PlayBottomBarScrollAnimation(_currentMenuPage, 0.0);
}

void MenuUI::OnDestroy() {
    // The subscribed callbacks and the page tween capture this object, so they are ended here.
    _subscriptions.clear();
    _isDragActive = false;
    _pageTween.Kill();
    _bottomBarSequence.Kill();
}

void MenuUI::Update() {
    engine::RectTransform* indicator = _bottomBarIndicator.Get();
    if (indicator == nullptr) {
        return;
    }
    const float w = PageWidth();
    // The width is a divisor below, and it is 0 without a canvas.
    if (w <= 0.0f) {
        return;
    }
    const engine::Vector2 at = indicator->AnchoredPosition();
    // The content offset in page widths sets how far the indicator moves from the centre. With a
    // width of 1080 and an indicator of 200, one page is 360 - 100 = 260 units, so content at
    // -1080 gives 260 and content at -540 gives 130. Deriving it every frame makes it follow
    // finger and tween alike.
    const float x = (w / 3.0f - indicator->Size().x / 2.0f) * (-ContentX() / w);
    indicator->SetAnchoredPosition({x, at.y});
}

float MenuUI::PageWidth() const {
    const engine::RectTransform* canvas = _canvasRect.Get();
    return canvas != nullptr ? canvas->Size().x : 0.0f;
}

float MenuUI::ContentX() const {
    const engine::RectTransform* content = _scrollContent.Get();
    return content != nullptr ? content->AnchoredPosition().x : 0.0f;
}

void MenuUI::SetContentX(float x) {
    if (engine::RectTransform* content = _scrollContent.Get()) {
        content->SetAnchoredPosition({x, content->AnchoredPosition().y});
    }
}

// In screen pixels, unlike PageWidth, which is in canvas units. The fallback of 1 keeps the
// divisions in the drag code defined without a stage.
float MenuUI::ScreenWidth() const {
    const engine::Stage* stage = engine::Stage::Of(GetRuntime());
    return stage != nullptr ? static_cast<float>(stage->GetScreen().width) : 1.0f;
}

float MenuUI::ScreenHeight() const {
    const engine::Stage* stage = engine::Stage::Of(GetRuntime());
    return stage != nullptr ? static_cast<float>(stage->GetScreen().height) : 1.0f;
}

void MenuUI::PlayClickSound() {
    if (AudioController* audio = _audioController.Get()) {
        audio->PlayButtonClickSound();
    }
}

void MenuUI::InitializeMenuUI() {
    BaseGoldBarUI* bar = _goldBarUI.Get();
    engine::RectTransform* top = _topBar.Get();
    if (bar != nullptr && top != nullptr) {
        // It keeps its anchors in the top bar, which lies where the screen's top edge is.
        bar->GetTransform().SetParent(&top->GetTransform(), false);
        bar->GetTransform().SetSiblingIndex(kGoldBarSiblingIndex);
        if (auto* rect = bar->GetComponent<engine::RectTransform>()) {
            rect->Stretch();
        }
    }
    // The order matters: preparing puts every bottom item in its unselected look, so the current
    // page has to be opened afterwards for its item to show as selected.
    PrepareUI();
    _isDragActive = true;
    OpenMenuPage(_currentMenuPage, false);
}

// Puts the gold bar back in its place in the top bar without preparing pages or touching input. It
// may be called again when the bar is already there.
void MenuUI::ResetMenuGoldBarHierarchy() {
    BaseGoldBarUI* bar = _goldBarUI.Get();
    engine::RectTransform* top = _topBar.Get();
    if (bar != nullptr && top != nullptr) {
        bar->GetTransform().SetParent(&top->GetTransform(), false);
        bar->GetTransform().SetSiblingIndex(kGoldBarSiblingIndex);
        if (auto* rect = bar->GetComponent<engine::RectTransform>()) {
            rect->Stretch();
        }
    }
}

void MenuUI::PrepareUI() {
    for (auto& page : _pages) {
        if (BaseMenuPage* p = page.Get()) {
            p->PreparePage();
        }
    }
    // The current item is reset too, so a caller has to select one again, as InitializeMenuUI does
    // through OpenMenuPage.
    for (auto& item : _bottomBarItems) {
        if (MenuScrollItemUI* i = item.Get()) {
            i->PrepareScrollItem();
        }
    }
    if (engine::RectTransform* bottom = _bottomBar.Get()) {
        bottom->SetAnchoredPosition({0, 0});
    }
    // Without the feature, or with its V2 test off, the mark is left as it is.
    if (_dailyChallenge != nullptr && _dailyChallenge->IsDailyChallengeV2ABActive()) {
        UpdateDailyChallengeScrollItemExclamationMarkStatus();
    }
}

// Refreshes the pages alone; the bottom bar, the selection and the scroll position are kept.
void MenuUI::ReprepareUI() {
    for (auto& page : _pages) {
        if (BaseMenuPage* p = page.Get()) {
            p->RepreparePage();
        }
    }
}

void MenuUI::SetCurrentMenuPage(MenuPages page) {
    if (!_isDragActive) {
        return;
    }
    if (BaseMenuPage* current = _currentPage.Get(); current != nullptr && current->IsScrollRestricted()) {
        return;
    }
    // The click is heard once the request is accepted, also when the button belongs to the page
    // already open.
    PlayClickSound();
    SetCurrentMenuPageValue(page);
}

void MenuUI::SetCurrentMenuPageValue(MenuPages page) {
    const MenuPages old = _currentMenuPage;
    // Written even when the page stays the same, in which case previous and current page become
    // equal.
    _previousMenuPage = old;
    _currentMenuPage = page;
    // The old page and item are dismissed before OpenMenuPage, which overwrites both handles; in
    // the reverse order the new page would be hidden at once.
    if (page != old) {
        if (BaseMenuPage* current = _currentPage.Get()) {
            current->HidePage();
        }
        if (MenuScrollItemUI* item = _currentBottomItem.Get()) {
            item->UnselectScrollItem();
        }
        OpenMenuPage(page, true);
        PlayBottomBarScrollAnimation(page, kPageScrollSeconds);
    }
    ScrollToMenuPage(page, true);
}

// Shows a page and selects its item, but neither hides the old page nor scrolls nor changes
// _currentMenuPage; SetCurrentMenuPageValue does those parts.
void MenuUI::OpenMenuPage(MenuPages page, bool withAnimation) {
    if (page == MenuPages::DailyChallengeMenu) {
        // Opening the page is what the mark asks for, so it goes out here.
        SetDailyChallengeScrollItemExclamationMarkStatus(false);
    }
    // Page values run from -1 to 1, as the clamp in OnDragEnd shows, so they cannot index the
    // arrays directly.
    const int index = PageIndex(page);
    _currentPage = _pages[index];
    if (BaseMenuPage* p = _currentPage.Get()) {
        p->ShowPage();
    }
    _currentBottomItem = _bottomBarItems[index];
    if (MenuScrollItemUI* item = _currentBottomItem.Get()) {
        item->SelectScrollItem(withAnimation);
    }
}

void MenuUI::ScrollToMenuPage(MenuPages page, bool withAnimation) {
    // The content moves against the page: with a width of 1080 and no extra offset, page value 1
    // puts it at -1080 and value -1 at 1080.
    const float target = -(1.0f + _scrollPageOffsetMultiplier) * static_cast<float>(page) * PageWidth();
    // One tween at a time may write the content's position.
    _pageTween.Kill();
    if (!withAnimation) {
        SetContentX(target);
        OnScrollPageSnap.Invoke(page);
        return;
    }
    _pageTween = GetRuntime()
                     .Tweens()
                     .To<float>([this] { return ContentX(); }, [this](float x) { SetContentX(x); }, target,
                                kPageScrollSeconds)
                     .SetEase(engine::Ease::OutExpo)
                     .SetLink(LifeToken())
                     .OnComplete([this, page] { OnScrollPageSnap.Invoke(page); });
}

void MenuUI::PlayBottomBarScrollAnimation(MenuPages, double duration) {
    _bottomBarSequence.Kill();
    const float w = PageWidth();
    auto& tweens = GetRuntime().Tweens();
    engine::Sequence sequence = tweens.CreateSequence();
    // The bar is split into thirds whichever page is open: at a width of 1080 the items go to
    // -360, 0 and 360, and the separators to -180 and 180, halfway between them.
    const float itemX[kMenuPageCount] = {-w / 3.0f, 0.0f, w / 3.0f};
    for (int i = 0; i < kMenuPageCount; ++i) {
        if (MenuScrollItemUI* item = _bottomBarItems[i].Get()) {
            // Everything is inserted at time 0, so items and separators move together instead of
            // one after another.
            sequence.Insert(0.0, item->MoveScrollItem(itemX[i], duration, engine::Ease::OutExpo));
        }
    }
    const float separatorX[2] = {-w / 6.0f, w / 6.0f};
    for (int i = 0; i < 2; ++i) {
        if (engine::RectTransform* separator = _bottomBarSeparators[i].Get()) {
            engine::Transform* t = &separator->GetTransform();
            sequence.Insert(0.0, tweens
                                     .To<float>([t] { return t->LocalPosition().x; },
                                                [t](float v) {
                                                    engine::Vector3 p = t->LocalPosition();
                                                    t->SetLocalPosition({v, p.y, p.z});
                                                },
                                                separatorX[i], duration)
                                     .SetEase(engine::Ease::OutExpo));
        }
    }
    sequence.SetLink(LifeToken());
    _bottomBarSequence = sequence;
}

void MenuUI::UpdateDailyChallengeScrollItemExclamationMarkStatus() {
    bool show = false;
    if (_dailyChallenge != nullptr && _dailyChallenge->IsDailyChallengeUnlocked()) {
        const UserController* user = _userController.Get();
        const bool firstShown = user != nullptr && user->GetIsFirstUnlockedDailyChallengeMenuPageShown();
        // Once unlocked, the mark shows until the page has been seen for the first time, and after
        // that while a reward can be claimed. A missing user counts as not having seen it.
        show = !firstShown || _dailyChallenge->IsDailyChallengeRewardClaimable();
    }
    SetDailyChallengeScrollItemExclamationMarkStatus(show);
}

void MenuUI::SetDailyChallengeScrollItemExclamationMarkStatus(bool status) {
    if (engine::GameObject* mark = _dailyChallengeExclamationMark.Get()) {
        mark->SetActive(status);
    }
}

void MenuUI::OnGoldBarAddButtonClicked() {
    // Ignored during a swipe, so that a finger crossing the button cannot change the page under
    // the drag.
    if (!IsButtonClickable()) {
        return;
    }
    PlayClickSound();
    SetCurrentMenuPageValue(MenuPages::ShopMenu);
}

void MenuUI::OnSettingsButtonClicked() {
    if (!IsButtonClickable()) {
        return;
    }
    PlayClickSound();
    if (PopupController* popups = _popupController.Get()) {
        popups->ShowMenuSettingsPopup(std::make_shared<PopupArgs>());
    }
}

void MenuUI::SetSettingsButtonStatus(bool status) {
    if (engine::GameObject* button = _settingsButtonObject.Get()) {
        button->SetActive(status);
    }
}

void MenuUI::SetSettingsButtonInteractableStatus(bool status) {
    if (engine::Button* button = _settingsButton.Get()) {
        button->SetInteractable(status);
    }
}

// --- Swipes ------------------------------------------------------------------------------------------

bool MenuUI::IsDragPossible(engine::Vector2 position) {
    const float width = ScreenWidth();
    // This check also changes state: the direction flags latch until EndDrag. On a screen 1000
    // wide, the default 0.05 means that the finger must move more than 50 pixels.
    if (!_horizontalReached &&
        std::fabs(position.x - _dragStartPosition.x) / width > _scrollHorizontalStartDistanceOffset) {
        _horizontalReached = true;
        // Following starts from here, so the content does not jump by the distance spent reaching
        // the threshold.
        _lastDragPosition = position;
    }
    // Whichever direction passes its threshold first takes the touch; horizontal wins a tie.
    if (!_verticalReached && !_horizontalReached &&
        std::fabs(position.y - _dragStartPosition.y) / width > _scrollVerticalStartDistanceOffset) {
        _verticalReached = true;
    }
    const float height = ScreenHeight();
    // The touch has to begin away from the two ends of the screen: at a height of 1800, between y
    // = 300 and y = 1620. Where the finger goes afterwards does not matter.
    const bool startInside =
        _dragStartPosition.y >= height / 6.0f && _dragStartPosition.y <= height - height / 10.0f;
    BaseMenuPage* page = _currentPage.Get();
    const bool restricted = page != nullptr && page->IsScrollRestricted();
    const PopupController* popups = _popupController.Get();
    const PageController* pages = _pageController.Get();
    const WarningController* warnings = _warningController.Get();
    if ((popups != nullptr && popups->IsPopupActive()) || (pages != nullptr && pages->IsPageActive()) ||
        (warnings != nullptr && warnings->IsWarningActive())) {
        return false;
    }
    return startInside && !restricted && _isDragActive && _horizontalReached && !_verticalReached;
}

void MenuUI::OnDragBegin(engine::Vector3 position, engine::Vector3) {
    _dragStartPosition = {position.x, position.y};
    // The page tween is left running here: a mere tap does not stop a scroll, and OnDrag kills it
    // once a swipe is recognised.
    _lastDragPosition = _dragStartPosition;
    _dragStartTime = GetTime().RealtimeSinceStartup();
}

void MenuUI::OnDrag(engine::Vector3 position, engine::Vector3) {
    const engine::Vector2 at{position.x, position.y};
    if (!IsDragPossible(at)) {
        return;
    }
    // The start event is raised once for a swipe, at the first movement that counts as one.
    if (!_isDragInProcess) {
        _isDragInProcess = true;
        OnScrollPageStart.Invoke();
    }
    _pageTween.Kill();
    const float w = PageWidth();
    const float x = ContentX();
    // The outer pages lie one width from the centre; beyond them the content follows at 0.4 of the
    // finger's movement, which feels like resistance.
    const float follow = std::fabs(x) > w ? kBeyondEdgeFollow : 1.0f;
    // Converts pixels to canvas units. With a screen of 540 pixels and a page of 1080 units, 54
    // pixels are a tenth of the screen and move the target by 108 units, or 43.2 past the edge.
    const float target = x + follow * ((at.x - _lastDragPosition.x) / ScreenWidth()) * w;
    SetContentX(::Assets::VornGames::Common::Scripts::SmoothDamp(x, target, _dragVelocity, _scrollSmoothTime,
                                                                 static_cast<float>(GetTime().DeltaTime())));
    // Movement is measured from event to event, so the position has to be advanced after it has
    // been used.
    _lastDragPosition = at;
}

void MenuUI::OnDragEnd(engine::Vector3 position, engine::Vector3) {
    const engine::Vector2 at{position.x, position.y};
    const float dx = (at.x - _dragStartPosition.x) / ScreenWidth();
    const double elapsed = GetTime().RealtimeSinceStartup() - _dragStartTime;
    if (IsDragPossible(at)) {
        int page = static_cast<int>(_currentMenuPage);
        // A flick under 0.2 seconds needs a tenth of the screen width and a slower swipe half.
        // With a width of 1000, 150 pixels to the right in 0.1 seconds go to the previous page,
        // but in 0.5 seconds the page stays.
        const float needed = elapsed < _scrollTimeLimit ? kQuickSwipeDistance : kSlowSwipeDistance;
        if (dx > needed) {
            --page;
        } else if (dx < -needed) {
            ++page;
        }
        // A swipe outward from an outer page is clamped back to that page, and a swipe that was
        // too short keeps its page; both still call this, because it scrolls the content back. The
        // drag still counts as in process while the pages are hidden and shown.
        SetCurrentMenuPageValue(static_cast<MenuPages>(std::clamp(page, -1, 1)));
    }
    EndDrag();
}

void MenuUI::OnDragCancel(engine::Vector3, engine::Vector3) {
    // The system took the finger: the swipe ends where it is and the content goes back to its page.
    if (_isDragInProcess) {
        // Scrolls directly instead of going through SetCurrentMenuPageValue, so the record of the
        // previous page is not overwritten.
        ScrollToMenuPage(_currentMenuPage, true);
    }
    EndDrag();
}

// Runs after every end or cancel, so OnScrollPageEnd is also raised for taps and vertical moves
// that had no OnScrollPageStart; listeners must accept an end on its own. Clearing the velocity
// keeps one swipe's speed out of the next.
void MenuUI::EndDrag() {
    _horizontalReached = false;
    _verticalReached = false;
    _isDragInProcess = false;
    _dragVelocity = 0.0f;
    OnScrollPageEnd.Invoke();
}

} // namespace Assets::Scripts
