#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Vector2.h"

namespace engine {

// What the world's and the interface's particle systems share: the emission cycle (a burst at the
// start of each cycle, a rate over time, once or looping) and the particles' flight (outwards in a cone
// around straight up, falling with gravity, gone at the end of their lifetime). Playing, stopping and
// clearing can reach the systems of the same kind on the children too.
//
// `Drawn` is the component the system draws as. `Particle` has `position` (x and y move), `velocity`,
// `age` and `lifetime`, and whatever else the system draws with. `System` has `StartSpeed` and makes
// each new particle with `NewParticle(velocity, lifetime)`; its `Restart()` runs when a play starts from
// rest, with no particle left.
template <class System, class Drawn, class Particle> class ParticleEmitter : public Drawn {
public:
    float Duration = 1.0f; // seconds of emission per cycle
    bool Looping = false;
    float StartLifetime = 0.8f;
    float Gravity = 0.0f;      // units per second squared, downwards
    float RateOverTime = 0.0f; // particles per second while emitting
    int Burst = 12;            // particles at the start of each cycle
    int MaxParticles = 200;
    float SpreadDegrees = 360.0f; // the emission cone around straight up
    bool UseUnscaledTime = false;
    unsigned Seed = 1;

    void Play(bool withChildren = true) {
        ForEachSystem(withChildren, [](System& p) {
            if (p._playing && p.IsEmitting())
                return;
            if (!p._playing && p._particles.empty())
                p.Restart();
            p._playing = true;
            p._time = 0.0f;
            p._emitCarry = 0.0f;
            p.Emit(p.Burst);
            p.ParticlesChanged();
        });
    }
    // Stops emitting; particles in flight live out their time unless `clear`.
    void Stop(bool withChildren = true, bool clear = false) {
        ForEachSystem(withChildren, [clear](System& p) {
            p._playing = false;
            if (clear && !p._particles.empty()) {
                p._particles.clear();
                p.ParticlesChanged();
            }
        });
    }
    void Clear(bool withChildren = true) {
        ForEachSystem(withChildren, [](System& p) {
            if (!p._particles.empty()) {
                p._particles.clear();
                p.ParticlesChanged();
            }
        });
    }
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _playing && (Looping || _time < Duration); }
    // Emitting or with particles still alive.
    bool IsAlive() const { return IsEmitting() || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }

    // Advances by `seconds` now, as a frame would.
    void Simulate(float seconds) {
        if (seconds <= 0.0f)
            return;
        const bool had = !_particles.empty();
        for (Particle& p : _particles) {
            p.age += seconds;
            p.velocity.y -= Gravity * seconds;
            p.position.x += p.velocity.x * seconds;
            p.position.y += p.velocity.y * seconds;
        }
        std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
        if (had)
            Self().ParticlesChanged();
        if (!_playing)
            return;
        _time += seconds;
        if (IsEmitting() && RateOverTime > 0.0f) {
            _emitCarry += RateOverTime * seconds;
            const int whole = static_cast<int>(_emitCarry);
            _emitCarry -= static_cast<float>(whole);
            Emit(whole);
        }
        if (Looping && _time >= Duration && Duration > 0.0f) {
            _time = std::fmod(_time, Duration);
            Emit(Burst);
        }
        if (!Looping && _time >= Duration && _particles.empty())
            _playing = false;
        if (!_particles.empty())
            Self().ParticlesChanged();
    }

protected:
    // One frame of the scene's clock (or of the unscaled one).
    void Advance() {
        Simulate(UseUnscaledTime ? this->GetTime().UnscaledDeltaTime() : this->GetTime().DeltaTime());
    }
    void Restart() {}
    // Told whenever the particles came, went or moved, for a system that keeps what it drew.
    void ParticlesChanged() {}

    std::vector<Particle> _particles;
    std::minstd_rand _rng{1};

private:
    System& Self() { return static_cast<System&>(*this); }

    void Emit(int count) {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int i = 0; i < count && static_cast<int>(_particles.size()) < MaxParticles; ++i) {
            const float angle = (unit(_rng) - 0.5f) * SpreadDegrees * std::numbers::pi_v<float> / 180.0f;
            const float speed = Self().StartSpeed * (0.5f + 0.5f * unit(_rng));
            const float lifetime = StartLifetime * (0.7f + 0.3f * unit(_rng));
            _particles.push_back(
                Self().NewParticle(Vector2(std::sin(angle), std::cos(angle)) * speed, lifetime));
        }
    }
    template <class F> void ForEachSystem(bool withChildren, F&& f) {
        if (!withChildren) {
            f(Self());
            return;
        }
        for (System* p : this->GetGameObject().template GetComponentsInChildren<System>(true))
            f(*p);
    }

    float _time = 0.0f;
    float _emitCarry = 0.0f;
    bool _playing = false;
};

} // namespace engine
