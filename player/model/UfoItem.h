#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/Renderer2D.h"

namespace Assets::Scripts {

// The flying saucer of the scene: what its animation, its collect flight and its effects are made of,
// set where the scene is built. It has no behaviour of its own.
class UfoItem : public engine::Component {
public:
    engine::Handle<engine::GameObject> Animator;          // the object whose animation plays
    engine::Handle<engine::GameObject> CollectTarget;     // where collected items fly to
    engine::Handle<engine::GameObject> CollectItemParent; // the parent of the flying collect items
    engine::Handle<engine::GameObject> LightEffect;
    engine::Handle<engine::ParticleSystem> BeamUpEffect;
    engine::Handle<engine::Renderer2D> BeamUpEffectRenderer;
};

} // namespace Assets::Scripts
