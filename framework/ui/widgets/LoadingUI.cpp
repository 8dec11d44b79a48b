/*
 * Runs a loading screen whose bar creeps forward in slowing stages and then runs quickly to full
 * once a scene change is announced. The slow sequence and the fast tween write the same fill
 * amount, so SceneChanging stops both before it starts the fast one. The percentage is read back
 * from the bar on each update, while the caption loops on a sequence of its own. Start launches
 * the slow run and then catches up with a transition that is already under way.
 */
#include "framework/ui/widgets/LoadingUI.h"

#include <cmath>

#include "engine/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "framework/registry/ControllerManager.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/ui/ViewLayout.h"

namespace Assets::Scripts {

namespace {
// Each stage covers half of what is left in twice the time; the last stops short at 0.95.
struct FillStage {
    // Fill to reach at the end of the stage, from 0 to 1, not the amount added.
    float fill;
    double seconds;
};
// The stages take 1 + 2 + 4 + 8 + 16 = 31 s together; after that the bar rests at 0.95 until a
// scene change is announced.
constexpr FillStage kFillStages[] = {{0.5f, 1}, {0.75f, 2}, {0.875f, 4}, {0.9375f, 8}, {0.95f, 16}};
constexpr const char* kCaptions[] = {"LOADING.", "LOADING..", "LOADING..."};
} // namespace

// Going through long drops the decimals that std::to_string would print for a floating value:
// 0.9375 gives 93.75, rounded to 94 and shown as "94%".
std::string LoadingUI::PercentageText(float fillAmount) {
    // The default rounding mode sends halves to the even integer (87.5 % reads 88 %).
    return std::to_string(static_cast<long>(std::nearbyint(fillAmount * 100.0f))) + "%";
}

void LoadingUI::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _sceneLoadingController = registry->SceneLoadingController;
    }
}

void LoadingUI::Start() {
    SceneLoadingController* scenes = _sceneLoadingController.Get();
    if (scenes != nullptr) {
        _sceneChanging = scenes->SceneChanging.Subscribe(
            [this](const std::string& from, const std::string& to) { SceneChanging(from, to); });
    }
    // Both sequences start before the running transition is taken up below.
    // StartLoadingBarSequence resets the fill and does not stop the fast tween, so in the other
    // order the two would fight over the bar.
    StartLoadingTextSequence();
    StartLoadingBarSequence();
    // The transition that shows this screen announced itself before the screen's first frame: take
    // that announcement now, or the bar would never run to the end.
    if (scenes != nullptr && scenes->IsTransitionRunning()) {
        SceneChanging(scenes->GetPreviousOpenSceneName(), scenes->TargetSceneName());
    }
}

void LoadingUI::OnDestroy() {
    // Dropped first, so that no announcement can start a new fast fill after the tweens have been
    // stopped.
    _sceneChanging.Reset();
    StopLoadingTextSequence();
    StopLoadingBarSequence();
    StopFastFillLoadingBarTween();
}

// The scene names play no part. A second announcement restarts the fast fill from wherever the bar
// stands, again with the full duration.
void LoadingUI::SceneChanging(const std::string&, const std::string&) {
    StopLoadingBarSequence();
    StopFastFillLoadingBarTween();
    StartFastFillLoadingBarTween();
}

void LoadingUI::StartLoadingTextSequence() {
    StopLoadingTextSequence();
    SetLoadingText(kCaptions[0]);
    const double interval = _loadingTextSequenceDotInterval;
    _loadingTextSequence = GetRuntime().Tweens().CreateSequence();
    // Steps 1, 2 and 3 show captions 1, 2 and 0. The last one brings back the starting caption, so
    // each loop begins as the first did and one round lasts three intervals.
    for (int step = 1; step <= 3; ++step) {
        _loadingTextSequence.AppendInterval(interval).AppendCallback(
            [this, step] { SetLoadingText(kCaptions[step % 3]); });
    }
    // Loops without end, so it stops only through StopLoadingTextSequence or with this component's
    // life.
    _loadingTextSequence.SetLoops(-1).SetLink(LifeToken());
}

void LoadingUI::StopLoadingTextSequence() {
    _loadingTextSequence.Kill();
    _loadingTextSequence = {};
}

// The start value is read from the bar itself, so the fast fill goes on from where the slow run
// was stopped, for example from 0.6 to 1, without a jump back. The caller adds the callbacks and
// the link. The ease applies to each stage separately, not to the whole run.
engine::Tween LoadingUI::FillTo(float end, double duration) {
    return GetRuntime()
        .Tweens()
        .To<float>([this] { return GetLoadingBarFillAmount(); },
                   [this](float f) { SetLoadingBarFillAmount(f); }, end, duration)
        .SetEase(_fillEase);
}

void LoadingUI::StartLoadingBarSequence() {
    StopLoadingBarSequence();
    SetLoadingBarFillAmount(0.0f);
    _loadingBarSequence = GetRuntime().Tweens().CreateSequence();
    for (const FillStage& stage : kFillStages) {
        _loadingBarSequence.Append(FillTo(stage.fill, stage.seconds));
    }
    // The callbacks sit on the sequence rather than on its stages, so one hook keeps the
    // percentage current through all of them. Completion empties the member, as the finished run
    // has nothing left to stop.
    _loadingBarSequence.OnUpdate([this] { WritePercentage(); })
        .OnComplete([this] { _loadingBarSequence = {}; })
        .SetLink(LifeToken());
}

void LoadingUI::StopLoadingBarSequence() {
    _loadingBarSequence.Kill();
    _loadingBarSequence = {};
}

// Expects the slow sequence to be stopped already, as SceneChanging does; this method itself
// clears only an earlier fast fill.
void LoadingUI::StartFastFillLoadingBarTween() {
    StopFastFillLoadingBarTween();
    _fastFillLoadingBarTween = FillTo(1.0f, _fastFillLoadingBarTweenDuration)
                                   .OnUpdate([this] { WritePercentage(); })
                                   .OnComplete([this] { _fastFillLoadingBarTween = {}; })
                                   .SetLink(LifeToken());
}

void LoadingUI::StopFastFillLoadingBarTween() {
    _fastFillLoadingBarTween.Kill();
    _fastFillLoadingBarTween = {};
}

void LoadingUI::SetLoadingText(const std::string& text) {
    for (auto& label : _loadingTexts) {
        if (engine::Label* shown = label.Get())
            shown->SetText(text);
    }
}

void LoadingUI::SetLoadingBarPercentageText(const std::string& text) {
    for (auto& label : _loadingBarPercentageTexts) {
        if (engine::Label* shown = label.Get())
            shown->SetText(text);
    }
}

void LoadingUI::SetLoadingBarFillAmount(float amount) {
    if (engine::Image* bar = _loadingBarFillImage.Get())
        bar->SetFillAmount(amount);
}

// A missing bar reads as 0, so the tweens keep running harmlessly and the text shows 0%.
float LoadingUI::GetLoadingBarFillAmount() const {
    const engine::Image* bar = _loadingBarFillImage.Get();
    return bar != nullptr ? bar->FillAmount() : 0.0f;
}

void LoadingUI::WritePercentage() {
    SetLoadingBarPercentageText(PercentageText(GetLoadingBarFillAmount()));
}

// The function given to the template adds the component and wires its labels and bar image, so the
// texts and the fill are in place for the sequences begun in Start.
engine::Template LoadingUITemplate() {
    return engine::Template("LoadingUI", [](engine::GameObject& root) {
        // Reuses a RectTransform the root already has and adds one only if there is none; either
        // way it is stretched over the parent.
        engine::RectTransform* rect = root.GetComponent<engine::RectTransform>();
        (rect != nullptr ? *rect : root.AddComponent<engine::RectTransform>()).Stretch();
        auto& ui = root.AddComponent<LoadingUI>();
        // Caption over a rounded trough with the bar in it, the percentage under it, low on the screen.
        engine::GameObject& group = Ui::Node(root, "Loading", Ui::Place::Bottom({760, 300}, 260));
        ui._loadingTexts.emplace_back(
            &Ui::Text(group, Ui::Place::Top({760, 80}, 0), kCaptions[0], Ui::TextStyle::Heading()));
        engine::GameObject& trough = Ui::Node(group, "LoadingBar", Ui::Place::Center({760, 64}, {0, 10}));
        Ui::Panel(trough, Ui::Place::Fill(), Ui::PanelStyle::Inset());
        engine::GameObject& fillObject = Ui::Node(trough, "Fill", Ui::Place::Fill(10.0f));
        auto& fill = fillObject.AddComponent<engine::Image>();
        fill.SetColor(Ui::Palette::Gold);
        // The bar's length is driven through the fill amount, so the image has to be of the filled
        // kind and grow horizontally; its rectangle keeps its size.
        fill.SetImageType(engine::Image::Type::Filled);
        fill.SetMethod(engine::Image::FillMethod::Horizontal);
        fill.SetFillAmount(0.0f);
        fill.RaycastTarget = false;
        ui._loadingBarFillImage = &fill;
        // Starts at "0%" to match the empty bar, since the percentage is first written when a fill
        // tween updates.
        ui._loadingBarPercentageTexts.emplace_back(
            &Ui::Text(group, Ui::Place::Bottom({760, 70}, 0), "0%", Ui::TextStyle::Caption()));
    });
}

} // namespace Assets::Scripts
