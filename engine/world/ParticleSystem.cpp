#include "engine/world/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/world/Camera.h"

namespace engine {

template <class F> void ParticleSystem::ForEachSystem(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        f(*p);
    }
}

void ParticleSystem::Awake() {
    _rng.seed(Seed);
    if (PlayOnAwake) {
        Play(false);
    }
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& p) {
        if (p._playing && p.IsEmitting()) {
            return;
        }
        p._playing = true;
        p._time = 0.0f;
        p._emitCarry = 0.0f;
        p.Emit(p.Burst);
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEachSystem(withChildren, [clear](ParticleSystem& p) {
        p._playing = false;
        if (clear) {
            p._particles.clear();
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& p) { p._particles.clear(); });
}

void ParticleSystem::Emit(int count) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const Vector3 origin = GetTransform().Position();
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < MaxParticles; ++i) {
        const float angle = (unit(_rng) - 0.5f) * SpreadDegrees * std::numbers::pi_v<float> / 180.0f;
        const float speed = StartSpeed * (0.5f + 0.5f * unit(_rng));
        _particles.push_back({origin, Vector2(std::sin(angle), std::cos(angle)) * speed, 0.0f,
                              StartLifetime * (0.7f + 0.3f * unit(_rng))});
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) {
        return;
    }
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity.y -= Gravity * dt;
        p.position += Vector3(p.velocity.x * dt, p.velocity.y * dt, 0.0f);
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!_playing) {
        return;
    }
    _time += dt;
    if (IsEmitting() && RateOverTime > 0.0f) {
        _emitCarry += RateOverTime * dt;
        const int whole = static_cast<int>(_emitCarry);
        _emitCarry -= static_cast<float>(whole);
        Emit(whole);
    }
    if (Looping && _time >= Duration && Duration > 0.0f) {
        _time = std::fmod(_time, Duration);
        Emit(Burst);
    }
    if (!Looping && _time >= Duration && _particles.empty()) {
        _playing = false;
    }
}

void ParticleSystem::Update() {
    Simulate(UseUnscaledTime ? GetTime().UnscaledDeltaTime() : GetTime().DeltaTime());
}

void ParticleSystem::Paint(WorldPaintContext& context) {
    const Sprite sprite = ParticleSprite ? *ParticleSprite : Sprite::Ellipse("");
    for (const Particle& p : _particles) {
        const float life = std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f);
        const float half = StartSize * 0.5f;
        const Vector2 a = context.ToScreen(p.position - Vector3(half, half, 0));
        const Vector2 b = context.ToScreen(p.position + Vector3(half, half, 0));
        PaintSprite(context.list, sprite, {a, Vector2(a.x, b.y), b, Vector2(b.x, a.y)},
                    StartColor.WithAlpha(StartColor.a * life));
    }
}

} // namespace engine
