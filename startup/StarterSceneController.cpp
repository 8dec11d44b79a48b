/*
 * Hands the starter scene over to the game's start-up and, in a separate component, exercises
 * hashing and tweening once. The first component finds the start-up controller through the
 * registry, which must therefore exist before its Start runs. The second works on whichever sample
 * objects are set and ties its tweens to its own life.
 */
#include "startup/StarterSceneController.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Graphic.h"
#include "engine/world/Renderer2D.h"
#include "framework/registry/ControllerManager.h"
#include "platform/Crypto.h"
#include "startup/GameInitializationController.h"

namespace Assets::Scripts {

void StarterSceneController::Start() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _gameInitializationController = registry->GameInitializationController;
    }
    GameInitializationController* startUp = _gameInitializationController.Get();
    if (startUp == nullptr) {
        // Without this controller the game could not go past the starter scene, so a wiring
        // mistake stops here with a clear message.
        throw std::logic_error("StarterSceneController: the registry has no GameInitializationController");
    }
    startUp->InitializeGame();
}

void StarterOptimization::Start() {
    StartRoutine(OneFrameWaiter());
}

engine::Routine StarterOptimization::OneFrameWaiter() {
    co_await engine::NextFrame();
    (void)platform::Sha256("The quick brown fox jumps over the lazy dog");
    (void)platform::Sha1("The quick brown fox jumps over the lazy dog");

    engine::TweenManager& tweens = GetRuntime().Tweens();
    engine::Sequence sequence = tweens.CreateSequence();
    const engine::Color black{0, 0, 0, 1};
    if (engine::GameObject* sample = SampleTransform.Get()) {
        // The tween's closures hold a handle, not a raw pointer, since the object may be destroyed
        // mid-tween. The getter then reports 1, the target value, and the setter does nothing.
        engine::Handle<engine::GameObject> held(sample);
        sequence.Insert(0,
                        tweens.To<float>([held] { return held ? held->GetTransform().Position().x : 1.0f; },
                                         [held](float x) {
                                             if (!held)
                                                 return;
                                             // The position is read afresh so that only x changes.
                                             engine::Vector3 p = held->GetTransform().Position();
                                             p.x = x;
                                             held->GetTransform().SetPosition(p);
                                         },
                                         1.0f, 0.25));
    }
    // The sample image and sprite fade to black alike.
    auto fadeToBlack = [&](auto held) {
        if (!held)
            return;
        // Each tween is inserted at time 0, so they run side by side: three tweens of 0.25 take
        // 0.25 altogether, not 0.75.
        sequence.Insert(0,
                        tweens.To<engine::Color>([held] { return held ? held->GetColor() : engine::Color{}; },
                                                 [held](engine::Color c) {
                                                     if (held)
                                                         held->SetColor(c);
                                                 },
                                                 black, 0.25));
    };
    fadeToBlack(SampleImage);
    fadeToBlack(SampleSprite);
    // The link ends the sequence with this component.
    sequence.SetLink(LifeToken()).OnComplete([] { engine::Console::Log("Optimization Completed!"); });
}

} // namespace Assets::Scripts
