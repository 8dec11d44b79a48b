/*
 * Builds and animates a gauge that shows the best score on a moving indicator, with the next
 * target above it. PrepareScoreProgressUI reads the old and new best, works out a target and
 * colour for each and shows the old state; PlayScoreProgressAnimations then moves to the new
 * state, so it has to be called second. Depending on the scores it runs a target-reached sequence,
 * a shorter count-up, or nothing. The running sequence is kept in a member so that it can be
 * queried or stopped, and the end state is set outright when it completes.
 */
#include "menu/MenuScoreProgressBarUI.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/ViewLayout.h"
#include "menu/MenuPlugIns.h"
#include "player/UserController.h"

namespace Assets::Scripts {

// Settles the variant and its table. The variant follows the player's status alone, so it can be
// on while the bar still uses its default table, when no checkpoint table is supplied.
void MenuScoreProgressBarUI::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
    }
    const UserController* user = _userController.Get();
    _checkpointVariant = user != nullptr && user->GetCheckpointABStatus() == 1;
    if (_checkpointVariant) {
        if (MenuPlugIns* plugIns = MenuPlugIns::Current();
            plugIns != nullptr && plugIns->CheckpointScoreProgressConfig) {
            if (const MenuScoreProgressConfig* checkpoint = plugIns->CheckpointScoreProgressConfig()) {
                // Copies the table, because target lookups write into the checkpoint list; those
                // writes then stay in this bar's own config.
                _config = *checkpoint;
            }
        }
    }
}

void MenuScoreProgressBarUI::OnDestroy() {
    // Their completion steps still run, so a caller waiting on them goes on.
    StopIncreaseScoreSequence(true);
    StopReachTargetScoreSequence(true);
}

// Replaces what Awake chose. The targets already worked out and shown stay as they are until the
// next PrepareScoreProgressUI.
void MenuScoreProgressBarUI::UseConfig(MenuScoreProgressConfig config, bool checkpointVariant) {
    _config = std::move(config);
    _checkpointVariant = checkpointVariant;
}

void MenuScoreProgressBarUI::SetBestScoreText(int score) {
    if (engine::Label* text = _bestScoreText.Get()) {
        text->SetText(std::to_string(score));
    }
}

// Writes one target into the widgets, and is used for the old target as well as the new one. Each
// handle is tested by itself, so a missing part is skipped and the rest still updates.
void MenuScoreProgressBarUI::ShowTarget(const MenuScoreProgressData& target, engine::Color color) {
    if (_checkpointVariant) {
        // The checkpoint variant has its own sizes. They are fixed values, so setting them again
        // on each call changes nothing further.
        for (auto [rect, size] : {std::pair{_targetScoreBar.Get(), engine::Vector2{550, 216}},
                                  std::pair{_targetBackgroundImage.Get(), engine::Vector2{224, 188.6f}},
                                  std::pair{_targetIconImage.Get(), engine::Vector2{131, 131}}}) {
            if (rect != nullptr) {
                rect->SetSizeDelta(size);
            }
        }
    }
    if (engine::Label* text = _targetScoreText.Get()) {
        text->SetText(std::to_string(target.TargetScore));
    }
    if (engine::Label* text = _descriptionText.Get()) {
        text->GetGameObject().SetActive(true);
        text->SetText(MenuScoreProgressDescription(target, _checkpointVariant));
    }
    if (engine::Label* second = _secondDescriptionText.Get(); second != nullptr && !_checkpointVariant) {
        second->GetGameObject().SetActive(false);
    }
    if (engine::Graphic* background = _targetScoreBackground.Get()) {
        background->SetColor(color);
    }
}

// Takes the scores for one animation and puts the gauge in its starting state. If the best went
// from 900 to 1200 with the default table, the old target is 1000 and the new one 2000. Without a
// user both scores are 0, and both targets are the table's first.
void MenuScoreProgressBarUI::PrepareScoreProgressUI() {
    UserController* user = _userController.Get();
    _currentHighScore = user != nullptr ? user->GetAllTimeMinigameLeaderboardHighScore() : 0;
    _previousHighScore = user != nullptr ? user->GetAllTimeMinigamePreviousLeaderboardHighScore() : 0;
    // Both lookups return copies, so in the checkpoint variant the second one cannot change the
    // target already stored, even if it updates the same list entry.
    _currentTarget =
        GetTargetMenuScoreProgressDataFromHighScore(_config, _currentHighScore, _checkpointVariant);
    _previousTarget =
        GetTargetMenuScoreProgressDataFromHighScore(_config, _previousHighScore, _checkpointVariant);
    _currentColor = MenuScoreProgressColor(_config, _currentTarget);
    _previousColor = MenuScoreProgressColor(_config, _previousTarget);
    // Written back first, so that leaving mid-animation never plays it again.
    if (user != nullptr) {
        // A second call without a new best then finds equal scores, and since a target lies above
        // its score, nothing is played.
        user->SetAllTimeMinigamePreviousLeaderboardHighScore(_currentHighScore);
    }
    SetBestScoreText(_previousHighScore);
    if (engine::Graphic* background = _indicatorBackground.Get()) {
        background->SetColor(_previousColor);
    }
    ShowTarget(_previousTarget, _previousColor);
    // An earlier animation leaves the ruler at its end position, and one that was cut short can
    // leave any of these three parts midway, so all are put back.
    if (engine::RectTransform* r = _indicator.Get()) {
        r->SetAnchoredPosition(kIndicatorRest);
    }
    if (engine::RectTransform* r = _rulerLinesContent.Get()) {
        r->SetAnchoredPosition(kRulerStart);
    }
    if (engine::RectTransform* r = _targetPanel.Get()) {
        r->SetAnchoredPosition({0, 0});
    }
}

void MenuScoreProgressBarUI::FinaliseIndicatorAndTargetBar() {
    SetBestScoreText(_currentHighScore);
    if (engine::Graphic* background = _indicatorBackground.Get()) {
        background->SetColor(_currentColor);
    }
    ShowTarget(_currentTarget, _currentColor);
}

// Animates a part from wherever it stands when the tween reads it to the given position. A missing
// part gives an empty tween, so callers insert the result without testing it. The lambdas hold the
// raw pointer, so the part must live as long as the tween runs.
engine::Tween MenuScoreProgressBarUI::MoveTo(engine::RectTransform* rect, engine::Vector2 to, double seconds,
                                             engine::Ease ease) {
    if (rect == nullptr) {
        return {};
    }
    return GetRuntime()
        .Tweens()
        .To<engine::Vector2>([rect] { return rect->AnchoredPosition(); },
                             [rect](engine::Vector2 p) { rect->SetAnchoredPosition(p); }, to, seconds)
        .SetEase(ease);
}

engine::Tween MenuScoreProgressBarUI::CountUp(double seconds) {
    // The count starts at 0, not at the previous best. Both lambdas need the same number after
    // this method has returned, hence the shared pointer.
    auto shown = std::make_shared<int>(0);
    return GetRuntime()
        .Tweens()
        .To<int>([shown] { return *shown; },
                 [this, shown](int value) {
                     *shown = value;
                     SetBestScoreText(value);
                 },
                 _currentHighScore, seconds)
        .SetEase(engine::Ease::OutQuad);
}

// Works like MoveTo, for a colour: it starts from the graphic's present colour, and a missing
// graphic gives an empty tween.
engine::Tween MenuScoreProgressBarUI::TintTo(engine::Graphic* graphic, engine::Color to, double seconds) {
    if (graphic == nullptr) {
        return {};
    }
    return GetRuntime()
        .Tweens()
        .To<engine::Color>([graphic] { return graphic->GetColor(); },
                           [graphic](engine::Color c) { graphic->SetColor(c); }, to, seconds)
        .SetEase(engine::Ease::OutQuad);
}

// The burst around the new target: a ring that widens and fades once, then goes.
void MenuScoreProgressBarUI::PlayTargetReachedEffect() {
    engine::GameObject* effect = _targetReachedEffect.Get();
    if (effect == nullptr) {
        return;
    }
    effect->SetActive(true);
    engine::Transform* t = &effect->GetTransform();
    // The last run left the ring wide and fully faded, so scale and alpha are both reset before
    // the tweens start.
    t->SetLocalScale({0.6f, 0.6f, 1.0f});
    engine::Image* ring = effect->GetComponentInChildren<engine::Image>();
    if (ring != nullptr) {
        ring->SetAlpha(1.0f);
    }
    auto& tweens = GetRuntime().Tweens();
    engine::Sequence burst = tweens.CreateSequence();
    burst.Insert(0.0, tweens.To<engine::Vector3>([t] { return t->LocalScale(); },
                                                 [t](engine::Vector3 v) { t->SetLocalScale(v); },
                                                 {1.3f, 1.3f, 1.0f}, 0.8));
    if (ring != nullptr) {
        burst.Insert(0.0, tweens.To<float>([ring] { return ring->GetAlpha(); },
                                           [ring](float a) { ring->SetAlpha(a); }, 0.0f, 0.8));
    }
    // Tied to the effect's own life, since these lambdas hold pointers to its transform and ring.
    // Started at 2.2 seconds, the burst of 0.8 seconds is over before the indicator moves back at
    // 3.2.
    burst.SetLink(effect->LifeToken()).OnComplete([effect] { effect->SetActive(false); });
}

// Chooses the animation from the figures PrepareScoreProgressUI stored. Without that call the best
// and the old target are both 0, and the first test would pass as 0 >= 0. The target-reached test
// comes first because a best that passes the target has also risen and would satisfy the second
// test too.
void MenuScoreProgressBarUI::PlayScoreProgressAnimations(std::function<void(bool)> onComplete) {
    // Lets the caller pass an empty function, which would throw if it were called.
    auto done = [onComplete = std::move(onComplete)](bool played) {
        if (onComplete) {
            onComplete(played);
        }
    };
    auto& tweens = GetRuntime().Tweens();
    engine::RectTransform* indicator = _indicator.Get();
    engine::RectTransform* ruler = _rulerLinesContent.Get();
    engine::RectTransform* panel = _targetPanel.Get();
    // The new best is held against the old target, not the new one, which lies above it. Going
    // from 900 to 1200 passes 1000 and lands here; going from 600 to 900 does not.
    if (_currentHighScore >= _previousTarget.TargetScore) {
        if (indicator != nullptr) {
            indicator->SetAnchoredPosition(kIndicatorStart);
        }
        if (ruler != nullptr) {
            ruler->SetAnchoredPosition(kRulerStart);
        }
        if (panel != nullptr) {
            panel->SetAnchoredPosition({0, 0});
        }
        engine::Sequence s = tweens.CreateSequence();
        // The climb and count run from 0.5 to 2.2 seconds, while the panel slides out between 0.7
        // and 1.2. The target is swapped at 2.2 with the panel still out, and the last moves end
        // at 3.9, which kTargetReachedSeconds has to match.
        s.Insert(0.5, MoveTo(indicator, kIndicatorTop, 1.7, engine::Ease::OutQuad))
            .Insert(0.5, MoveTo(ruler, kRulerEnd, 1.7, engine::Ease::OutQuad))
            .Insert(0.5, CountUp(1.7))
            .Insert(0.7, MoveTo(panel, kTargetPanelOut, 0.5, engine::Ease::InBack))
            .InsertCallback(2.2,
                            [this] {
                                ShowTarget(_currentTarget, _currentColor);
                                PlayTargetReachedEffect();
                            })
            .Insert(3.2, MoveTo(indicator, kIndicatorRest, 0.7, engine::Ease::InOutQuad))
            .Insert(3.4, MoveTo(panel, {0, 0}, 0.5, engine::Ease::OutQuad))
            .Insert(3.4, TintTo(_indicatorBackground.Get(), _currentColor, 0.5))
            .Insert(3.4, TintTo(_targetScoreBackground.Get(), _currentColor, 0.5));
        s.SetLink(LifeToken()).OnComplete([this, done] {
            // Sets the whole end state again instead of relying on the tweens, so that stopping
            // the sequence with completion also leaves the gauge on the new best and target.
            FinaliseIndicatorAndTargetBar();
            if (engine::GameObject* effect = _targetReachedEffect.Get()) {
                effect->SetActive(false);
            }
            if (engine::RectTransform* r = _indicator.Get()) {
                r->SetAnchoredPosition(kIndicatorRest);
            }
            if (engine::RectTransform* r = _rulerLinesContent.Get()) {
                r->SetAnchoredPosition(kRulerEnd);
            }
            if (engine::RectTransform* r = _targetPanel.Get()) {
                r->SetAnchoredPosition({0, 0});
            }
            // Cleared before the caller is told: if the callback starts another animation,
            // clearing afterwards would drop the handle of the new sequence.
            _reachTargetScoreSequence = {};
            done(true);
        });
        _reachTargetScoreSequence = s;
        return;
    }
    // The best rose but stayed below the old target, as from 600 to 900 with a target of 1000. The
    // indicator climbs only to its rest position, and the panel does not move.
    if (_previousHighScore < _currentHighScore) {
        if (indicator != nullptr) {
            indicator->SetAnchoredPosition(kIndicatorStart);
        }
        if (ruler != nullptr) {
            ruler->SetAnchoredPosition(kRulerStart);
        }
        engine::Sequence s = tweens.CreateSequence();
        // A start at 0.5 plus 1.5 seconds ends at 2.0, the value of kCountUpSeconds.
        s.Insert(0.5, MoveTo(indicator, kIndicatorRest, 1.5, engine::Ease::OutQuad))
            .Insert(0.5, MoveTo(ruler, kRulerEnd, 1.5, engine::Ease::OutQuad))
            .Insert(0.5, CountUp(1.5));
        s.SetLink(LifeToken()).OnComplete([this, done] {
            FinaliseIndicatorAndTargetBar();
            if (engine::GameObject* effect = _targetReachedEffect.Get()) {
                effect->SetActive(false);
            }
            if (engine::RectTransform* r = _indicator.Get()) {
                r->SetAnchoredPosition(kIndicatorRest);
            }
            if (engine::RectTransform* r = _rulerLinesContent.Get()) {
                r->SetAnchoredPosition(kRulerEnd);
            }
            _increaseScoreSequence = {};
            done(true);
        });
        _increaseScoreSequence = s;
        return;
    }
    // Nothing is due, so the final state is shown and the callback runs before this method
    // returns.
    FinaliseIndicatorAndTargetBar();
    done(false);
}

void MenuScoreProgressBarUI::StopIncreaseScoreSequence(bool complete) {
    // The member is emptied before the kill because completing can run the caller's callback,
    // which may start a new animation. Its handle would be lost if the member were cleared last.
    engine::Sequence s = _increaseScoreSequence;
    _increaseScoreSequence = {};
    s.Kill(complete);
}

void MenuScoreProgressBarUI::StopReachTargetScoreSequence(bool complete) {
    engine::Sequence s = _reachTargetScoreSequence;
    _reachTargetScoreSequence = {};
    s.Kill(complete);
}

MenuScoreProgressBarUI& BuildMenuScoreProgressBar(engine::GameObject& parent) {
    engine::GameObject& root = Ui::Node(parent, "MenuScoreProgressBar", Ui::Place::Center({420, 600}));
    // Added before its widgets exist. Awake reads only controllers and the config, and the handles
    // are filled in below as each part is built.
    auto& bar = root.AddComponent<MenuScoreProgressBarUI>();
    Ui::Panel(root, Ui::Place::Fill(), Ui::PanelStyle::Inset());

    // The ruler: ticks every 66 units that scroll down as the best rises, clipped to the well.
    engine::GameObject& well = Ui::Node(root, "Mask", Ui::Place::Center({388, 330}, {0, -110}));
    well.AddComponent<engine::RectMask2D>();
    engine::GameObject& ruler = Ui::Node(well, "RulerLines", Ui::Place::Center({400, 2000}));
    for (int i = 0; i < 30; ++i) {
        // Every third tick is wide, so the pattern repeats every 198 units. The ruler's travel of
        // 594 is three such repeats, and the clipped view therefore looks the same at both ends;
        // putting the ruler back at its start shows no jump. Changing the spacing means changing
        // kRulerEnd too.
        const bool major = i % 3 == 0;
        Ui::PanelStyle style = Ui::PanelStyle::Inset();
        style.fill = style.border = Ui::Palette::PanelBorder;
        style.cornerRadius = 4;
        Ui::Panel(ruler, Ui::Place::Center({major ? 220.0f : 120.0f, 8}, {0, -400.0f + 66.0f * i}), style);
    }
    bar._rulerLinesContent = ruler.GetComponent<engine::RectTransform>();

    // The target at the top.
    engine::GameObject& target = Ui::Node(root, "TargetScoreBar", Ui::Place::Center({400, 200}, {0, 190}));
    bar._targetScoreBar = target.GetComponent<engine::RectTransform>();
    engine::GameObject& panel = Ui::Node(target, "TargetPanel", Ui::Place::Center({400, 200}));
    bar._targetPanel = panel.GetComponent<engine::RectTransform>();
    auto& background = Ui::Panel(panel, Ui::Place::Center({390, 120}, {0, 20}));
    bar._targetScoreBackground = &background;
    bar._targetBackgroundImage = background.GetComponent<engine::RectTransform>();
    auto& icon =
        Ui::Icon(panel, Ui::Place::Center({80, 80}, {-135, 20}), engine::IconShape::Star, Ui::Palette::Star);
    bar._targetIconImage = icon.GetComponent<engine::RectTransform>();
    bar._targetScoreText =
        &Ui::Text(panel, Ui::Place::Center({260, 100}, {35, 20}), "0", Ui::TextStyle::Heading());
    bar._descriptionText =
        &Ui::Text(panel, Ui::Place::Center({400, 60}, {0, -70}), "", Ui::TextStyle::Caption());
    bar._secondDescriptionText =
        &Ui::Text(panel, Ui::Place::Center({400, 50}, {0, -110}), "", Ui::TextStyle::Caption());
    // Placed under the target bar and not under the panel, so the burst stays in the middle while
    // the panel is out to the side.
    engine::GameObject& effect = Ui::Node(target, "TargetReachedEffect", Ui::Place::Center({260, 260}));
    Ui::Icon(effect, Ui::Place::Fill(), engine::IconShape::Ring, Ui::Palette::Star);
    effect.SetActive(false);
    bar._targetReachedEffect = &effect;

    // The indicator with the best score.
    engine::GameObject& indicator =
        Ui::Node(root, "Indicator", Ui::Place::Center({280, 96}, MenuScoreProgressBarUI::kIndicatorRest));
    bar._indicator = indicator.GetComponent<engine::RectTransform>();
    Ui::PanelStyle pillStyle = Ui::PanelStyle::Dialog();
    pillStyle.cornerRadius = 50;
    auto& pill = Ui::Panel(indicator, Ui::Place::Fill(), pillStyle);
    bar._indicatorBackground = &pill;
    bar._bestScoreText = &Ui::Text(indicator, Ui::Place::Fill(), "0", Ui::TextStyle::Heading());
    // On a pill of its own, so that the ruler's lines pass under it rather than through the words.
    auto& caption =
        Ui::Panel(root, Ui::Place::Bottom({300, 56}, 11), Ui::PanelStyle::Inset()).GetGameObject();
    Ui::Text(caption, Ui::Place::Fill(), "Best score", Ui::TextStyle::Caption());
    return bar;
}

} // namespace Assets::Scripts
