#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/Color.h"
#include "engine/ParticleEmitter.h"
#include "engine/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct UiParticle {
    Vector2 position; // in the element's own space, from its pivot
    Vector2 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    Color color;
};

// The particle stand-in for interface screens: drawn on its canvas in hierarchy order like any other
// graphic, so that it shows over the panels of a popup or a page (the world's `ParticleSystem` draws
// under every canvas). Particles start at the element's pivot, fly outwards in canvas units, fall with
// gravity and fade out over their lifetime (the emission and the flight: `ParticleEmitter`); they move
// with the element. A play from rest starts the same sequence again. It never takes touches.
class UiParticleSystem : public ParticleEmitter<UiParticleSystem, Graphic, UiParticle> {
public:
    UiParticleSystem();

    float StartSpeed = 300.0f; // canvas units per second
    // Drawn in turn, one colour per particle, each tinted by the graphic's colour (white when empty).
    std::vector<Color> StartColors;
    float StartSize() const { return _startSize; } // canvas units
    void SetStartSize(float size) { SetDrawn(_startSize, size); }
    const std::optional<Sprite>& ParticleSprite() const { return _sprite; }
    void SetParticleSprite(const std::optional<Sprite>& sprite) { SetDrawn(_sprite, sprite); }

    void Paint(UiPaintContext& context) override;

protected:
    void Update() override;

private:
    friend class ParticleEmitter<UiParticleSystem, Graphic, UiParticle>;
    // Particles came, went or moved.
    void ParticlesChanged() { MarkPaintChanged(); }
    UiParticle NewParticle(Vector2 velocity, float lifetime) {
        const Color color =
            StartColors.empty() ? Color::White() : StartColors[_nextColor++ % StartColors.size()];
        return {Vector2(0.0f, 0.0f), velocity, 0.0f, lifetime, color};
    }
    void Restart() {
        _rng.seed(Seed);
        _nextColor = 0;
    }

    std::size_t _nextColor = 0;
    float _startSize = 18.0f;
    std::optional<Sprite> _sprite;
};

} // namespace engine
