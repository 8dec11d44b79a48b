#pragma once

#include <optional>

#include "engine/Color.h"
#include "engine/ParticleEmitter.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/world/Renderer2D.h"

namespace engine {

struct WorldParticle {
    Vector3 position;
    Vector2 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
};

// A simple stand-in for particle effects: it emits small sprites from its position that fly outwards,
// fall with gravity and fade out over their lifetime (the emission and the flight: `ParticleEmitter`).
class ParticleSystem : public ParticleEmitter<ParticleSystem, Renderer2D, WorldParticle> {
public:
    float StartSpeed = 3.0f; // world units per second
    float StartSize = 0.2f;  // world units
    Color StartColor = Color::White();
    bool PlayOnAwake = false;
    std::optional<Sprite> ParticleSprite;

    void Paint(WorldPaintContext& context) override;

protected:
    void Awake() override;
    void Update() override { Advance(); }

private:
    friend class ParticleEmitter<ParticleSystem, Renderer2D, WorldParticle>;
    WorldParticle NewParticle(Vector2 velocity, float lifetime) const {
        return {GetTransform().Position(), velocity, 0.0f, lifetime};
    }
};

} // namespace engine
