#pragma once

#include <optional>
#include <random>
#include <vector>

#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/world/Renderer2D.h"

namespace engine {

// A simple stand-in for particle effects: it emits small sprites from its position that fly outwards,
// fall with gravity and fade out over their lifetime. Playing, stopping and clearing can reach the
// particle systems of its children too.
class ParticleSystem : public Renderer2D {
public:
    float Duration = 1.0f; // seconds of emission per cycle
    bool Looping = false;
    float StartLifetime = 0.8f;
    float StartSpeed = 3.0f; // world units per second
    float StartSize = 0.2f;  // world units
    Color StartColor = Color::White();
    float Gravity = 0.0f;      // world units per second squared, downwards
    float RateOverTime = 0.0f; // particles per second while emitting
    int Burst = 12;            // particles at the start of each cycle
    int MaxParticles = 200;
    float SpreadDegrees = 360.0f; // the emission cone around straight up
    bool PlayOnAwake = false;
    bool UseUnscaledTime = false;
    std::optional<Sprite> ParticleSprite;
    unsigned Seed = 1;

    void Play(bool withChildren = true);
    // Stops emitting; particles in flight live out their time unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _playing && (_looping() || _time < Duration); }
    // Emitting or with particles still alive.
    bool IsAlive() const { return IsEmitting() || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    // Advances by `seconds` now, as a frame would.
    void Simulate(float seconds);

    void Paint(WorldPaintContext& context) override;

protected:
    void Awake() override;
    void Update() override;

private:
    bool _looping() const { return Looping; }
    void Emit(int count);
    template <class F> void ForEachSystem(bool withChildren, F&& f);

    struct Particle {
        Vector3 position;
        Vector2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
    };
    std::vector<Particle> _particles;
    std::minstd_rand _rng{1};
    float _time = 0.0f;
    float _emitCarry = 0.0f;
    bool _playing = false;
};

} // namespace engine
