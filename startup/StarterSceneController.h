#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "plugins/VornLog/VornLogController.h"

namespace engine {
class GameObject;
class Image;
class SpriteRenderer;
} // namespace engine

namespace Assets::Scripts {

class GameInitializationController;

// The starter scene's component: in its start step it hands over to the start-up.
class StarterSceneController : public engine::Component {
protected:
    void Start() override;

private:
    engine::Handle<GameInitializationController> _gameInitializationController;
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "StarterSceneController"};
};

// A warm-up of the starter scene: one frame in, it runs the hash functions once and one short tween
// sequence over three sample objects. It changes no game state.
class StarterOptimization : public engine::Component {
public:
    engine::Handle<engine::GameObject> SampleTransform;
    engine::Handle<engine::Image> SampleImage;
    engine::Handle<engine::SpriteRenderer> SampleSprite;

protected:
    void Start() override;

private:
    engine::Routine OneFrameWaiter();
};

} // namespace Assets::Scripts
