#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Vector2.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/world/Camera.h"

namespace Assets::VornGames::Common::Scripts {

// A pointing-hand tutorial over a list of targets: the hand sits on each target in turn and pulses.
// Empty entries in the list are skipped. Hiding turns the tutorial's object, the hand and the
// background off; showing turns them on again.
class TutorialController : public engine::Component {
public:
    engine::Event<> OnTutorialStarted;
    engine::Event<> OnTutorialCompleted;

    bool _useTutorialBackground = false;
    engine::Handle<engine::GameObject> _hand;
    engine::Handle<engine::Image> _tutorialBackground;
    engine::Handle<engine::Camera> _camera;
    engine::Vector2 _tutorialCameraPosition;
    std::vector<engine::Handle<engine::GameObject>> _tutorialSteps;

    // Back to before the first step, inactive, with the camera (when there is one) on the tutorial.
    void PrepareTutorial();
    void ShowTutorial();
    // On to the next target that is present, or, past the last one, completes and hides the tutorial.
    void ProcessNextTutorialStep();
    void HideTutorial();
    void StopTutorialSequence(bool completeSequence);
    // Puts `object` under the background's parent, just after the background in drawing order (so it
    // shows above it), keeping where it is on screen.
    void MoveObjectUnderBackground(engine::GameObject* object);

    // The current step's target, or null before the first step, past the last or on an empty entry.
    engine::GameObject* GetCurrentTutorialStep() const;
    bool IsTutorialActive() const { return _isTutorialActive; }
    bool IsHandPulsing() const { return _tutorialSequence.IsAlive(); }

protected:
    void OnDestroy() override { StopTutorialSequence(false); }

private:
    void UpdateCanvases();

    bool _isTutorialActive = false;
    bool _isFirstStepProcessed = false;
    int _currentTutorialStep = 0;
    engine::Tween _tutorialSequence;
};

} // namespace Assets::VornGames::Common::Scripts
