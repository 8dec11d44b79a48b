#pragma once

#include "engine/Component.h"

namespace engine {
class ObjectPool;
class ParticleSystem;
} // namespace engine

namespace Assets::Scripts {
// A pooled particle effect. Whoever takes it from its pool hands the pool over; PlayParticle plays the
// effect and (re)starts the timer that returns the object to that pool.
class ParticleSpawner : public engine::Component {
public:
    engine::ParticleSystem* GetParticleSystem() const { return _particleSystem; }
    void SetParticleSystem(engine::ParticleSystem* system) { _particleSystem = system; }
    void SetPool(engine::ObjectPool* pool) { _pool = pool; }

    // Plays the effect; destroyTime seconds of game time later the object goes back to its pool.
    void PlayParticle(float destroyTime);
    // Stops the timer and returns the object to its pool now.
    void StopParticle();

protected:
    void Update() override;
    void OnDisable() override;

private:
    engine::ParticleSystem* _particleSystem = nullptr;
    engine::ObjectPool* _pool = nullptr;
    float _remaining = 0.0f;
    bool _timerRunning = false;
};
} // namespace Assets::Scripts
