#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "menu/MenuScoreProgress.h"

namespace Assets::Scripts {

class UserController;
namespace Ui {
class RoundedPanel;
}

// The main page's gauge of the best score against its next target. After a game that raised the best,
// it counts the new best up; when the best has reached the old target, it plays the longer
// target-reached sequence that swaps in the next target.
class MenuScoreProgressBarUI : public engine::Component {
public:
    engine::Handle<engine::RectTransform> _indicator;
    engine::Handle<engine::RectTransform> _rulerLinesContent;
    engine::Handle<engine::RectTransform> _targetScoreBar;
    engine::Handle<engine::RectTransform> _targetPanel;
    engine::Handle<engine::RectTransform> _targetBackgroundImage;
    engine::Handle<engine::RectTransform> _targetIconImage;
    engine::Handle<engine::Label> _bestScoreText;
    engine::Handle<engine::Label> _targetScoreText;
    engine::Handle<engine::Label> _descriptionText;
    engine::Handle<engine::Label> _secondDescriptionText;
    engine::Handle<engine::Graphic> _indicatorBackground;
    engine::Handle<engine::Graphic> _targetScoreBackground;
    engine::Handle<engine::GameObject> _targetReachedEffect;

    // Where the moving parts rest and start.
    static constexpr engine::Vector2 kIndicatorRest{0, -74};
    static constexpr engine::Vector2 kIndicatorStart{0, -289};
    static constexpr engine::Vector2 kIndicatorTop{0, 312};
    static constexpr engine::Vector2 kRulerStart{0, 0};
    static constexpr engine::Vector2 kRulerEnd{0, -594};
    static constexpr engine::Vector2 kTargetPanelOut{-380, 0};
    static constexpr double kCountUpSeconds = 2.0;
    static constexpr double kTargetReachedSeconds = 3.9;

    // The table is chosen once: the checkpoint variant's when the player's checkpoint status is 1 and
    // one is plugged in, else the bar's own.
    void UseConfig(MenuScoreProgressConfig config, bool checkpointVariant);
    void PrepareScoreProgressUI();
    // `onComplete(played)` once the animation that was due has ended (at once when none was).
    void PlayScoreProgressAnimations(std::function<void(bool)> onComplete);

    bool IsIncreaseScoreSequenceActive() const { return _increaseScoreSequence.IsAlive(); }
    bool IsReachTargetScoreSequenceActive() const { return _reachTargetScoreSequence.IsAlive(); }
    bool IsAnyAnimationActive() const {
        return IsIncreaseScoreSequenceActive() || IsReachTargetScoreSequenceActive();
    }
    bool GetUserCheckpointABStatus() const { return _checkpointVariant; }
    void StopIncreaseScoreSequence(bool complete);
    void StopReachTargetScoreSequence(bool complete);

    const MenuScoreProgressData& CurrentTarget() const { return _currentTarget; }
    const MenuScoreProgressData& PreviousTarget() const { return _previousTarget; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowTarget(const MenuScoreProgressData& target, engine::Color color);
    void FinaliseIndicatorAndTargetBar();
    void PlayTargetReachedEffect();
    void SetBestScoreText(int score);
    engine::Tween MoveTo(engine::RectTransform* rect, engine::Vector2 to, double seconds, engine::Ease ease);
    engine::Tween CountUp(double seconds);
    engine::Tween TintTo(engine::Graphic* graphic, engine::Color to, double seconds);

    engine::Handle<UserController> _userController;
    MenuScoreProgressConfig _config = DefaultMenuScoreProgressConfig();
    bool _checkpointVariant = false;
    int _currentHighScore = 0;
    int _previousHighScore = 0;
    MenuScoreProgressData _currentTarget;
    MenuScoreProgressData _previousTarget;
    engine::Color _currentColor{0.5176471f, 0.3490196f, 0.8039216f, 0.0f};
    engine::Color _previousColor{0.5176471f, 0.3490196f, 0.8039216f, 0.0f};
    engine::Sequence _increaseScoreSequence;
    engine::Sequence _reachTargetScoreSequence;
};

// Builds the gauge under `parent` at `place`'s anchored position.
MenuScoreProgressBarUI& BuildMenuScoreProgressBar(engine::GameObject& parent);

} // namespace Assets::Scripts
