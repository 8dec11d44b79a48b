#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "menu/MenuPages.h"

namespace Assets::Scripts {

class BaseMenuPage;
class BaseGoldBarUI;
class MenuSceneController;
class MenuDailyChallengeFeature;
class UserController;
class AudioController;
class PopupController;
class PageController;
class WarningController;
class SessionDataController;

// Turns the first finger into drag begin, drag and drag end. Each event carries the pointer in screen
// pixels and the same divided by the screen width. A cancelled touch and the application pausing both
// end the drag (see MenuUI for what a cancelled touch does to the page).
class MenuUIScroll : public engine::Component {
public:
    engine::Event<engine::Vector3, engine::Vector3> OnDragBegin;
    engine::Event<engine::Vector3, engine::Vector3> OnDrag;
    engine::Event<engine::Vector3, engine::Vector3> OnDragEnd;
    engine::Event<engine::Vector3, engine::Vector3> OnDragCancel;

    bool IsTouchDown() const { return _touchDown; }

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void Raise(engine::Event<engine::Vector3, engine::Vector3>& event, engine::Vector2 pixel);

    bool _touchDown = false;
    engine::Vector2 _lastPixel;
};

// One button of the bottom bar with its selected and unselected looks.
class MenuScrollItemUI : public engine::Component {
public:
    engine::Handle<engine::GameObject> _selectedIconParent;
    engine::Handle<engine::GameObject> _unselectedIconParent;
    engine::Handle<engine::GameObject> _selectedContent;
    engine::Handle<engine::GameObject> _unselectedContent;
    engine::Handle<engine::Button> _button;

    void PrepareScrollItem();
    void SelectScrollItem(bool withAnimation);
    void UnselectScrollItem();
    engine::Tween MoveScrollItem(float x, double duration, engine::Ease ease);
    void ReprepareScrollItem() {}

    bool IsSelected() const;

private:
    void SetLook(bool selected);
    engine::Sequence _sequence;
};

// Background tiles that drift upwards for ever; a tile that passes the top reference goes back under
// the bottom one.
class MenuScrollWatermarkUI : public engine::Component {
public:
    engine::Handle<engine::RectTransform> _topReference;
    std::vector<engine::Handle<engine::RectTransform>> _tiles; // the first is the bottom tile
    float _driftSpeed = 40.0f;
    engine::Vector2 _reentryOffset{0.0f, -500.0f};

protected:
    void Update() override;
};

// The menu's pager: three full-width pages side by side in one scrolled content (shop, main, daily
// challenge), paged by swipes of the first finger and by the bottom bar's buttons, with the indicator
// under the bottom bar following the content. It also owns the top bar (gold bar and settings button)
// and tells the pages when they are prepared, shown and hidden.
class MenuUI : public engine::Component {
public:
    engine::Event<> OnScrollPageStart;
    engine::Event<> OnScrollPageEnd;
    engine::Event<MenuPages> OnScrollPageSnap;

    // Scene parts, wired by the builder.
    engine::Handle<MenuSceneController> _menuSceneController;
    engine::Handle<BaseGoldBarUI> _goldBarUI;
    engine::Handle<MenuUIScroll> _menuScroll;
    engine::Handle<engine::RectTransform> _scrollContent;
    engine::Handle<engine::RectTransform> _canvasRect;
    engine::Handle<engine::RectTransform> _topBar;
    engine::Handle<engine::GameObject> _settingsButtonObject;
    engine::Handle<engine::Button> _settingsButton;
    engine::Handle<engine::GameObject> _dailyChallengeExclamationMark;
    std::array<engine::Handle<BaseMenuPage>, kMenuPageCount> _pages;
    engine::Handle<engine::RectTransform> _bottomBar;
    engine::Handle<engine::RectTransform> _bottomBarIndicator;
    std::array<engine::Handle<MenuScrollItemUI>, kMenuPageCount> _bottomBarItems;
    std::array<engine::Handle<engine::RectTransform>, 2> _bottomBarSeparators;
    // The daily challenge's questions for the bottom bar's mark; none without the feature.
    MenuDailyChallengeFeature* _dailyChallenge = nullptr;

    // Tuning: thresholds are fractions of the screen width, times in seconds.
    float _scrollHorizontalStartDistanceOffset = 0.05f;
    float _scrollVerticalStartDistanceOffset = 0.05f;
    float _scrollTimeLimit = 0.2f;
    float _scrollSmoothTime = 0.01f;
    float _scrollPageOffsetMultiplier = 0.0f;

    static constexpr double kPageScrollSeconds = 0.8;
    static constexpr float kQuickSwipeDistance = 0.1f;
    static constexpr float kSlowSwipeDistance = 0.5f;
    static constexpr float kBeyondEdgeFollow = 0.4f;
    static constexpr int kGoldBarSiblingIndex = 3;

    MenuPages CurrentMenuPage() const { return _currentMenuPage; }
    MenuPages PreviousMenuPage() const { return _previousMenuPage; }
    // Hides the page it leaves, shows the new one, reselects the bottom item and scrolls (also when the
    // page stays, which springs the content back).
    void SetCurrentMenuPageValue(MenuPages page);

    bool IsDragActive() const { return _isDragActive; }
    bool IsDragInProcess() const { return _isDragInProcess; }
    bool IsButtonClickable() const { return _isDragActive && !_isDragInProcess; }

    void InitializeMenuUI();
    void PrepareUI();
    void ReinitializeMenuUI() { ReprepareUI(); }
    void ReprepareUI();
    void SetDragActiveStatus(bool status) { _isDragActive = status; }
    // A bottom-bar button: ignored while input is off or the current page may not be left.
    void SetCurrentMenuPage(MenuPages page);
    void OpenMenuPage(MenuPages page, bool withAnimation);
    void PlayBottomBarScrollAnimation(MenuPages page, double duration);
    void ScrollToMenuPage(MenuPages page, bool withAnimation);
    void UpdateDailyChallengeScrollItemExclamationMarkStatus();
    void SetDailyChallengeScrollItemExclamationMarkStatus(bool status);

    void OnGoldBarAddButtonClicked();
    void OnSettingsButtonClicked();
    void SetSettingsButtonStatus(bool status);
    void SetSettingsButtonInteractableStatus(bool status);
    void ResetMenuGoldBarHierarchy();

    // The width of one page in canvas units.
    float PageWidth() const;
    float ContentX() const;
    BaseMenuPage* CurrentPage() const { return _currentPage.Get(); }

    // The drag handlers, public for the touch source's events.
    void OnDragBegin(engine::Vector3 position, engine::Vector3 normalized);
    void OnDrag(engine::Vector3 position, engine::Vector3 normalized);
    void OnDragEnd(engine::Vector3 position, engine::Vector3 normalized);
    void OnDragCancel(engine::Vector3 position, engine::Vector3 normalized);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsDragPossible(engine::Vector2 position);
    float ScreenWidth() const;
    float ScreenHeight() const;
    void SetContentX(float x);
    void EndDrag();
    void PlayClickSound();

    engine::Handle<UserController> _userController;
    engine::Handle<AudioController> _audioController;
    engine::Handle<PopupController> _popupController;
    engine::Handle<PageController> _pageController;
    engine::Handle<WarningController> _warningController;
    engine::Handle<SessionDataController> _sessionDataController;

    MenuPages _currentMenuPage = MenuPages::MainMenu;
    MenuPages _previousMenuPage = MenuPages::MainMenu;
    bool _isDragActive = false;
    bool _isDragInProcess = false;
    bool _horizontalReached = false;
    bool _verticalReached = false;
    double _dragStartTime = 0.0;
    engine::Vector2 _dragStartPosition;
    engine::Vector2 _lastDragPosition;
    float _dragVelocity = 0.0f;
    engine::Sequence _bottomBarSequence;
    engine::Tween _pageTween;
    engine::Handle<BaseMenuPage> _currentPage;
    engine::Handle<MenuScrollItemUI> _currentBottomItem;
    std::vector<engine::Subscription> _subscriptions;
};

} // namespace Assets::Scripts
