#pragma once

#include <optional>
#include <random>
#include <vector>

#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// The particle stand-in for interface screens: drawn on its canvas in hierarchy order like any other
// graphic, so that it shows over the panels of a popup or a page (the world's `ParticleSystem` draws
// under every canvas). Particles start at the element's pivot, fly outwards in canvas units, fall with
// gravity and fade out over their lifetime; they move with the element. Playing, stopping and clearing
// can reach the systems of its children too. It never takes touches.
class UiParticleSystem : public Graphic {
public:
    UiParticleSystem();

    float Duration = 1.0f; // seconds of emission per cycle
    bool Looping = false;
    float StartLifetime = 0.8f;
    float StartSpeed = 300.0f; // canvas units per second
    float StartSize = 18.0f;   // canvas units
    float Gravity = 0.0f;      // canvas units per second squared, downwards
    float RateOverTime = 0.0f; // particles per second while emitting
    int Burst = 12;            // particles at the start of each cycle
    int MaxParticles = 200;
    float SpreadDegrees = 360.0f; // the emission cone around straight up
    bool UseUnscaledTime = false;
    // Drawn in turn, one colour per particle, each tinted by the graphic's colour (white when empty).
    std::vector<Color> StartColors;
    std::optional<Sprite> ParticleSprite;
    unsigned Seed = 1;

    void Play(bool withChildren = true);
    // Stops emitting; particles in flight live out their time unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _playing && (Looping || _time < Duration); }
    // Emitting or with particles still alive.
    bool IsAlive() const { return IsEmitting() || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    // Advances by `seconds` now, as a frame would.
    void Simulate(float seconds);

    void Paint(UiPaintContext& context) override;

protected:
    void Update() override;

private:
    void Emit(int count);
    template <class F> void ForEachSystem(bool withChildren, F&& f);

    struct Particle {
        Vector2 position; // in the element's own space, from its pivot
        Vector2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        Color color;
    };
    std::vector<Particle> _particles;
    std::minstd_rand _rng{1};
    std::size_t _nextColor = 0;
    float _time = 0.0f;
    float _emitCarry = 0.0f;
    bool _playing = false;
};

} // namespace engine
