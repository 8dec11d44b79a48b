#include "menu/MenuScene.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/widgets/CollectItems.h"
#include "menu/MainMenuPage.h"
#include "menu/MenuPlugIns.h"
#include "menu/MenuSceneController.h"
#include "menu/MenuScoreProgressBarUI.h"
#include "menu/MenuSettingsPopup.h"
#include "menu/MenuStagePathBarUI.h"
#include "menu/MenuUI.h"
#include "menu/ResultViewTemplates.h"
#include "menu/UtilityViews.h"
#include "player/LedgerGoldBarUI.h"
#include "player/NoConnectionWarningController.h"

namespace Assets::Scripts {

namespace {

// Shared by the top bar, the connection slot and the title of a plain page, which has to stay
// clear of the bar.
constexpr float kTopBarHeight = 180.0f;
constexpr float kBottomBarHeight = 250.0f;

engine::RectTransform* RectOf(engine::Component& component) {
    return component.GetComponent<engine::RectTransform>();
}

engine::RectTransform* RectOf(engine::GameObject& object) {
    return object.GetComponent<engine::RectTransform>();
}

// A flat box of one colour.
Ui::RoundedPanel& Flat(engine::GameObject& parent, const Ui::Place& place, engine::Color color,
                       float radius = 0.0f) {
    Ui::PanelStyle style = Ui::PanelStyle::Inset();
    // Fill and border get the same colour, so the border of the Inset style does not show as an
    // outline.
    style.fill = style.border = color;
    style.cornerRadius = radius;
    return Ui::Panel(parent, place, style);
}

// A page's node in the scrolled content: one content width to the side per page.
engine::GameObject& PageNode(engine::GameObject& content, MenuPages page, const std::string& name) {
    // The enum value serves directly as the anchor: ShopMenu (-1) spans -1 to 0, MainMenu 0 to 1
    // and DailyChallengeMenu 1 to 2. Renumbering MenuPages would therefore move the pages as well
    // as their list indices.
    const float p = static_cast<float>(page);
    Ui::Place place;
    place.anchorMin = {p, 0.0f};
    place.anchorMax = {p + 1.0f, 1.0f};
    // With stretched anchors the size is added to the anchored span, so zero makes the page
    // exactly as large as the content.
    place.size = {0.0f, 0.0f};
    engine::GameObject& node = Ui::Node(content, name, place);
    node.AddComponent<engine::CanvasGroup>();
    return node;
}

// The fields are set only after AddComponent returns, so a page made here relies on the
// deferred-awake scope opened in BuildMenuSceneContent to find them filled in its Awake.
template <class TPage>
TPage& AddPage(engine::GameObject& node, MenuPages page, MenuSceneController& menu, MenuUI& pager) {
    TPage& made = node.AddComponent<TPage>();
    made.MenuPage = page;
    made._menuSceneController = &menu;
    made._menuUI = &pager;
    return made;
}

// A page whose feature is not there: its background and title.
BaseMenuPage& BuildPlainPage(engine::GameObject& node, MenuPages page, const std::string& title,
                             MenuSceneController& menu, MenuUI& pager) {
    // The page reaches up behind the top bar, so the title starts at 180 + 40 = 220, which is 40
    // below the bar's lower edge.
    Ui::Text(node, Ui::Place::Top({900, 120}, kTopBarHeight + 40), title, Ui::TextStyle::Title());
    return AddPage<PlainMenuPage>(node, page, menu, pager);
}

void BuildWatermark(engine::GameObject& area) {
    engine::GameObject& layer = Ui::Node(area, "Watermark", Ui::Place::Fill());
    auto& watermark = layer.AddComponent<MenuScrollWatermarkUI>();
    engine::GameObject& top = Ui::Node(layer, "TopReference", Ui::Place::Top({10, 10}, -300));
    watermark._topReference = RectOf(top);
    const engine::IconShape shapes[] = {engine::IconShape::Diamond, engine::IconShape::Star,
                                        engine::IconShape::Ring};
    // Tiles climb in steps of 500 from -1000 to 1500 and change sides each time. With three shapes
    // and two sides, a shape returns on the other side: i = 0 is a diamond at (-300, -1000), i = 3
    // a diamond at (300, 500).
    for (int i = 0; i < 6; ++i) {
        const float y = -1000.0f + 500.0f * static_cast<float>(i);
        const float x = (i % 2 == 0) ? -300.0f : 300.0f;
        auto& tile =
            Ui::Icon(layer, Ui::Place::Center({160, 160}, {x, y}), shapes[i % 3], Ui::Hex(0xFFFFFF, 0.06f));
        watermark._tiles.emplace_back(RectOf(tile));
    }
}

MenuScrollItemUI& BuildBottomItem(engine::GameObject& bar, const std::string& name, engine::IconShape shape,
                                  const std::string& caption, MenuUI& pager, MenuPages page) {
    engine::GameObject& node = Ui::Node(bar, name, Ui::Place::Center({300, kBottomBarHeight}));
    auto& item = node.AddComponent<MenuScrollItemUI>();
    // The whole item takes the press; it draws nothing of its own.
    engine::GameObject& hit = Ui::Node(node, "Button", Ui::Place::Fill());
    auto& surface = hit.AddComponent<engine::Image>();
    surface.SetColor({0, 0, 0, 0});
    auto& button = hit.AddComponent<engine::Button>();
    button.SetTargetGraphic(&surface);
    // `page` is copied because the parameter is gone when the press comes; `pager` is held by
    // reference and must live as long as the button, which it does as part of the same scene.
    button.OnClick.Add([&pager, page] { pager.SetCurrentMenuPage(page); });
    item._button = &button;
    // Builds the item's two looks at the same place, gold for selected and muted for unselected,
    // and files each under its own pair of fields so that the item can switch between them.
    for (bool selected : {true, false}) {
        engine::GameObject& content = Ui::Node(node, selected ? "Selected" : "Unselected", Ui::Place::Fill());
        engine::GameObject& iconParent =
            Ui::Node(content, "IconParent", Ui::Place::Center({120, 120}, {0, 30}));
        Ui::Icon(iconParent, Ui::Place::Fill(), shape, selected ? Ui::Palette::Gold : Ui::Palette::TextMuted);
        Ui::Text(content, Ui::Place::Center({300, 60}, {0, -70}), caption,
                 selected ? Ui::TextStyle{Ui::FontSize::Caption, Ui::Palette::Gold, true}
                          : Ui::TextStyle::Caption());
        (selected ? item._selectedContent : item._unselectedContent) = &content;
        (selected ? item._selectedIconParent : item._unselectedIconParent) = &iconParent;
    }
    return item;
}

} // namespace

// Separate from BuildMenuSceneContent, which does not call it, so these four views do not depend
// on the menu scene having been built.
void AttachMenuViews(PopupController& popups, PageController& pages) {
    popups._menuSettingsPopup = MenuSettingsPopupTemplate();
    popups._changeNicknamePopup = ChangeNicknamePopupTemplate();
    pages._powerUpUnlockedPage = PowerUpUnlockedPageTemplate();
    pages._adBreakPage = AdBreakPageTemplate();
}

void BuildMenuSceneContent(engine::Runtime& runtime, GameServices&) {
    // Declared first and so destroyed last: it covers all the wiring below, where components are
    // added before their fields are set. A component added outside it could wake with empty links.
    engine::Runtime::DeferredAwakeScope wiring(runtime);
    Ui::ScreenCanvas screen = Ui::MakeScreenCanvas("MenuCanvas", 0);
    engine::GameObject& area = screen.safeArea->GetGameObject();
    area.AddComponent<engine::CanvasGroup>();

    engine::GameObject& controllerObject = Ui::Node(area, "MenuSceneController", Ui::Place::Fill());
    auto& menu = controllerObject.AddComponent<MenuSceneController>();
    auto& pager = controllerObject.AddComponent<MenuUI>();
    auto& scroll = controllerObject.AddComponent<MenuUIScroll>();
    // This group sits on the safe area, the parent of the pages and both bars, so it acts on the
    // whole menu, while the group on each page node acts on that page alone.
    menu._canvasGroup = area.GetComponent<engine::CanvasGroup>();
    menu._menuUI = &pager;
    pager._menuSceneController = &menu;
    pager._menuScroll = &scroll;
    pager._canvasRect = screen.safeArea;

    // Built before the scrolled content, so the pages are drawn over it.
    BuildWatermark(area);

    // The three pages side by side in the scrolled content.
    engine::GameObject& content = Ui::Node(area, "ScrollContent", Ui::Place::Fill());
    pager._scrollContent = RectOf(content);
    // Null without a registry or when nothing was ever plugged in, which is why each use below
    // tests the pointer as well as the slot.
    MenuPlugIns* plugIns = MenuPlugIns::Current();

    engine::GameObject& shopNode = PageNode(content, MenuPages::ShopMenu, "ShopMenuPage");
    const MenuSceneContext shopContext{menu, pager, shopNode};
    // Only the address of the returned page is kept, so a builder must return a page that lives as
    // long as the scene. A plugged-in page does not go through AddPage; the context gives its
    // builder the menu and the pager to link.
    pager._pages[PageIndex(MenuPages::ShopMenu)] =
        plugIns != nullptr && plugIns->ShopMenuPage
            ? &plugIns->ShopMenuPage(shopContext)
            : &BuildPlainPage(shopNode, MenuPages::ShopMenu, "Shop", menu, pager);

    engine::GameObject& mainNode = PageNode(content, MenuPages::MainMenu, "MainMenuPage");
    // Made before the buttons further down, whose press handlers hold a reference to it.
    auto& mainPage = AddPage<MainMenuPage>(mainNode, MenuPages::MainMenu, menu, pager);
    pager._pages[PageIndex(MenuPages::MainMenu)] = &mainPage;

    engine::GameObject& dailyNode =
        PageNode(content, MenuPages::DailyChallengeMenu, "DailyChallengeMenuPage");
    // Owned by this function for now; ownership passes to the page's node near the end. It stays
    // null when the slot is empty or the factory returns nothing, and the plain page is used then.
    std::unique_ptr<MenuDailyChallengeFeature> daily;
    if (plugIns != nullptr && plugIns->DailyChallenge) {
        daily = plugIns->DailyChallenge({menu, pager, dailyNode});
    }
    pager._pages[PageIndex(MenuPages::DailyChallengeMenu)] =
        daily ? &daily->Page()
              : &BuildPlainPage(dailyNode, MenuPages::DailyChallengeMenu, "Daily Challenge", menu, pager);

    // The main page: the score gauge, Play, remove ads, and the feature bars around them.
    MenuScoreProgressBarUI& scoreBar = BuildMenuScoreProgressBar(mainNode);
    menu._menuScoreProgressBarUI = &scoreBar;
    menu._scoreProgressBar = RectOf(scoreBar);
    engine::Button& play =
        Ui::TextButton(mainNode, Ui::Place::Center({682, 170.8f}, {0, -460.9f}), "Play",
                       Ui::ButtonStyle::Primary, [&mainPage] { mainPage.OnPlayButtonClicked(); });
    menu._playButton = RectOf(play);
    // Leaves a narrow gap under Play: Play's lower edge is at -460.9 - 85.4 = -546.3, and this
    // button's upper edge at -641 + 65 = -576.
    engine::Button& removeAds =
        Ui::TextButton(mainNode, Ui::Place::Center({560, 130}, {0, -641}), "Remove Ads",
                       Ui::ButtonStyle::Secondary, [&mainPage] { mainPage.OnRemoveAdsButtonClicked(); });
    menu._removeAdsButton = RectOf(removeAds);
    // The stage path stays hidden: the layout places it but nothing prepares it.
    menu._stagePathBar = RectOf(BuildMenuStagePathBar(mainNode));
    // Made even when no weekly challenge is plugged in; it then stays an empty container.
    engine::GameObject& weeklyNode =
        Ui::Node(mainNode, "WeeklyChallengeBar", Ui::Place::Center({900, 170}, {0, 560}));
    // The side columns keep to the page's edges, however wide the screen, and clear of the Play button.
    Ui::Place leftPlace = Ui::Place::Center({200, 460}, {105, -146.4f});
    // Anchored to the middle of the page's left edge, so x counts from that edge: a centre at 105
    // and a width of 200 cover 5 to 205. The right column mirrors this.
    leftPlace.anchorMin = leftPlace.anchorMax = {0.0f, 0.5f};
    Ui::Place rightPlace = Ui::Place::Center({200, 460}, {-105, -146.4f});
    rightPlace.anchorMin = rightPlace.anchorMax = {1.0f, 0.5f};
    engine::GameObject& left = Ui::Node(mainNode, "LeftBar", leftPlace);
    engine::GameObject& right = Ui::Node(mainNode, "RightBar", rightPlace);
    menu._leftBar = RectOf(left);
    menu._rightBar = RectOf(right);
    if (plugIns != nullptr) {
        // The gold bar, top bar and bottom bar are built further down, so a factory must not
        // expect them yet: the menu's `_goldBarUI`, for one, is still unset during these calls.
        if (plugIns->WeeklyChallenge) {
            menu._weeklyChallenge = plugIns->WeeklyChallenge({menu, pager, weeklyNode});
        }
        // The star chest and the piggy bank share the left column; the star chest is called first
        // and so adds its nodes first.
        if (plugIns->StarChest) {
            menu._starChest = plugIns->StarChest({menu, pager, left});
        }
        if (plugIns->PiggyBank) {
            menu._piggyBank = plugIns->PiggyBank({menu, pager, left});
        }
        if (plugIns->WelcomeOffer) {
            menu._welcomeOffer = plugIns->WelcomeOffer({menu, pager, right});
        }
    }

    // The top bar: gold and settings; the bottom bar: the three pages and the indicator.
    engine::GameObject& top = Ui::Node(area, "TopBar", Ui::Place::Band(kTopBarHeight, 0));
    Flat(top, Ui::Place::Fill(), Ui::Hex(0x15183A));
    pager._topBar = RectOf(top);
    // Centred in the height of the bar: 25 above, 130 for the button and 25 below make 180.
    engine::Button& settings =
        Ui::IconButton(top, Ui::Place::TopRight({130, 130}, {30, 25}), engine::IconShape::Gear,
                       Ui::ButtonStyle::Secondary, [&pager] { pager.OnSettingsButtonClicked(); });
    pager._settingsButton = &settings;
    pager._settingsButtonObject = &settings.GetGameObject();

    Ui::Place bottomPlace = Ui::Place::Band(kBottomBarHeight, 0);
    // Band gives a strip for the top edge; these anchors and the pivot move it to the bottom edge,
    // from which it grows upwards.
    bottomPlace.anchorMin = {0, 0};
    bottomPlace.anchorMax = {1, 0};
    bottomPlace.pivot = {0.5f, 0.0f};
    engine::GameObject& bottom = Ui::Node(area, "BottomBar", bottomPlace);
    Flat(bottom, Ui::Place::Fill(), Ui::Hex(0x15183A));
    pager._bottomBar = RectOf(bottom);
    engine::GameObject& items = Ui::Node(bottom, "Items", Ui::Place::Center({0, kBottomBarHeight}));
    // Items use the same index as `_pages` (shop 0, main 1, daily 2), so an item and its page are
    // always found under one number.
    pager._bottomBarItems[PageIndex(MenuPages::ShopMenu)] =
        &BuildBottomItem(items, "ShopItem", engine::IconShape::Diamond, "Shop", pager, MenuPages::ShopMenu);
    pager._bottomBarItems[PageIndex(MenuPages::MainMenu)] =
        &BuildBottomItem(items, "MainItem", engine::IconShape::Play, "Play", pager, MenuPages::MainMenu);
    MenuScrollItemUI& dailyItem = BuildBottomItem(items, "DailyChallengeItem", engine::IconShape::Star,
                                                  "Daily", pager, MenuPages::DailyChallengeMenu);
    pager._bottomBarItems[PageIndex(MenuPages::DailyChallengeMenu)] = &dailyItem;
    auto& mark = Ui::Icon(dailyItem.GetGameObject(), Ui::Place::Center({44, 44}, {60, 80}),
                          engine::IconShape::Diamond, Ui::Palette::Danger);
    // Starts hidden; the pager receives both the mark and the feature whose answers decide whether
    // it is needed.
    mark.GetGameObject().SetActive(false);
    pager._dailyChallengeExclamationMark = &mark.GetGameObject();
    // Three items need two separators. Both are made at the same central spot, and the pager gets
    // their rects to place them.
    for (int i = 0; i < 2; ++i) {
        auto& separator = Flat(items, Ui::Place::Center({6, 150}), Ui::Palette::PanelBorder);
        pager._bottomBarSeparators[i] = RectOf(separator);
    }
    auto& indicator = Flat(bottom, Ui::Place::Top({200, 10}, 0), Ui::Palette::Gold, 5.0f);
    pager._bottomBarIndicator = RectOf(indicator);
    // A plain pointer without ownership, null when no feature was made. It stays valid when
    // `daily` is moved below, because moving a unique_ptr does not move the object it owns.
    pager._dailyChallenge = daily.get();

    GoldBarUI& gold = BuildGoldBar<GoldBarUI>(area);
    // The controller and the pager share one gold bar; the main page passes the same one to the
    // welcome offer's popup.
    menu._goldBarUI = &gold;
    pager._goldBarUI = &gold;
    // The offline icon sits left of the settings button.
    BuildNoConnectionIndicator(
        Ui::Node(top, "ConnectionSlot", Ui::Place::TopRight({200, kTopBarHeight}, {150, 0})));

    // The flying "+N" items above everything else of the menu.
    engine::GameObject& flights = Ui::Node(area, "CollectItems", Ui::Place::Fill());
    // Stars and gold fly in one common layer, which is also the parent given to both pools.
    menu._starItemContainer = &flights;
    menu._goldItemContainer = &flights;
    menu._starItemPool = engine::ObjectPool(
        engine::Template("CollectStarItem", [](engine::GameObject& root) { BuildCollectStarItem(root); }),
        &flights);
    menu._goldItemPool = engine::ObjectPool(
        engine::Template("CollectGoldItem", [](engine::GameObject& root) { BuildCollectGoldItem(root); }),
        &flights);

    // The daily challenge's feature lives as long as its page.
    if (daily) {
        // Without this owner the feature would be destroyed when the function returns, leaving the
        // pager with a dangling pointer. The other features need none, since the menu's own fields
        // hold them.
        struct Keeper : engine::Component {
            std::unique_ptr<MenuDailyChallengeFeature> feature;
        };
        dailyNode.AddComponent<Keeper>().feature = std::move(daily);
    }
    // Placed on the controller's object, so it lives exactly as long as the menu, the pager and
    // the scroll.
    controllerObject.AddComponent<MenuConnectionController>();
    // The tournament prize popup opens as soon as the menu is up.
    InstallResultViewTemplates();
}

} // namespace Assets::Scripts
