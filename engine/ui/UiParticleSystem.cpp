/*
 * Ages and moves interface particles each frame, then paints each as a square sprite around its
 * position. An ellipse stands in when no sprite is set.
 */
#include "engine/ui/UiParticleSystem.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

UiParticleSystem::UiParticleSystem() {
    RaycastTarget = false;
}

void UiParticleSystem::Update() {
    FadeTint();
    Advance();
}

void UiParticleSystem::Paint(UiPaintContext& context) {
    const Sprite sprite = _sprite ? *_sprite : Sprite::Ellipse("");
    const Color tint = DrawColor(context.alpha);
    const float half = _startSize * 0.5f;
    for (const UiParticle& p : _particles) {
        // Opacity falls linearly with age: 0.5 seconds into a lifetime of 2 leaves 0.75,
        // multiplied by the particle's and the tint's alpha.
        const float life = std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f);
        const Color color = (p.color * tint).WithAlpha(p.color.a * tint.a * life);
        if (color.a <= 0.0f) {
            continue;
        }
        const Rect box(p.position.x - half, p.position.y - half, _startSize, _startSize);
        PaintSprite(context.list, sprite, context.ScreenCorners(GetRectTransform(), box), color);
    }
}

} // namespace engine
