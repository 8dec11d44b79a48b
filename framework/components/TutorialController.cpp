/*
 * Walks a list of targets with a step index, placing the hand on each one and pulsing it with an
 * endless tween. PrepareTutorial has to run before ShowTutorial: it sets the index to -1, so that
 * the first advance lands on entry 0. ShowTutorial makes that first advance itself; the later ones
 * come from calls to ProcessNextTutorialStep, which hides the tutorial once the list runs out.
 * Hiding leaves the index alone, so a restart needs another PrepareTutorial.
 */
#include "framework/components/TutorialController.h"

#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"

namespace Assets::VornGames::Common::Scripts {

void TutorialController::PrepareTutorial() {
    StopTutorialSequence(false);
    if (auto* camera = _camera.Get()) {
        camera->GetTransform().SetPosition({_tutorialCameraPosition.x, _tutorialCameraPosition.y, 0.0f});
    }
    _currentTutorialStep = -1;
    _isTutorialActive = false;
    _isFirstStepProcessed = false;
}

void TutorialController::ShowTutorial() {
    if (_isTutorialActive) {
        return;
    }
    _isTutorialActive = true;
    _isFirstStepProcessed = false;
    GetGameObject().SetActive(true);
    if (_useTutorialBackground) {
        if (auto* background = _tutorialBackground.Get()) {
            background->GetGameObject().SetActive(true);
        }
    }
    ProcessNextTutorialStep();
}

void TutorialController::ProcessNextTutorialStep() {
    engine::GameObject* target = nullptr;
    while (target == nullptr) {
        // Tested before the increment, so the index can reach the list's size but not pass it.
        // With two steps and index 1, the index becomes 2, the target is null, and the next pass
        // completes. An empty list completes without OnTutorialStarted.
        if (_currentTutorialStep >= static_cast<int>(_tutorialSteps.size())) {
            // Fires before hiding, so listeners still see the tutorial as active.
            OnTutorialCompleted.Invoke();
            HideTutorial();
            return;
        }
        ++_currentTutorialStep;
        target = GetCurrentTutorialStep();
    }

    // The previous pulse must end first, or two endless tweens would drive the same scale.
    StopTutorialSequence(false);
    engine::GameObject* hand = _hand.Get();
    if (hand != nullptr) {
        hand->SetActive(true);
        // Lays the stage out before the target's position is read below.
        UpdateCanvases();
        engine::Transform& handTransform = hand->GetTransform();
        handTransform.SetPosition(target->GetTransform().Position());
        handTransform.SetRotation(target->GetTransform().Rotation());
        // The killed pulse can leave the hand at any scale between 1 and 1.16; the new one starts
        // from the current scale.
        handTransform.SetLocalScale(engine::Vector3::One());
        engine::Transform* pulsing = &handTransform;
        _tutorialSequence =
            GetRuntime()
                .Tweens()
                .To<engine::Vector3>([pulsing] { return pulsing->LocalScale(); },
                                     [pulsing](engine::Vector3 s) { pulsing->SetLocalScale(s); },
                                     engine::Vector3{1.16f, 1.16f, 1.16f}, 0.32)
                .SetEase(engine::Ease::OutQuad)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetLink(hand->LifeToken());
    }
    // Raised after the hand is placed, and once per showing.
    if (!_isFirstStepProcessed) {
        _isFirstStepProcessed = true;
        OnTutorialStarted.Invoke();
    }
}

void TutorialController::HideTutorial() {
    if (!_isTutorialActive) {
        return;
    }
    _isTutorialActive = false;
    _isFirstStepProcessed = false;
    StopTutorialSequence(false);
    GetGameObject().SetActive(false);
    if (auto* hand = _hand.Get()) {
        hand->SetActive(false);
    }
    if (auto* background = _tutorialBackground.Get()) {
        background->GetGameObject().SetActive(false);
    }
}

void TutorialController::StopTutorialSequence(bool completeSequence) {
    _tutorialSequence.Kill(completeSequence);
    _tutorialSequence = {};
}

void TutorialController::MoveObjectUnderBackground(engine::GameObject* object) {
    auto* background = _tutorialBackground.Get();
    if (object == nullptr || background == nullptr) {
        return;
    }
    // Layout has to be current before reparenting, which keeps the object's world position.
    UpdateCanvases();
    engine::Transform& backgroundTransform = background->GetTransform();
    engine::Transform& moved = object->GetTransform();
    moved.SetParent(backgroundTransform.Parent(), /*worldPositionStays*/ true);
    // Taking the object out of its place first shifts the background down when the object stood
    // before it.
    const int backgroundIndex = backgroundTransform.SiblingIndex();
    // Both indices are read after SetParent, when the two are siblings. Object 1 and background 3:
    // removal moves the background to 2, so 3 is just after it. Object 5 and background 3: the
    // background stays, so 4 is.
    moved.SetSiblingIndex(moved.SiblingIndex() < backgroundIndex ? backgroundIndex : backgroundIndex + 1);
}

engine::GameObject* TutorialController::GetCurrentTutorialStep() const {
    if (_currentTutorialStep < 0 || _currentTutorialStep >= static_cast<int>(_tutorialSteps.size())) {
        return nullptr;
    }
    return _tutorialSteps[static_cast<std::size_t>(_currentTutorialStep)].Get();
}

void TutorialController::UpdateCanvases() {
    if (auto* stage = engine::Stage::Of(GetRuntime())) {
        stage->LayOut();
    }
}

} // namespace Assets::VornGames::Common::Scripts
