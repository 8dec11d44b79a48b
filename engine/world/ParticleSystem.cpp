/*
 * Starts the particle system on waking and paints its particles as upright squares that turn more
 * transparent with age.
 */
#include "engine/world/ParticleSystem.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/world/Camera.h"

namespace engine {

void ParticleSystem::Awake() {
    // Seeded before Play, so that nothing started there draws from an unseeded generator.
    _rng.seed(Seed);
    if (PlayOnAwake) {
        Play(false);
    }
}

void ParticleSystem::Paint(WorldPaintContext& context) {
    const Sprite sprite = ParticleSprite ? *ParticleSprite : Sprite::Ellipse("");
    for (const WorldParticle& p : _particles) {
        // At age 0.5 of a lifetime of 2, 0.75 of the alpha is left.
        const float life = std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f);
        const float half = StartSize * 0.5f;
        const Vector2 a = context.ToScreen(p.position - Vector3(half, half, 0));
        const Vector2 b = context.ToScreen(p.position + Vector3(half, half, 0));
        PaintSprite(context.list, sprite, {a, Vector2(a.x, b.y), b, Vector2(b.x, a.y)},
                    StartColor.WithAlpha(StartColor.a * life));
    }
}

} // namespace engine
