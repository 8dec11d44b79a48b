/*
 * Builds and drives two weekly challenge popups: one explains the theme, the other shows the
 * ladder of objectives with a live countdown. Each template function assembles the node tree and
 * stores handles in the view; ArrangePopup later fills those nodes from WeeklyChallengeController,
 * so a node left out of the template is simply skipped by the null checks. The progress popup
 * builds its rows first, then the current objective's bar and the countdown, and only then
 * scrolls, because scrolling depends on the row count. It rebuilds itself when the controller
 * announces the end of the week. Its info button chains the two popups through callbacks that must
 * outlive the view that created them.
 */
#include "live/WeeklyChallengePopups.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "framework/registry/ControllerManager.h"
#include "framework/time/TimeController.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/PopupController.h"
#include "framework/utils/CommonUtil.h"
#include "live/WeeklyChallengeArgs.h"
#include "live/WeeklyChallengeController.h"
#include "live/WeeklyChallengeRewardUI.h"
#include "player/PowerUpController.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::Scripts {

namespace {

using ::Assets::Plugins::Vorn::VornExtensions::VornActionExtension;
using CommonUtil = ::Assets::VornGames::Common::Scripts::CommonUtil;

// Channels are given as 0 to 255 and stored as 0 to 1 with full opacity, so 255 becomes 1.0 and 51
// becomes 0.2. Values outside that range are not clamped.
engine::Color Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

// The ladder rows' colours: normal, and the current objective's.
const engine::Color kRowNumberBackground = Rgb(46, 96, 172);
const engine::Color kRowNumberBackgroundCurrent = Rgb(37, 172, 225);
const engine::Color kRowNumberOutline = Rgb(13, 57, 129);
const engine::Color kRowNumberOutlineCurrent = Rgb(21, 112, 161);

// Fits the dialog to the screen's shape by scaling x and y alike, which keeps its proportions; z
// stays at 1. The border is the whole dialog box in both templates, so everything inside it scales
// too.
void ScaleBorder(engine::RectTransform* border) {
    if (border == nullptr)
        return;
    const float scale = WeeklyChallengePopupBorderScale(CommonUtil::AspectRatio());
    border->GetTransform().SetLocalScale({scale, scale, 1.0f});
}

// The bar is laid out at full size and shows progress through its fill amount, so its rectangle
// never has to be resized. It ignores raycasts because it is only a display.
engine::Image& FilledBar(engine::GameObject& parent, const Ui::Place& place, engine::Color colour) {
    auto& image = Ui::Node(parent, "Fill", place).AddComponent<engine::Image>();
    image.SetSprite(engine::Sprite::RoundedRect("fill", 0.5f));
    image.SetColor(colour);
    image.SetImageType(engine::Image::Type::Filled);
    image.SetMethod(engine::Image::FillMethod::Horizontal);
    image.RaycastTarget = false;
    return image;
}

} // namespace

// Maps progress onto 0.06 to 0.94 of the bar, so an empty bar still shows a sliver and a full one
// stops short of the edge: 0 of 20 gives 0.06, 10 of 20 gives 0.5 and 20 of 20 gives 0.94. A
// negative amount counts as 0, and a requirement of 0 or less returns the empty value instead of
// dividing by it.
float WeeklyChallengeProgressPopupFill(int collectAmount, int requiredCollectAmount) {
    if (requiredCollectAmount <= 0)
        return 0.06f;
    return 0.06f +
           static_cast<float>(std::max(collectAmount, 0)) / static_cast<float>(requiredCollectAmount) * 0.88f;
}

// Mirrors the order, since the ladder is drawn with its last objective on top: of 30 objectives,
// index 0 sits in cell 29 and index 29 in cell 0. For valid indexes the mapping is its own
// inverse, so InitializeScrollView also uses it to go from cell to objective. An index at or past
// the count, or an empty list, gives cell 0; a negative index would land past the last cell.
int WeeklyChallengeLadderCellOfObjective(int objectiveIndex, int objectiveCount) {
    return std::max(0, objectiveCount - 1 - objectiveIndex);
}

// --- Info popup -----------------------------------------------------------------------------------

void WeeklyChallengeInfoPopup::Awake() {
    // Without a registry the handle stays empty, and ArrangeAppropriateUI then leaves the
    // template's own texts and image in place.
    if (ControllerManager* registry = ControllerManager::Instance())
        _weeklyChallengeController = registry->WeeklyChallengeController;
}

// The arguments are dereferenced at once, so they must not be null. The close callback is kept
// here because the buttons need it later.
void WeeklyChallengeInfoPopup::ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) {
    _onClose = popupArgs->OnPopupClose;
    ScaleBorder(_popupBorder.Get());
    ArrangeAppropriateUI();
}

// Three cases are told apart: locked shows the general title and the score needed, unlocked with a
// known theme shows that theme's texts and colours, and unlocked without theme texts leaves the
// labels as they were. The concept image follows the current theme in all three.
void WeeklyChallengeInfoPopup::ArrangeAppropriateUI() {
    const WeeklyChallengeController* weekly = _weeklyChallengeController.Get();
    if (weekly == nullptr)
        return;
    const bool unlocked = weekly->IsWeeklyChallengeUnlocked();
    const WeeklyChallengeThemeTexts* texts = WeeklyChallengeThemeTextsOf(weekly->GetWeeklyChallengeType());
    if (!unlocked) {
        if (_titleText)
            _titleText->SetText("WEEKLY CHALLENGE");
    } else if (texts != nullptr && _titleText) {
        _titleText->SetText(texts->title);
    }
    if (engine::Image* conceptImage = _conceptImage.Get()) {
        const auto sprite = weekly->GetCurrentWeeklyChallengeConceptSprite();
        // The template starts with a plain ellipse as the sprite, so the node is hidden when the
        // theme has no art; otherwise that ellipse would show.
        conceptImage->GetGameObject().SetActive(sprite.has_value());
        if (sprite)
            conceptImage->SetSprite(*sprite);
    }
    std::string description;
    if (!unlocked) {
        // The number comes from the controller, so the text follows the real threshold; with its
        // default of 1000 it reads "Unlock at score 1000".
        description = "Unlock at score " + std::to_string(weekly->GetWeeklyChallengeUnlockScore());
    } else if (texts != nullptr) {
        description = texts->description;
        if (_descriptionOutline)
            _descriptionOutline->SetEffectColor(texts->outline);
        if (_descriptionUnderlayText)
            _descriptionUnderlayText->SetColor(texts->underlay);
    } else {
        // Leaving here keeps the loop below from overwriting both labels with an empty
        // description.
        return;
    }
    // The underlay is a second copy of the same text set slightly lower, so both labels must
    // change together or the letters no longer line up.
    for (engine::Label* label : {_descriptionText.Get(), _descriptionUnderlayText.Get()}) {
        if (label != nullptr)
            label->SetText(description);
    }
}

void WeeklyChallengeInfoPopup::OnCloseButtonClicked() {
    // The flag is set before the close begins, so a second tap, or a tap on the other button,
    // cannot run the close callback twice.
    if (_isClosing)
        return;
    _isClosing = true;
    PlayClickButtonAudio();
    ClosePopup(false, _onClose);
}

void WeeklyChallengeInfoPopup::OnContinueButtonClicked() {
    // Sharing the close handler puts both buttons behind the same guard and callback.
    OnCloseButtonClicked();
}

// --- Progress popup -------------------------------------------------------------------------------

void WeeklyChallengeProgressPopup::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _weeklyChallengeController = registry->WeeklyChallengeController;
        _timeController = registry->TimeController;
        _popupController = registry->PopupController;
        _powerUpController = registry->PowerUpController;
    }
}

// The finish subscription captures this view, so it has to be dropped before the view goes away;
// otherwise the end of the week would call into a destroyed popup.
void WeeklyChallengeProgressPopup::OnDestroy() {
    StopWeeklyChallengeCountdownCoroutine();
    _weeklyChallengeFinish.Reset();
}

void WeeklyChallengeProgressPopup::ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) {
    _onClose = popupArgs->OnPopupClose;
    ScaleBorder(_popupBorder.Get());
    // Rows must exist before the scroll below: ScrollToItem takes its total from _rows and does
    // nothing while that is empty.
    InitializeScrollView();
    ArrangeAppropriateUI();
    if (const WeeklyChallengeController* weekly = _weeklyChallengeController.Get()) {
        // The controller counts objectives from the first one, while scrolling counts cells from
        // the top. With 30 rows, current index 4 becomes cell 25.
        ScrollToItem(WeeklyChallengeLadderCellOfObjective(weekly->GetWeeklyChallengeCurrentObjectiveIndex(),
                                                          static_cast<int>(_rows.size())));
    }
    // If the week ends while the popup is open, the ladder, bar and title are all out of date, so
    // the whole content is rebuilt.
    if (WeeklyChallengeController* weekly = _weeklyChallengeController.Get())
        _weeklyChallengeFinish = weekly->OnWeeklyChallengeFinish.Subscribe([this] { Refresh(); });
}

// The countdown is stopped first and restarted last, so a repeated call never leaves two running,
// and a missing controller leaves none.
void WeeklyChallengeProgressPopup::ArrangeAppropriateUI() {
    StopWeeklyChallengeCountdownCoroutine();
    const WeeklyChallengeController* weekly = _weeklyChallengeController.Get();
    if (weekly == nullptr)
        return;
    if (const WeeklyChallengeThemeTexts* texts =
            WeeklyChallengeThemeTextsOf(weekly->GetWeeklyChallengeType());
        texts != nullptr && _titleText)
        _titleText->SetText(texts->title);
    if (engine::Image* conceptImage = _conceptImage.Get()) {
        const auto sprite = weekly->GetCurrentWeeklyChallengeConceptSprite();
        conceptImage->GetGameObject().SetActive(sprite.has_value());
        if (sprite)
            conceptImage->SetSprite(*sprite);
    }
    UpdateProgressBar();
    StartWeeklyChallengeCountdownCoroutine();
}

void WeeklyChallengeProgressPopup::UpdateProgressBar() {
    const WeeklyChallengeController* weekly = _weeklyChallengeController.Get();
    if (weekly == nullptr)
        return;
    // This method runs again on each refresh, so the earlier reward widget is destroyed before a
    // new one is spawned; otherwise they would pile up in the slot. Clearing the handle also
    // covers the case where no new widget follows.
    if (engine::GameObject* old = _progressBarReward.Get())
        engine::Destroy(*old);
    _progressBarReward = {};
    if (engine::Image* icon = _progressBarObjectiveImage.Get()) {
        const auto sprite = weekly->GetCurrentWeeklyChallengeObjectiveIconWithShadowSprite();
        icon->GetGameObject().SetActive(sprite.has_value());
        if (sprite)
            icon->SetSprite(*sprite);
    }
    const int collect = weekly->GetWeeklyChallengeCurrentObjectiveCollectAmount();
    const int required = weekly->GetWeeklyChallengeCurrentObjectiveRequiredCollectAmount();
    // A negative count is shown as 0, matching how the fill treats it, so text and bar agree.
    if (_progressBarText)
        _progressBarText->SetText(fmt::format("{}/{}", std::max(collect, 0), required));
    if (_progressBarFillImage)
        _progressBarFillImage->SetFillAmount(WeeklyChallengeProgressPopupFill(collect, required));
    const auto* reward = weekly->GetWeeklyChallengeCurrentObjectiveReward();
    if (reward != nullptr && _progressBarRewardSlot) {
        if (engine::GameObject* widget = SpawnWeeklyChallengeRewardUI(
                *_progressBarRewardSlot, *reward, {150, 150}, weekly, _powerUpController.Get()))
            _progressBarReward = engine::Handle<engine::GameObject>(widget);
    }
}

// Rebuilds the ladder from nothing, one row per objective, with the last objective at the top. Old
// rows go first, because a refresh may bring a different theme with other amounts and rewards.
void WeeklyChallengeProgressPopup::InitializeScrollView() {
    const WeeklyChallengeController* weekly = _weeklyChallengeController.Get();
    engine::RectTransform* content = _scrollContent.Get();
    if (weekly == nullptr || content == nullptr)
        return;
    for (Row& row : _rows) {
        if (engine::GameObject* root = row.root.Get())
            engine::Destroy(*root);
    }
    _rows.clear();
    const auto* list = weekly->GetWeeklyChallengeObjectives();
    // This pointer is compared by address below, which works only because both getters return the
    // stored records and not copies.
    const WeeklyChallengeObjective* current = weekly->GetWeeklyChallengeCurrentObjective();
    const int count = list != nullptr ? static_cast<int>(list->size()) : 0;
    content->SetSizeDelta({0.0f, kRowHeight * static_cast<float>(count)});
    // With every objective claimed there is nothing left to show as current, and no rows.
    if (current == nullptr)
        return;
    // The cell counts down the screen and k is the objective's place in the list. With 30
    // objectives, cell 0 shows index 29 labelled 30, and cell 29 shows index 0 labelled 1.
    for (int cell = 0; cell < count; ++cell) {
        const int k = WeeklyChallengeLadderCellOfObjective(cell, count);
        const WeeklyChallengeObjective& objective = (*list)[static_cast<std::size_t>(k)];
        Row row;
        row.isCurrent = &objective == current;
        // The row is 12 units shorter than its band and starts 6 units into it, leaving a gap of
        // 12 between neighbours while the cells keep an exact pitch of kRowHeight, on which the
        // content height and ScrollToItem rely.
        auto& root =
            Ui::Node(content->GetGameObject(), "ObjectiveRow",
                     Ui::Place::Band(kRowHeight - 12.0f, static_cast<float>(cell) * kRowHeight + 6.0f));
        row.root = engine::Handle<engine::GameObject>(&root);
        Ui::PanelStyle backgroundStyle = Ui::PanelStyle::Inset();
        if (row.isCurrent)
            backgroundStyle.fill = Ui::Hex(0x3A4790);
        Ui::Panel(root, Ui::Place::Fill(), backgroundStyle);
        auto& number = Ui::Panel(root, {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {24.0f, 0.0f}, {110, 110}},
                                 {row.isCurrent ? kRowNumberBackgroundCurrent : kRowNumberBackground,
                                  row.isCurrent ? kRowNumberOutlineCurrent : kRowNumberOutline,
                                  6.0f,
                                  55.0f,
                                  {0, 0},
                                  {0, 0, 0, 0}});
        row.numberText = engine::Handle<engine::Label>(&Ui::Text(
            number.GetGameObject(), Ui::Place::Fill(), std::to_string(k + 1), Ui::TextStyle::Heading()));
        // The row's number on its bright disc: a dark rim keeps it readable.
        auto& numberRim = row.numberText->GetGameObject().AddComponent<engine::Outline>();
        numberRim.SetEffectColor(Ui::Palette::TextDark);
        numberRim.SetEffectDistance({3.0f, -3.0f});
        auto& progress = Ui::Text(root, {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {160.0f, 0.0f}, {420, 80}},
                                  fmt::format("Collect {}", objective.RequiredCollectAmount),
                                  Ui::TextStyle::Body(), engine::TextAnchor::MiddleLeft);
        (void)progress;
        auto& slot = Ui::Node(root, "RewardSlot",
                              {{1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {-40.0f, 0.0f}, {130, 130}});
        row.rewardSlot = engine::Handle<engine::GameObject>(&slot);
        // The spawn can return null, in which case the row keeps an empty reward handle and is
        // still added.
        if (engine::GameObject* widget = SpawnWeeklyChallengeRewardUI(slot, objective.Reward, {120, 120},
                                                                      weekly, _powerUpController.Get()))
            row.reward = engine::Handle<engine::GameObject>(widget);
        // Objectives beyond the current one look locked; claimed ones show a tick.
        if (!row.isCurrent && !objective.IsRewardClaimed) {
            auto& lock = Ui::Node(root, "Lock", Ui::Place::Fill());
            Ui::Panel(lock, Ui::Place::Fill(),
                      {Ui::Hex(0x05060F, 0.45f), Ui::Hex(0x05060F, 0.0f), 0.0f, 28.0f, {0, 0}, {0, 0, 0, 0}});
            Ui::Icon(lock, {{1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {-190.0f, 0.0f}, {70, 70}},
                     engine::IconShape::Lock, Ui::Palette::TextMuted);
            row.lockOverlay = engine::Handle<engine::GameObject>(&lock);
        } else if (objective.IsRewardClaimed) {
            Ui::Icon(root, {{1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {-190.0f, 0.0f}, {70, 70}},
                     engine::IconShape::Check, Ui::Hex(0x4ECB54));
        }
        // Rows are added from top to bottom, so a row's place in _rows equals its cell number.
        _rows.push_back(row);
    }
}

// Turns a cell into the scroll rect's normalized position, where 1 is the top and 0 the bottom.
// Suppose 4 of 30 rows fit: 26 rows can scroll away, cell 25 puts cell 24 at the top edge, and the
// position is 1 - 24/26, about 0.08.
void WeeklyChallengeProgressPopup::ScrollToItem(int cell) {
    engine::ScrollRect* scroll = _scrollRect.Get();
    const int total = static_cast<int>(_rows.size());
    if (scroll == nullptr || total == 0)
        return;
    // The number of visible rows may be fractional, so a partly visible row is counted by its
    // visible share.
    const float viewRows = scroll->Viewport()->Size().y / kRowHeight;
    const float scrollable = static_cast<float>(total) - viewRows;
    // When all rows fit there is nothing to scroll, and the division below would have a zero or
    // negative divisor.
    if (scrollable <= 0.0f)
        return;
    // One row shows above the current one; the list's ends rest on their ends.
    float topCell = static_cast<float>(cell - 1);
    if (cell <= 2)
        topCell = 0.0f;
    // Checked after the top rule, so in a short list the bottom wins: with 5 rows, cell 2 meets
    // both conditions and the list rests at its end.
    if (cell >= total - 3)
        topCell = scrollable;
    scroll->SetVerticalNormalizedPosition(1.0f - std::clamp(topCell / scrollable, 0.0f, 1.0f));
}

// Without a scroll rect the answer is 0, the same value as a list resting at the bottom.
float WeeklyChallengeProgressPopup::VerticalNormalizedPosition() const {
    const engine::ScrollRect* scroll = _scrollRect.Get();
    return scroll != nullptr ? scroll->VerticalNormalizedPosition() : 0.0f;
}

// May be reached from inside the countdown's own tick, since that tick is what lets the controller
// notice the week is over. It does not loop, because the controller raises the finish event only
// once for an ended week. Rows are rebuilt before the bar, so both show the week now stored.
void WeeklyChallengeProgressPopup::Refresh() {
    StopWeeklyChallengeCountdownCoroutine();
    InitializeScrollView();
    ArrangeAppropriateUI();
}

void WeeklyChallengeProgressPopup::StartWeeklyChallengeCountdownCoroutine() {
    // The check keeps a second routine from writing to the same label.
    if (!_countdown.IsRunning())
        _countdown =
            StartRoutine(RunWeeklyChallengeCountdown(GetTime(), _weeklyChallengeController, _timerText));
}

void WeeklyChallengeProgressPopup::StopWeeklyChallengeCountdownCoroutine() {
    // Also called on the first arrange, before any countdown has started, so it must accept a
    // routine that is not running.
    StopRoutine(_countdown);
}

void WeeklyChallengeProgressPopup::OnCloseButtonClicked() {
    if (_isClosing)
        return;
    _isClosing = true;
    PlayClickButtonAudio();
    ClosePopup(true, _onClose);
}

// Swaps this popup for the info popup and comes back afterwards. The original close callback is
// not run here; it is handed to the reopened progress popup and so waits until the player really
// leaves.
void WeeklyChallengeProgressPopup::OnInfoButtonClicked() {
    if (_isClosing)
        return;
    _isClosing = true;
    PlayClickButtonAudio();
    // The handle and callback are copied into locals because the lambdas run once this view is
    // closing or gone; capturing the view itself would leave them with a dangling pointer.
    engine::Handle<PopupController> popups = _popupController;
    Action onClose = _onClose;
    ClosePopup(false, [popups, onClose] {
        // The handle is resolved when the callback runs, not when it is made, so a controller
        // destroyed in between ends the chain quietly.
        PopupController* queue = popups.Get();
        if (queue == nullptr)
            return;
        queue->ShowWeeklyChallengeInfoPopup(
            std::make_shared<WeeklyChallengeInfoPopupArgs>(Action{}, [popups, onClose] {
                // Looked up once more, as the info popup may stay open for a long time before this
                // runs.
                if (PopupController* again = popups.Get())
                    again->ShowWeeklyChallengeProgressPopup(
                        std::make_shared<WeeklyChallengeProgressPopupArgs>(Action{}, onClose));
            }));
    });
}

// --- Templates ------------------------------------------------------------------------------------

engine::Template WeeklyChallengeInfoPopupTemplate() {
    return {"WeeklyChallengeInfoPopup", [](engine::GameObject& root) {
                auto& popup = MakeViewRoot<WeeklyChallengeInfoPopup>(root);
                auto& box = Ui::Dialog(root, {900, 1180}, "");
                popup._popupBorder = box.GetGameObject().GetComponent<engine::RectTransform>();
                engine::GameObject& dialog = box.GetGameObject();
                // The button callbacks hold a reference to the view, which works because view and
                // buttons belong to the same node tree.
                Ui::CloseButton(dialog, [&popup] { popup.OnCloseButtonClicked(); });
                // The title keeps clear of the close button and shrinks to fit the themes' longer names.
                popup._titleText = engine::Handle<engine::Label>(&Ui::Text(
                    dialog, Ui::Place::Top({600, 110}, 40), "WEEKLY CHALLENGE", Ui::TextStyle::Title()));
                popup._titleText->SetAutoSize(true);
                popup._titleText->SetAutoSizeMin(Ui::FontSize::Caption);
                popup._conceptImage = engine::Handle<engine::Image>(&SpriteImage(
                    dialog, Ui::Place::Center({360, 360}, {0, 170}), engine::Sprite::Ellipse("concept")));
                // The prize text is fixed and does not follow the objectives' rewards; the
                // progress popup's template carries the same line, so the two must be changed
                // together.
                Ui::Text(dialog, Ui::Place::Center({700, 70}, {0, -60}), "Grand prize: 10000 gold",
                         Ui::TextStyle::Amount());
                // Created before the description and placed 8 units lower (-214 against -206), so
                // it shows as a coloured lower edge under the main text.
                auto& underlay =
                    Ui::Text(dialog, Ui::Place::Center({800, 200}, {0, -214}), "", Ui::TextStyle::Heading());
                popup._descriptionUnderlayText = engine::Handle<engine::Label>(&underlay);
                auto& description =
                    Ui::Text(dialog, Ui::Place::Center({800, 200}, {0, -206}), "", Ui::TextStyle::Heading());
                popup._descriptionText = engine::Handle<engine::Label>(&description);
                auto& outline = description.GetGameObject().AddComponent<engine::Outline>();
                // Only the distance is set here; the outline's colour depends on the theme and is
                // set when the popup is arranged.
                outline.SetEffectDistance({3.0f, -3.0f});
                popup._descriptionOutline = engine::Handle<engine::Outline>(&outline);
                Ui::TextButton(dialog, Ui::Place::Bottom({520, 150}, 60), "Continue",
                               Ui::ButtonStyle::Primary, [&popup] { popup.OnContinueButtonClicked(); });
            }};
}

engine::Template WeeklyChallengeProgressPopupTemplate() {
    return {
        "WeeklyChallengeProgressPopup", [](engine::GameObject& root) {
            auto& popup = MakeViewRoot<WeeklyChallengeProgressPopup>(root);
            auto& box = Ui::Dialog(root, {960, 1640}, "");
            engine::GameObject& dialog = box.GetGameObject();
            popup._popupBorder = dialog.GetComponent<engine::RectTransform>();
            Ui::CloseButton(dialog, [&popup] { popup.OnCloseButtonClicked(); });
            Ui::IconButton(dialog, {{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {30.0f, -30.0f}, {110, 110}},
                           engine::IconShape::Star, Ui::ButtonStyle::Secondary,
                           [&popup] { popup.OnInfoButtonClicked(); });
            // Between the info and close buttons; it shrinks to fit the themes' longer names.
            popup._titleText = engine::Handle<engine::Label>(&Ui::Text(
                dialog, Ui::Place::Top({640, 100}, 40), "WEEKLY CHALLENGE", Ui::TextStyle::Title()));
            popup._titleText->SetAutoSize(true);
            popup._titleText->SetAutoSizeMin(Ui::FontSize::Caption);
            popup._conceptImage = engine::Handle<engine::Image>(
                &SpriteImage(dialog, Ui::Place::Top({220, 220}, 150), engine::Sprite::Ellipse("concept")));
            Ui::Text(dialog, Ui::Place::Top({700, 60}, 380), "Grand prize: 10000 gold",
                     Ui::TextStyle::Amount());

            // The current objective's bar: icon, fill with its count, reward.
            auto& bar = Ui::Node(dialog, "ProgressBar", Ui::Place::Top({860, 170}, 450));
            popup._progressBarObjectiveImage = engine::Handle<engine::Image>(
                &SpriteImage(bar, {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {150, 150}},
                             engine::Sprite::Icon("objective", engine::IconShape::Star)));
            // One placement serves the background, the fill and the count text, so the three stay
            // exactly on top of each other if it is moved or resized.
            const Ui::Place track{{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {160.0f, 0.0f}, {520, 80}};
            Ui::Panel(bar, track, Ui::PanelStyle::Inset());
            popup._progressBarFillImage =
                engine::Handle<engine::Image>(&FilledBar(bar, track, Ui::Hex(0x4ECB54)));
            popup._progressBarText = engine::Handle<engine::Label>(
                &Ui::Text(bar, track, "0/0", {Ui::FontSize::Body, Ui::Palette::Text, true}));
            popup._progressBarRewardSlot = engine::Handle<engine::GameObject>(&Ui::Node(
                bar, "RewardSlot", {{1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {-10.0f, 0.0f}, {150, 150}}));
            // Stays blank until the countdown routine writes to it.
            popup._timerText = engine::Handle<engine::Label>(
                &Ui::Text(dialog, Ui::Place::Top({700, 70}, 630), "", Ui::TextStyle::Muted()));

            // The ladder, the last objective at the top.
            auto& viewport =
                Ui::Node(dialog, "Ladder",
                         {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 50.0f}, {-80.0f, 880.0f}});
            // Clips the rows to the ladder's area; without it the tall content would be drawn over
            // the bar and the title.
            viewport.AddComponent<engine::RectMask2D>();
            auto& catcher = viewport.AddComponent<engine::Image>();
            // The image is fully transparent and exists to give the viewport a surface for pointer
            // input, so a drag that starts between two rows can still scroll.
            catcher.SetColor({0, 0, 0, 0});
            // Starts with no height; InitializeScrollView sets it from the number of objectives.
            auto& content = Ui::Node(viewport, "Content", Ui::Place::Band(0.0f, 0.0f));
            auto& scroll = viewport.AddComponent<engine::ScrollRect>();
            scroll.Horizontal = false;
            // Clamped movement stops the list at its ends, in keeping with the 0 to 1 range that
            // ScrollToItem sets.
            scroll.Movement = engine::ScrollRect::MovementType::Clamped;
            scroll.SetContent(content.GetComponent<engine::RectTransform>());
            popup._scrollRect = engine::Handle<engine::ScrollRect>(&scroll);
            popup._scrollContent = content.GetComponent<engine::RectTransform>();
        }};
}

} // namespace Assets::Scripts
