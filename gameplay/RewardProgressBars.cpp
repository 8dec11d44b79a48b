/*
 * Builds and drives the three reward bars shown during a game: score checkpoints, stages and the
 * daily challenge. Each bar keeps the score it currently shows and its target, and turns them into
 * a fraction that the shared base draws as the width of the fill. The Prepare methods set a bar at
 * once, the StartFill methods count the shown score up to a new one, capped at the target, and the
 * SwitchToNextTargetScore methods load another tier and fill again from zero. Scene objects are
 * held through handles that are looked up at each use, so a bar whose parts are gone skips the
 * drawing. BuildRewardProgressBars creates all three hidden.
 */
#include "gameplay/RewardProgressBars.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/IntendedOverlap.h"
#include "framework/ui/ViewLayout.h"

namespace Assets::VornGames::Game::Scripts {

namespace Ui = ::Assets::Scripts::Ui;

// ---- Shared ----------------------------------------------------------------------------------------

void BaseRewardProgressBarUI::SetSortingLayerToPopup() {
    if (engine::Canvas* canvas = _canvas.Get())
        canvas->SetSortingOrder(_canvasPopupSortingOrder);
}

void BaseRewardProgressBarUI::SetSortingLayerToWorldSpace() {
    if (engine::Canvas* canvas = _canvas.Get())
        canvas->SetSortingOrder(_canvasWorldSpaceSortingOrder);
}

// Compares the canvas's current order and keeps no flag, so it stays right if the order is changed
// elsewhere.
bool BaseRewardProgressBarUI::IsRaisedOverPopups() const {
    const engine::Canvas* canvas = _canvas.Get();
    return canvas != nullptr && canvas->SortingOrder() == _canvasPopupSortingOrder;
}

void BaseRewardProgressBarUI::PlayTargetReachedAnimations() {
    engine::GameObject* confetti = _confetti.Get();
    if (confetti == nullptr)
        return;
    confetti->SetActive(true);
    engine::Transform* t = &confetti->GetTransform();
    // Pops the confetti up from a fifth of its size to full size in 0.4 seconds, overshooting a
    // little at the end because of OutBack.
    GetRuntime()
        .Tweens()
        .FromTo<float>(
            [t](float s) {
                t->SetLocalScale({s, s, s});
            },
            0.2f, 1.0f, 0.4)
        .SetEase(engine::Ease::OutBack)
        .SetLink(confetti->LifeToken());
    // The second tween changes nothing and serves as a timer that hides the confetti after 1.5
    // seconds. Its callback holds a handle and not the raw pointer, and looks the object up again
    // when the time is over.
    engine::Handle<engine::GameObject> held(confetti);
    GetRuntime()
        .Tweens()
        .FromTo<float>([](float) {}, 0.0f, 1.0f, 1.5)
        .SetLink(confetti->LifeToken())
        .OnComplete([held] {
            if (engine::GameObject* c = held.Get())
                c->SetActive(false);
        });
}

void BaseRewardProgressBarUI::Show() {
    if (engine::GameObject* root = _root.Get())
        root->SetActive(true);
}

void BaseRewardProgressBarUI::Hide() {
    if (engine::GameObject* root = _root.Get())
        root->SetActive(false);
}

bool BaseRewardProgressBarUI::IsShown() const {
    const engine::GameObject* root = _root.Get();
    return root != nullptr && root->ActiveSelf();
}

// The fill is stretched by its right anchor: 0.25 puts that edge at a quarter of the track. The
// amount is stored even when there is no image, because FillTowards reads it to decide whether the
// bar is full.
void BaseRewardProgressBarUI::SetProgressFillAmount(float amount) {
    _fillAmount = amount;
    if (engine::Image* fill = _fillImage.Get())
        if (auto* rect = fill->GetComponent<engine::RectTransform>())
            rect->SetAnchorMax({amount, 1.0f});
}

// Tweens a float and hands out rounded whole numbers, so 11.4 arrives as 11. The same number can
// arrive several times in a row, so the setter has to tolerate repeats. The link ends the tween
// with the bar's object.
engine::Tween BaseRewardProgressBarUI::IntegerTween(int from, int to, std::function<void(int)> set) {
    return GetRuntime()
        .Tweens()
        .FromTo<float>([set = std::move(set)](float v) { set(static_cast<int>(std::lround(v))); },
                       static_cast<float>(from), static_cast<float>(to), _fillProgressBarTweenDuration)
        .SetEase(engine::Ease::OutQuad)
        .SetLink(GetGameObject().LifeToken());
}

// Counts the shown score up to the end value and raises the event if that leaves the bar full. The
// score and the event are taken by reference and used for as long as the tween runs, so they must
// be members of this bar, whose life the tween is linked to. The refresh must update the fill
// amount, since the check for a full bar reads it.
void BaseRewardProgressBarUI::FillTowards(engine::Tween& tween, int& shown, int end, float fullFill,
                                          std::function<void()> refresh, engine::Event<>& filled) {
    // Two tweens must not write the same score. The new one starts from the score as the old one
    // left it, so the bar carries on from where it stands.
    if (tween.IsAlive())
        tween.Kill(false);
    // A tween also ends when the score stops short of the target; the event is raised only if the
    // fill has reached its full value.
    auto done = [this, fullFill, &filled] {
        if (_fillAmount >= fullFill)
            filled.Invoke();
    };
    // A gap of 0 or 1 has no steps worth animating. Going from 99 to 100 is set at once, and if
    // that fills the bar the event is raised inside this call, before it returns. Calling this
    // again on a full bar raises it again.
    if (std::abs(end - shown) < 2) {
        shown = end;
        refresh();
        done();
        return;
    }
    tween = IntegerTween(shown, end, [&shown, refresh](int v) {
                shown = v;
                refresh();
            }).OnComplete(done);
}

// ---- Checkpoint bar --------------------------------------------------------------------------------

const ScoreRewardProgressConfig& GameplayScoreRewardProgressBarUI::Empty() {
    // Being static, it can be handed out by reference at no risk of dangling.
    static const ScoreRewardProgressConfig empty{};
    return empty;
}

int GameplayScoreRewardProgressBarUI::GetCurrentTargetScoreFromTier(int tier) const {
    // The qualifier picks the free function. Inside the class the bare name would find this
    // member, which does not take a configuration.
    return Scripts::GetCurrentTargetScoreFromTier(Config(), tier);
}

int GameplayScoreRewardProgressBarUI::GetPreviousTargetScoreFromTier(int tier) const {
    return Scripts::GetPreviousTargetScoreFromTier(Config(), tier);
}

int GameplayScoreRewardProgressBarUI::GetTierFromScore(int score) const {
    return Scripts::GetTierFromScore(Config(), score);
}

void GameplayScoreRewardProgressBarUI::PrepareScoreRewardProgressBarUI(int scoreRewardProgressTier,
                                                                       int score) {
    // The score and the tier's values must both be in place before the bar is drawn from them.
    _progressScore = score;
    UpdateProgressConfigVariables(scoreRewardProgressTier);
    UpdateProgressBar();
}

void GameplayScoreRewardProgressBarUI::UpdateProgressConfigVariables(int scoreRewardProgressTier) {
    const auto current = GetScoreRewardProgressDataFromTier(Config(), scoreRewardProgressTier);
    // The target of the tier before is where this tier's bar begins. If there is no such tier, the
    // bar begins at 0.
    const auto previous = GetScoreRewardProgressDataFromTier(Config(), scoreRewardProgressTier - 1);
    const auto& colours = Config().ScoreRewardProgressColorList;
    if (current && !colours.empty()) {
        // Index counts from 1 and the colours repeat when the tiers outnumber them. With 4
        // colours, Index 5 gives (4 % 4 + 4) % 4 = 0, the first colour again. Adding n keeps the
        // result in range for an Index of 0 as well, where -1 becomes 3. Without a tier or colours
        // the previous colour stays.
        const int n = static_cast<int>(colours.size());
        _currentScoreRewardProgressColor = colours[((current->Index - 1) % n + n) % n];
    }
    // A missing tier leaves both targets at 0 or the width at or below zero;
    // UpdateProgressFillAmount handles a width of exactly zero.
    _currentTargetScore = current ? current->TargetScore : 0;
    _previousTargetScore = previous ? previous->TargetScore : 0;
}

void GameplayScoreRewardProgressBarUI::UpdateProgressFillAmount() {
    // The bar covers only the stretch between two targets. With 1000 before, 3000 ahead and a
    // score of 1500, it is 500 / 2000 = 0.25 full. A width of zero would divide by zero, so it
    // counts as empty.
    const int width = _currentTargetScore - _previousTargetScore;
    const float p = width == 0 ? 0.0f
                               : std::clamp(static_cast<float>(_progressScore - _previousTargetScore) /
                                                static_cast<float>(width),
                                            0.0f, 1.0f);
    // Scaled so that a finished stretch lands exactly on kFullFill, the value FillTowards compares
    // with.
    SetProgressFillAmount(p * kFullFill);
}

void GameplayScoreRewardProgressBarUI::UpdateProgressBar() {
    if (engine::Label* text = _targetScoreText.Get())
        text->SetText(std::to_string(_currentTargetScore));
    UpdateProgressFillAmount();
    // The configured colour may carry any alpha; the fill and the flag are drawn solid regardless.
    engine::Color opaque = _currentScoreRewardProgressColor;
    opaque.a = 1.0f;
    if (engine::Image* fill = _fillImage.Get())
        fill->SetColor(opaque);
    if (engine::Image* flag = _flagImage.Get())
        flag->SetColor(opaque);
}

void GameplayScoreRewardProgressBarUI::StopFillProgressBarTween() {
    if (_fillProgressBarTween.IsAlive())
        _fillProgressBarTween.Kill(false);
}

void GameplayScoreRewardProgressBarUI::StartFillProgressBarTween(int score) {
    // The score is capped at this tier's target, so with a target of 3000 a score of 3500 stops at
    // 3000. The rest shows after SwitchToNextTargetScore is called with the next tier.
    FillTowards(
        _fillProgressBarTween, _progressScore, std::min(score, _currentTargetScore), kFullFill,
        [this] { UpdateProgressFillAmount(); }, OnProgressBarFilled);
}

void GameplayScoreRewardProgressBarUI::SwitchToNextTargetScore(int scoreRewardProgressTier, int score) {
    if (_updateProgressBarColorsSequence.IsAlive())
        _updateProgressBarColorsSequence.Kill(false);
    // Taken from the image itself, so a fade that was cut short continues from the colour on
    // screen.
    const engine::Color from = _fillImage.Get() != nullptr ? _fillImage->GetColor() : engine::Color::White();
    UpdateProgressConfigVariables(scoreRewardProgressTier);
    // Counting restarts at 0 and not at the previous target. With 1000 before, 3000 ahead and a
    // score of 1500, the clamp keeps the bar empty until the count passes 1000, and it then rises
    // to a quarter.
    _progressScore = 0;
    UpdateProgressFillAmount();
    if (engine::Label* text = _targetScoreText.Get())
        text->SetText(std::to_string(_currentTargetScore));
    // Needs the new target from above, both for the cap and for the fill.
    StartFillProgressBarTween(score);
    engine::Color to = _currentScoreRewardProgressColor;
    to.a = 1.0f;
    // The fill and the flag fade together over half a second while the bar is filling.
    _updateProgressBarColorsSequence = GetRuntime()
                                           .Tweens()
                                           .FromTo<engine::Color>(
                                               [this](engine::Color c) {
                                                   if (engine::Image* fill = _fillImage.Get())
                                                       fill->SetColor(c);
                                                   if (engine::Image* flag = _flagImage.Get())
                                                       flag->SetColor(c);
                                               },
                                               from, to, 0.5)
                                           .SetEase(engine::Ease::OutQuad)
                                           .SetLink(GetGameObject().LifeToken());
}

// ---- Stage bar -------------------------------------------------------------------------------------

void GameplayStageRewardProgressBarUI::PrepareStageRewardProgressBarUI(int stageRewardProgressTier,
                                                                       int score) {
    _currentCollectScore = score;
    UpdateProgressConfigVariables(stageRewardProgressTier);
    UpdateProgressBar();
}

void GameplayStageRewardProgressBarUI::UpdateProgressConfigVariables(int stageRewardProgressTier) {
    _currentStageRewardProgressTier = stageRewardProgressTier;
    // Unlike the score bar, this one measures from zero to the tier's target, so no previous
    // target is kept.
    _targetCollectScore =
        GetStageRewardProgressTargetCollectScoreFromTier(_stageRewardProgressConfig, stageRewardProgressTier);
}

void GameplayStageRewardProgressBarUI::UpdateProgressBar() {
    // The tier doubles as the stage number on display. For tier 3 the next stage is 4 and the
    // checkpoint 5 * (4 / 5 + 1) = 5. For tier 4 the next stage is 5, a checkpoint itself, so the
    // one ahead becomes 5 * (5 / 5 + 1) = 10. The divisions are whole-number ones.
    const int tier = _currentStageRewardProgressTier;
    auto set = [](const engine::Handle<engine::Label>& label, int value) {
        if (engine::Label* l = label.Get())
            l->SetText(std::to_string(value));
    };
    set(_progressBarCurrentCollectedScoreText, _currentCollectScore);
    set(_progressBarTargetCollectedScoreText, _targetCollectScore);
    set(_currentStageIndicatorStageIdText, tier);
    set(_nextStageIndicatorStageIdText, tier + 1);
    // The smallest multiple of five above the next stage.
    set(_checkpointStageIndicatorStageIdText, 5 * ((tier + 1) / 5 + 1));
    // Stages divisible by five are checkpoints, and the same rule decides the flag of the next
    // stage.
    if (engine::GameObject* flag = _currentStageIndicatorCheckpointFlag.Get())
        flag->SetActive(tier % 5 == 0);
    if (engine::GameObject* flag = _nextStageIndicatorCheckpointFlag.Get())
        flag->SetActive((tier + 1) % 5 == 0);
    // The checkpoint ahead always carries its flag.
    if (engine::GameObject* flag = _checkpointStageIndicatorCheckpointFlag.Get())
        flag->SetActive(true);
    // A target of zero or less counts as no progress, which also avoids the division.
    const float p =
        _targetCollectScore <= 0
            ? 0.0f
            : std::clamp(static_cast<float>(_currentCollectScore) / static_cast<float>(_targetCollectScore),
                         0.0f, 1.0f);
    // Maps progress onto the range from kEmptyFill to kFullFill, so a score of 0 draws kEmptyFill.
    SetProgressFillAmount(p * (kFullFill - kEmptyFill) + kEmptyFill);
}

void GameplayStageRewardProgressBarUI::StopFillProgressBarSequence() {
    if (_fillProgressBarSequence.IsAlive())
        _fillProgressBarSequence.Kill(false);
}

void GameplayStageRewardProgressBarUI::StartFillProgressBarSequence(int score) {
    StopFillProgressBarSequence();
    const int end = std::min(score, _targetCollectScore);
    // Uses the plain integer tween and not FillTowards, so reaching the target raises no event
    // from here. Each step redraws the whole bar, which keeps the collected number in step with
    // the fill.
    _fillProgressBarSequence = IntegerTween(_currentCollectScore, end, [this](int v) {
        _currentCollectScore = v;
        UpdateProgressBar();
    });
}

void GameplayStageRewardProgressBarUI::SwitchToNextTargetScore(int stageRewardProgressTier, int score) {
    // The new target has to be loaded first, because the fill started below is capped by it. The
    // redraw in between shows the new stage numbers and an empty bar before counting begins.
    UpdateProgressConfigVariables(stageRewardProgressTier);
    _currentCollectScore = 0;
    UpdateProgressBar();
    StartFillProgressBarSequence(score);
}

// ---- Daily bar -------------------------------------------------------------------------------------

void GameplayDailyChallengeProgressBarUI::PrepareDailyChallengeProgressBarUI(int progressScore,
                                                                             int targetScore) {
    // This bar has no tiers: the caller supplies the target, which holds until the next call.
    _progressScore = progressScore;
    _currentTargetScore = targetScore;
    UpdateProgressBar();
}

void GameplayDailyChallengeProgressBarUI::UpdateProgressBar() {
    if (engine::Label* text = _targetScoreText.Get())
        text->SetText(std::to_string(_currentTargetScore));
    const float p =
        _currentTargetScore <= 0
            ? 0.0f
            : std::clamp(static_cast<float>(_progressScore) / static_cast<float>(_currentTargetScore), 0.0f,
                         1.0f);
    SetProgressFillAmount(p * kFullFill);
}

void GameplayDailyChallengeProgressBarUI::StartFillProgressBarTween(int score) {
    // Refreshes through the full update, since the fill amount is worked out there. The cap keeps
    // the shown score from passing the target.
    FillTowards(
        _fillProgressBarTween, _progressScore, std::min(score, _currentTargetScore), kFullFill,
        [this] { UpdateProgressBar(); }, OnProgressBarFilled);
}

// ---- Views -----------------------------------------------------------------------------------------

namespace {
// The bars hang just under the score panel and clear of the pause button, above the board's top row.
constexpr float kBarFromTop = 322.0f;
constexpr float kBarHeight = 80.0f;

// A bar's canvas, its track and fill, and its confetti; the bar component on the canvas.
template <class TBar> TBar& BuildBar(const char* name, engine::GameObject*& track) {
    Ui::ScreenCanvas screen = Ui::MakeScreenCanvas(name, 11);
    engine::GameObject& canvasObject = screen.canvas->GetGameObject();
    auto& bar = canvasObject.AddComponent<TBar>();
    bar._canvas = screen.canvas;
    auto& root =
        Ui::Node(screen.safeArea->GetGameObject(), "Bar", Ui::Place::Top({860, kBarHeight}, kBarFromTop));
    bar._root = &root;
    // Handed back to the caller as well, so that the stage bar can put its score labels on the
    // track.
    track = &Ui::Node(root, "Track", Ui::Place::Center({620, 44}, {-80, 0}));
    Ui::Panel(*track, Ui::Place::Fill(), Ui::PanelStyle::Inset());
    auto& fill = Ui::Node(*track, "Fill", Ui::Place::Fill(6));
    // The left edge stays at the track's start and only the right anchor moves, so the bar grows
    // to the right.
    fill.GetComponent<engine::RectTransform>()->SetAnchorMin({0, 0});
    bar._fillImage = &fill.AddComponent<engine::Image>();
    auto& confetti = Ui::Node(root, "Confetti", Ui::Place::Center({860, 200}, {0, 20}));
    const engine::Color colours[] = {Ui::Palette::Gold, Ui::Palette::Star, Ui::Hex(0xB641FF),
                                     Ui::Hex(0x22CFFF)};
    // Spreads ten icons from -380 to 376 across, in three repeating heights of -40, 10 and 60,
    // with stars and diamonds alternating.
    for (int i = 0; i < 10; ++i)
        Ui::Icon(confetti, Ui::Place::Center({36, 36}, {-380.0f + 84.0f * i, (i % 3) * 50.0f - 40.0f}),
                 i % 2 == 0 ? engine::IconShape::Star : engine::IconShape::Diamond, colours[i % 4]);
    Ui::AllowOverlap(confetti, "the confetti bursts over the HUD for a moment when a target is reached");
    confetti.SetActive(false);
    bar._confetti = &confetti;
    // Only the root is switched off. The bar component sits on the canvas object above it, which
    // this leaves active.
    root.SetActive(false);
    return bar;
}

// A bar's target score on a dark badge at the track's height, right of its flag: the strip between the
// score panel and the board's top row is lower than a line of text, so the badge covers the panel's rim
// as the track does.
engine::Label& TargetBadge(engine::GameObject& root, float x, engine::Color ink) {
    auto& badge = Ui::Panel(root, Ui::Place::Center({140, 48}, {x, 0}), Ui::PanelStyle::Inset());
    badge.RaycastTarget = false;
    engine::Label& text =
        Ui::Text(badge.GetGameObject(), Ui::Place::Fill(6), "0", {Ui::FontSize::Caption, ink, true});
    // Large targets shrink to fit the badge, but not below 24.
    text.SetAutoSize(true);
    text.SetAutoSizeMin(24.0f);
    return text;
}
} // namespace

RewardProgressBars BuildRewardProgressBars() {
    RewardProgressBars bars;
    // Overwritten by each BuildBar call, so a bar's labels must go onto its track before the next
    // bar is built.
    engine::GameObject* track = nullptr;

    auto& score = BuildBar<GameplayScoreRewardProgressBarUI>("ScoreRewardProgressBarCanvas", track);
    engine::GameObject& scoreRoot = *score._root;
    // The flag at the track's end, its target beside it.
    score._flagImage = &Ui::Icon(scoreRoot, Ui::Place::Center({64, 64}, {270, 0}), engine::IconShape::Star);
    score._targetScoreText = &TargetBadge(scoreRoot, 374, Ui::Palette::Text);
    bars.score = &score;

    auto& stage = BuildBar<GameplayStageRewardProgressBarUI>("StageRewardProgressBarCanvas", track);
    engine::GameObject& stageRoot = *stage._root;
    stage._progressBarCurrentCollectedScoreText =
        &Ui::Text(*track, Ui::Place::Center({200, 50}, {-60, 0}), "0", Ui::TextStyle::Caption());
    stage._progressBarTargetCollectedScoreText =
        &Ui::Text(*track, Ui::Place::Center({200, 50}, {120, 0}), "0", Ui::TextStyle::Caption());
    // The numbers given here only fill the labels until the first UpdateProgressBar writes the
    // real stages.
    stage._currentStageIndicatorStageIdText =
        &Ui::Text(stageRoot, Ui::Place::Center({90, 60}, {-420, 0}), "1", Ui::TextStyle::Heading());
    stage._currentStageIndicatorCheckpointFlag =
        &Ui::Icon(stageRoot, Ui::Place::Center({40, 40}, {-420, -36}), engine::IconShape::Star)
             .GetGameObject();
    stage._nextStageIndicatorStageIdText =
        &Ui::Text(stageRoot, Ui::Place::Center({90, 60}, {330, 0}), "2", Ui::TextStyle::Heading());
    stage._nextStageIndicatorCheckpointFlag =
        &Ui::Icon(stageRoot, Ui::Place::Center({40, 40}, {330, -36}), engine::IconShape::Star)
             .GetGameObject();
    stage._checkpointStageIndicatorStageIdText =
        &Ui::Text(stageRoot, Ui::Place::Center({90, 60}, {410, 0}), "5", Ui::TextStyle::Amount());
    stage._checkpointStageIndicatorCheckpointFlag =
        &Ui::Icon(stageRoot, Ui::Place::Center({36, 36}, {455, 0}), engine::IconShape::Star).GetGameObject();
    bars.stage = &stage;

    auto& daily = BuildBar<GameplayDailyChallengeProgressBarUI>("DailyChallengeProgressBarCanvas", track);
    daily._targetScoreText = &TargetBadge(*daily._root, 320, Ui::Palette::Gold);
    // Coloured once here, because the daily bar's updates never touch the colour.
    if (daily._fillImage.Get() != nullptr)
        daily._fillImage->SetColor(Ui::Palette::Primary);
    bars.daily = &daily;
    return bars;
}

float RewardProgressBarsFootFromTop() {
    // With the values above this gives 322 + 80 = 402, the line below which other elements are
    // clear of the bars.
    return kBarFromTop + kBarHeight;
}

} // namespace Assets::VornGames::Game::Scripts
