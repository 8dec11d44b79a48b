/*
 * Counts down a pooled effect's lifetime in Update and hands its object back to the pool, or does
 * so early through StopParticle.
 */
#include "framework/particles/ParticleSpawner.h"

#include "engine/GameObject.h"
#include "engine/ObjectPool.h"
#include "engine/Time.h"
#include "engine/world/ParticleSystem.h"

namespace Assets::Scripts {
void ParticleSpawner::PlayParticle(float destroyTime) {
    if (_particleSystem) {
        _particleSystem->Clear();
        _particleSystem->Play();
    }
    _remaining = destroyTime;
    _timerRunning = true;
}

void ParticleSpawner::StopParticle() {
    _timerRunning = false;
    // The timer may have returned the object already, so the pool is asked whether it still counts
    // as spawned.
    if (_pool && !IsDestroyRequested() && _pool->IsSpawned(GetGameObject()))
        _pool->Despawn(GetGameObject());
}

void ParticleSpawner::Update() {
    if (!_timerRunning)
        return;
    _remaining -= GetTime().DeltaTime();
    if (_remaining > 0.0f)
        return;
    _timerRunning = false;
    if (_pool)
        _pool->Despawn(GetGameObject());
}

void ParticleSpawner::OnDisable() {
    // Cancels the countdown, so an earlier play cannot despawn a reused object.
    _timerRunning = false;
}
} // namespace Assets::Scripts
