#include "engine/ui/UiParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace engine {

UiParticleSystem::UiParticleSystem() {
    RaycastTarget = false;
}

template <class F> void UiParticleSystem::ForEachSystem(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (UiParticleSystem* p : GetGameObject().GetComponentsInChildren<UiParticleSystem>(true)) {
        f(*p);
    }
}

void UiParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](UiParticleSystem& p) {
        if (p._playing && p.IsEmitting()) {
            return;
        }
        if (!p._playing && p._particles.empty()) {
            p._rng.seed(p.Seed);
            p._nextColor = 0;
        }
        p._playing = true;
        p._time = 0.0f;
        p._emitCarry = 0.0f;
        p.Emit(p.Burst);
    });
}

void UiParticleSystem::Stop(bool withChildren, bool clear) {
    ForEachSystem(withChildren, [clear](UiParticleSystem& p) {
        p._playing = false;
        if (clear) {
            p._particles.clear();
        }
    });
}

void UiParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](UiParticleSystem& p) { p._particles.clear(); });
}

void UiParticleSystem::Emit(int count) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < MaxParticles; ++i) {
        const float angle = (unit(_rng) - 0.5f) * SpreadDegrees * std::numbers::pi_v<float> / 180.0f;
        const float speed = StartSpeed * (0.5f + 0.5f * unit(_rng));
        const Color color =
            StartColors.empty() ? Color::White() : StartColors[_nextColor++ % StartColors.size()];
        _particles.push_back({Vector2(0.0f, 0.0f), Vector2(std::sin(angle), std::cos(angle)) * speed, 0.0f,
                              StartLifetime * (0.7f + 0.3f * unit(_rng)), color});
    }
}

void UiParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) {
        return;
    }
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity.y -= Gravity * dt;
        p.position += p.velocity * dt;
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

void UiParticleSystem::Update() {
    Graphic::Update();
    Simulate(UseUnscaledTime ? GetTime().UnscaledDeltaTime() : GetTime().DeltaTime());
}

void UiParticleSystem::Paint(UiPaintContext& context) {
    const Sprite sprite = ParticleSprite ? *ParticleSprite : Sprite::Ellipse("");
    const Color tint = DrawColor(context.alpha);
    const float half = StartSize * 0.5f;
    for (const Particle& p : _particles) {
        const float life = std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f);
        const Color color = (p.color * tint).WithAlpha(p.color.a * tint.a * life);
        if (color.a <= 0.0f) {
            continue;
        }
        const Rect box(p.position.x - half, p.position.y - half, StartSize, StartSize);
        PaintSprite(context.list, sprite, context.ScreenCorners(GetRectTransform(), box), color);
    }
}

} // namespace engine
