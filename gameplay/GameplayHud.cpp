/*
 * Builds the score bar, pause button, dark overlay and star layer in code, then animates them with
 * tweens and one routine. Build has to run before the widgets exist; most methods check for null
 * and do little or nothing until then. The score counts and the dark fade are each guarded by a
 * tween handle, so a second start does not stack a second animation. A star collection runs from
 * CollectStar through CollectStarRoutine and LaunchStar to LandStar, with its progress in
 * _starFlight and the airborne stars in _collectingStars, and ends in FinishStarFlight, which runs
 * the caller's callback.
 */
#include "gameplay/GameplayHud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/CalvixGameplayTutorialController.h"
#include "board/InputGameplayController.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "framework/config/ConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/IntendedOverlap.h"
#include "framework/ui/ViewLayout.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::VornGames::Game::Scripts {

namespace Ui = ::Assets::Scripts::Ui;
using Plugins::Vorn::VornExtensions::VornActionExtension;

// If the registry, the config or the key is missing, the duration keeps its initial value. A
// configured 35 gives 0.35 seconds, and -10 is raised to 0.
void GameplayHud::Awake() {
    // The fade-in time is a remote value in hundredths of a second; a negative one fades at once.
    if (::Assets::Scripts::ControllerManager* registry = ::Assets::Scripts::ControllerManager::Instance())
        if (const ::Assets::Scripts::ConfigController* config = registry->ConfigController.Get())
            if (config->HasIntConfig(ShowDarkDurationKey))
                _showDarkTweenDuration =
                    std::max(0.0f, static_cast<float>(config->GetIntConfig(ShowDarkDurationKey)) / 100.0f);
}

void GameplayHud::OnDestroy() {
    // The stars go with the display's tree: the flight's callback still runs, nothing is pooled.
    _tearingDown = true;
    // The flag must be set before this call: it makes the stars land directly instead of through
    // their tweens, and makes LandStar skip the pool and the icon shake.
    CompleteCollectStarAnimationsImmediately();
}

void GameplayHud::Build(engine::GameObject& safeArea) {
    engine::GameObject& root = Ui::Node(safeArea, "GameplayUI", Ui::Place::Fill());
    engine::GameObject& bar = Ui::Panel(root, Ui::Place::Top({1000, 200}, 150)).GetGameObject();
    Ui::Text(bar, Ui::Place::Center({300, 60}, {-280, 45}), "SCORE", Ui::TextStyle::Caption());
    _scorePlace = &Ui::Node(bar, "ScorePlace", Ui::Place::Center({360, 110}, {-280, -30}));
    _score = &Ui::Text(*_scorePlace, Ui::Place::Fill(), "0", Ui::TextStyle::Title());
    _highScoreCaption =
        &Ui::Text(bar, Ui::Place::Center({300, 60}, {80, 45}), "BEST", Ui::TextStyle::Caption());
    _highScore = &Ui::Text(bar, Ui::Place::Center({360, 110}, {80, -30}), "0", Ui::TextStyle::Heading());
    _pause = &Ui::IconButton(bar, Ui::Place::Center({150, 150}, {390, 0}), engine::IconShape::Pause,
                             Ui::ButtonStyle::Secondary, [this] { OnPauseButtonClicked(); });
    // The icon is both the target of the stars and the thing that shakes when they land. Its
    // resting scale is recorded now, before a shake can change it. If the button has no icon,
    // CollectStar finishes at once without a flight.
    if (engine::Image* icon = _pause->GetGameObject().GetComponentInChildren<engine::Image>(true)) {
        _pauseButtonImage = &icon->GetGameObject();
        _initialPauseButtonImageScale = _pauseButtonImage->GetTransform().LocalScale();
    }
    // The overlay starts clear and inactive, the same state that ResetDark restores.
    _dark = &Ui::Overlay(root);
    _dark->SetColor(engine::Color{0, 0, 0, 0});
    _dark->GetGameObject().SetActive(false);

    // The stars start in a layer over the whole display; the "+N" label rises there.
    _starCollectItemContainer = &Ui::Node(root, "StarCollectItemContainer", Ui::Place::Fill());
    _starCollectAmountText =
        &Ui::Text(*_starCollectItemContainer, Ui::Place::Center({320, 90}), "", Ui::TextStyle::Amount());
    _starCollectAmountText->GetGameObject().SetActive(false);
    Ui::AllowOverlap(_starCollectAmountText->GetGameObject(),
                     "the collected amount rises among the stars flying in");
    // The pool builds stars from this template, each 72 by 72 with a gold icon filling it, and
    // parents them to the star layer.
    _starPool = engine::ObjectPool(
        engine::Template("StarCollectItem",
                         [](engine::GameObject& star) {
                             star.AddComponent<engine::RectTransform>().SetSizeDelta({72, 72});
                             Ui::Icon(star, Ui::Place::Fill(), engine::IconShape::Star, Ui::Palette::Gold);
                         }),
        _starCollectItemContainer);
}

void GameplayHud::OnPauseButtonClicked() {
    // A missing input controller blocks the click, while a missing tutorial does not. Either kind
    // of running tutorial keeps the pause event from being raised.
    if (_input == nullptr || !_input->IsInputDetectionActive())
        return;
    if (_tutorial != nullptr && (_tutorial->IsTutorialActive() || _tutorial->PowerUpTutorialIsRunning()))
        return;
    OnPauseButtonClick.Invoke();
}

// This and HideGameplayUI change only whether the pause button can be pressed;
// SetPauseButtonStatus controls whether it is visible.
void GameplayHud::ShowGameplayUI() {
    if (_pause != nullptr)
        _pause->SetInteractable(true);
}

void GameplayHud::HideGameplayUI() {
    if (_pause != nullptr)
        _pause->SetInteractable(false);
}

void GameplayHud::SetPauseButtonStatus(bool status) {
    if (_pause != nullptr)
        _pause->GetGameObject().SetActive(status);
}

bool GameplayHud::IsPauseButtonShown() const {
    return _pause != nullptr && _pause->GetGameObject().ActiveSelf();
}

bool GameplayHud::IsPauseButtonInteractable() const {
    return _pause != nullptr && _pause->IsInteractable();
}

void GameplayHud::SetHighScoreStatus(bool status) {
    if (_highScore != nullptr)
        _highScore->GetGameObject().SetActive(status);
    if (_highScoreCaption != nullptr)
        _highScoreCaption->GetGameObject().SetActive(status);
}

void GameplayHud::SetScoreStatus(bool status) {
    // The state is compared first, so repeated calls with the same status do not touch the object.
    if (_score != nullptr && _score->GetGameObject().ActiveSelf() != status)
        _score->GetGameObject().SetActive(status);
}

bool GameplayHud::IsScoreShown() const {
    return _score != nullptr && _score->GetGameObject().ActiveSelf();
}

// Both counts are stopped before the texts are written; a running one would overwrite the new
// numbers on its next step.
void GameplayHud::SetScore(int score, int highScore) {
    StopChangeScoreTween();
    StopChangeHighscoreTween();
    UpdateScoreText(score);
    UpdateHighScoreText(highScore);
}

// The shown number is stored even without a label, so it stays in step with what was last
// requested.
void GameplayHud::UpdateScoreText(int score) {
    _shownScore = score;
    if (_score != nullptr)
        _score->SetText(std::to_string(score));
}

void GameplayHud::UpdateHighScoreText(int highScore) {
    _shownHighScore = highScore;
    if (_highScore != nullptr)
        _highScore->SetText(std::to_string(highScore));
}

// Shows the start value at once, then writes each rounded step to both the label and the shown
// number. Counting from 100 to 105, the halfway value 102.5 is shown as 103. The tween holds a
// pointer to one of this object's fields, which is why it is linked to this object's life.
engine::Tween GameplayHud::CountUp(engine::Label* label, int& shown, int start, int end) {
    shown = start;
    if (label != nullptr)
        label->SetText(std::to_string(start));
    int* number = &shown;
    return GetRuntime()
        .Tweens()
        .FromTo<float>(
            [label, number](float value) {
                *number = static_cast<int>(std::lround(value));
                if (label != nullptr)
                    label->SetText(std::to_string(*number));
            },
            static_cast<float>(start), static_cast<float>(end), ChangeScoreTweenDuration)
        .SetEase(engine::Ease::Linear)
        .SetLink(LifeToken());
}

void GameplayHud::StartChangeScoreTween(int startScore, int endScore) {
    // A request made during a running count is dropped, and the running count keeps its own end
    // value. Call StopChangeScoreTween first to count to a new one; the high score works the same
    // way.
    if (_changeScoreTween.IsAlive())
        return;
    _changeScoreTween = CountUp(_score, _shownScore, startScore, endScore);
}

void GameplayHud::StopChangeScoreTween() {
    _changeScoreTween.Kill();
}

void GameplayHud::StartChangeHighscoreTween(int startHighScore, int endHighScore) {
    if (_changeHighscoreTween.IsAlive())
        return;
    _changeHighscoreTween = CountUp(_highScore, _shownHighScore, startHighScore, endHighScore);
}

void GameplayHud::StopChangeHighscoreTween() {
    _changeHighscoreTween.Kill();
}

// ---- Dark overlay ----------------------------------------------------------------------------------

void GameplayHud::StartShowDark(Action onComplete) {
    // The callback is queued before anything else, so a request made during a fade joins that fade
    // and is called back when it ends. Without an overlay the queue is run at once.
    _showDarkCallbacks.push_back(std::move(onComplete));
    if (_showDarkTween.IsAlive() || _dark == nullptr) {
        if (_dark == nullptr)
            FinishShowDark();
        return;
    }
    _dark->GetGameObject().SetActive(true);
    engine::Image* dark = _dark;
    // The fade starts from the overlay's current alpha, not from zero, so ResetDark is needed
    // beforehand to get a full fade from clear.
    _showDarkTween =
        GetRuntime()
            .Tweens()
            .To<float>([dark] { return dark->GetAlpha(); }, [dark](float alpha) { dark->SetAlpha(alpha); },
                       ShowDarkTweenAlpha, _showDarkTweenDuration)
            .SetEase(engine::Ease::InSine)
            .SetLink(LifeToken())
            .OnComplete([this] { FinishShowDark(); });
}

void GameplayHud::FinishShowDark() {
    // The queue is moved out before it is run, so a callback that calls StartShowDark adds to the
    // emptied member and does not disturb the list being looped over.
    std::vector<Action> callbacks = std::move(_showDarkCallbacks);
    _showDarkCallbacks.clear();
    for (Action& callback : callbacks)
        VornActionExtension::SafeInvoke(callback);
}

// Waiting callbacks are discarded without being run, and the overlay keeps the alpha it had
// reached until ResetDark clears it.
void GameplayHud::StopShowDark() {
    _showDarkTween.Kill();
    _showDarkCallbacks.clear();
}

// This does not stop a fade. One that is still alive would go on writing alpha, so StopShowDark
// comes first when a fade may be running.
void GameplayHud::ResetDark() {
    if (_dark == nullptr)
        return;
    _dark->SetColor(engine::Color{0, 0, 0, 0});
    _dark->GetGameObject().SetActive(false);
}

// ---- Star fly-in -----------------------------------------------------------------------------------

void GameplayHud::CollectStar(int starAmount, bool showCollectAmountText, engine::Vector2 collectStartPos,
                              Action onCollectComplete) {
    // Nothing to collect counts as already collected: the callback runs at once, and a flight in
    // progress is left alone.
    if (starAmount < 1) {
        VornActionExtension::SafeInvoke(onCollectComplete);
        return;
    }
    // The previous flight is finished before its state is overwritten; otherwise the assignment
    // below would lose its callback.
    CompleteCollectStarAnimationsImmediately();
    _starFlight = StarFlight{};
    // The flight is marked active before the checks that may end it, because FinishStarFlight
    // ignores an inactive flight and would not call back.
    _starFlight.active = true;
    _starFlight.onComplete = std::move(onCollectComplete);
    if (!IsActiveAndEnabled() || _starCollectItemContainer == nullptr || _pauseButtonImage == nullptr) {
        FinishStarFlight();
        return;
    }
    engine::Vector3 start = engine::Vector3::Zero();
    // A position practically at the origin is taken as none given, and the stars start at the
    // layer's own origin. For {0, 0} the squared length is 0, so no conversion is done; for {3, 4}
    // it is 25, and the point is converted into the layer's local space with z set to 0.
    if (collectStartPos.x * collectStartPos.x + collectStartPos.y * collectStartPos.y >= 1e-10f) {
        const engine::Vector3 local = _starCollectItemContainer->GetTransform().InverseTransformPoint(
            {collectStartPos.x, collectStartPos.y, 0.0f});
        start = {local.x, local.y, 0.0f};
    }
    _collectStarRoutine = StartRoutine(CollectStarRoutine(starAmount, showCollectAmountText, start));
}

engine::Routine GameplayHud::CollectStarRoutine(int starAmount, bool showCollectAmountText,
                                                engine::Vector3 start) {
    // The first star and the label wait for one fixed time step, measured in real time so that a
    // changed time scale does not affect it.
    co_await engine::WaitForSecondsRealtime(GetTime().FixedDeltaTime());
    if (showCollectAmountText)
        ShowStarCollectAmountText(starAmount, start);
    // Only the number of flying stars is capped; the label still shows the full amount. The total
    // is set before the first launch, so an early landing cannot be mistaken for the last one.
    _starFlight.stars = std::min(starAmount, MaxFlyingStars);
    for (int i = 0; i < _starFlight.stars; ++i) {
        // The pause comes between launches, so three stars take two intervals.
        if (i > 0)
            co_await engine::WaitForSecondsRealtime(StarLaunchInterval);
        LaunchStar(start);
    }
    // The callback does not depend on this wait: it runs when the last star lands, through
    // LandStar.
    co_await engine::WaitForSecondsRealtime(1.0);
    _collectStarRoutine.Reset();
}

void GameplayHud::LaunchStar(engine::Vector3 start) {
    engine::GameObject& star =
        _starPool.Spawn(engine::Vector3::Zero(), engine::Quaternion::Identity(), _starCollectItemContainer);
    engine::Random& random = GetRuntime().GetRandom();
    engine::Transform* t = &star.GetTransform();
    // The random offset is applied in the star layer's space, where the start point was
    // calculated, so it has to happen before the star changes parent.
    t->SetLocalPosition({start.x + random.Range(_collectStarRandomMinX, _collectStarRandomMaxX),
                         start.y + random.Range(_collectStarRandomMinY, _collectStarRandomMaxY), 0.0f});
    // The star moves under the icon's parent while keeping its place on screen. Its local position
    // and the icon's are then in the same space, which the flight below relies on.
    t->SetParent(_pauseButtonImage->GetTransform().Parent(), true);
    t->SetLocalScale(engine::Vector3::Zero());

    engine::TweenManager& tweens = GetRuntime().Tweens();
    auto getScale = [t] { return t->LocalScale(); };
    auto setScale = [t](engine::Vector3 s) { t->SetLocalScale(s); };
    // The star grows from 0 to 1.75 in 0.2 seconds, then shrinks to 1.25 over 0.8. Unscaled time
    // keeps this and the flight moving while game time is stopped.
    tweens.CreateSequence()
        .Append(tweens.To<engine::Vector3>(getScale, setScale, {1.75f, 1.75f, 1.75f}, 0.2))
        .Append(tweens.To<engine::Vector3>(getScale, setScale, {1.25f, 1.25f, 1.25f}, 0.8))
        .SetTimeMode(engine::TimeMode::Unscaled)
        .SetLink(star.LifeToken());
    engine::GameObject* flying = &star;
    // The icon's position is read once, at launch, so the star does not follow an icon that moves
    // afterwards.
    engine::Tween move =
        tweens
            .To<engine::Vector3>([t] { return t->LocalPosition(); },
                                 [t](engine::Vector3 p) { t->SetLocalPosition(p); },
                                 _pauseButtonImage->GetTransform().LocalPosition(), StarFlightSeconds)
            .SetEase(engine::Ease::InBack, 1.0)
            .SetTimeMode(engine::TimeMode::Unscaled)
            .SetLink(star.LifeToken())
            .OnComplete([this, flying] { LandStar(flying); });
    // The tween handle is kept with the star so that CompleteCollectStarAnimationsImmediately can
    // finish the flight early.
    _collectingStars.push_back({flying, move});
}

void GameplayHud::LandStar(engine::GameObject* star) {
    const auto it = std::find_if(_collectingStars.begin(), _collectingStars.end(),
                                 [star](const FlyingStar& s) { return s.star == star; });
    // A star that is no longer listed has already landed, so a repeated call neither counts it nor
    // pools it twice.
    if (it == _collectingStars.end())
        return;
    _collectingStars.erase(it);
    if (!_tearingDown) {
        if (_starPool.IsSpawned(*star))
            _starPool.Despawn(*star);
        // The old shake is ended and the resting scale restored before a new one starts. With
        // stars landing close together, each shake would otherwise begin from a scale the last one
        // had distorted.
        _pauseIconShake.Kill();
        engine::Transform* icon = &_pauseButtonImage->GetTransform();
        icon->SetLocalScale(_initialPauseButtonImageScale);
        _pauseIconShake = GetRuntime()
                              .Tweens()
                              .Shake<engine::Vector3>([icon] { return icon->LocalScale(); },
                                                      [icon](engine::Vector3 s) { icon->SetLocalScale(s); },
                                                      {0.3f, 0.3f, 0.3f}, 0.2, 10, 90.0, true)
                              .SetTimeMode(engine::TimeMode::Unscaled)
                              .SetLink(_pauseButtonImage->LifeToken());
    }
    if (!_starFlight.active)
        return;
    ++_starFlight.landed;
    // With three stars, the first two landings only raise the count, and the third ends the
    // flight.
    if (_starFlight.landed >= _starFlight.stars)
        FinishStarFlight();
}

void GameplayHud::FinishStarFlight() {
    if (!_starFlight.active)
        return;
    // The callback is taken out and the state reset before it runs, so the callback may start a
    // new collection, and a second call for the same flight finds it inactive.
    Action onComplete = std::move(_starFlight.onComplete);
    _starFlight = StarFlight{};
    VornActionExtension::SafeInvoke(onComplete);
}

void GameplayHud::CompleteCollectStarAnimationsImmediately() {
    // The routine is stopped first so that it cannot launch more stars while the airborne ones are
    // being landed.
    StopRoutine(_collectStarRoutine);
    // LandStar erases from _collectingStars, so the loop walks a copy.
    const std::vector<FlyingStar> inFlight = _collectingStars;
    for (auto it = inFlight.rbegin(); it != inFlight.rend(); ++it) {
        // Completing a live tween puts the star at its target and reaches LandStar through the
        // tween's completion callback. A dead tween would not do so, and during teardown it is
        // bypassed, so both cases land the star directly.
        if (it->move.IsAlive() && !_tearingDown) {
            engine::Tween move = it->move;
            move.Complete();
        } else {
            LandStar(it->star);
        }
    }
    _collectingStars.clear();
    // A fly-in cut short before all its stars had left still calls back.
    FinishStarFlight();
}

void GameplayHud::ShowStarCollectAmountText(int starAmount, engine::Vector3 start) {
    engine::Label* label = _starCollectAmountText;
    // The label is reused, so the tweens of the last showing are killed first; its delayed fade
    // would otherwise hide the new amount partway through.
    for (engine::Tween& tween : _starTextTweens)
        tween.Kill();
    _starTextTweens.clear();
    label->SetText("+" + std::to_string(starAmount));
    label->SetAlpha(1.0f);
    engine::Transform* t = &label->GetTransform();
    t->SetLocalScale(engine::Vector3::Zero());
    t->SetLocalPosition(start);
    label->GetGameObject().SetActive(true);

    engine::TweenManager& tweens = GetRuntime().Tweens();
    const auto link = label->GetGameObject().LifeToken();
    _starTextTweens.push_back(tweens
                                  .To<engine::Vector3>([t] { return t->LocalScale(); },
                                                       [t](engine::Vector3 s) { t->SetLocalScale(s); },
                                                       engine::Vector3::One(), 0.2)
                                  .SetEase(engine::Ease::OutQuad)
                                  .SetTimeMode(engine::TimeMode::Unscaled)
                                  .SetLink(link));
    // Only y is animated, rising 50 units in 1.5 seconds; x and z are read again at each step and
    // written back unchanged.
    _starTextTweens.push_back(tweens
                                  .To<float>([t] { return t->LocalPosition().y; },
                                             [t](float y) {
                                                 const engine::Vector3 p = t->LocalPosition();
                                                 t->SetLocalPosition({p.x, y, p.z});
                                             },
                                             start.y + 50.0f, 1.5)
                                  .SetEase(engine::Ease::InCubic)
                                  .SetTimeMode(engine::TimeMode::Unscaled)
                                  .SetLink(link));
    engine::GameObject* labelObject = &label->GetGameObject();
    // The fade waits 1.25 seconds and lasts 0.25, so it ends at 1.5 seconds together with the
    // rise, and the label is then deactivated.
    _starTextTweens.push_back(tweens
                                  .To<float>([label] { return label->GetAlpha(); },
                                             [label](float a) { label->SetAlpha(a); }, 0.0f, 0.25)
                                  .SetDelay(1.25)
                                  .SetEase(engine::Ease::InCubic)
                                  .SetTimeMode(engine::TimeMode::Unscaled)
                                  .SetLink(link)
                                  .OnComplete([labelObject] { labelObject->SetActive(false); }));
}

bool GameplayHud::IsStarCollectAmountTextShown() const {
    return _starCollectAmountText != nullptr && _starCollectAmountText->GetGameObject().ActiveSelf();
}

std::string GameplayHud::StarCollectAmountText() const {
    return _starCollectAmountText != nullptr ? _starCollectAmountText->Text() : std::string();
}

// Without an icon this gives the zero vector, which callers cannot tell apart from an icon that
// really is at the origin.
engine::Vector3 GameplayHud::PauseButtonIconWorldPosition() const {
    return _pauseButtonImage != nullptr ? _pauseButtonImage->GetTransform().Position()
                                        : engine::Vector3::Zero();
}

// An inactive overlay counts as fully clear, whatever alpha its image still holds.
float GameplayHud::DarkAlpha() const {
    return _dark != nullptr && _dark->GetGameObject().ActiveSelf() ? _dark->GetAlpha() : 0.0f;
}

} // namespace Assets::VornGames::Game::Scripts
