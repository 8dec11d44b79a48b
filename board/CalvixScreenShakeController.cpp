/*
 * Shakes the listed world objects and interface rectangles with one punch tween each, all sharing
 * duration, vibrato and elasticity. Strength is separate for the two groups, as world units and
 * anchored units differ in scale. Nothing moves until a tween manager is set.
 */
#include "board/CalvixScreenShakeController.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace Assets::VornGames::Game::Scripts {
void CalvixScreenShakeController::Shake() {
    if (!_tweens)
        return;
    for (const auto& handle : transformsToShake) {
        engine::GameObject* object = handle.Get();
        // A handle whose object is gone is skipped, and the rest still shake.
        if (!object)
            continue;
        engine::Transform* t = &object->GetTransform();
        _tweens
            ->Punch<engine::Vector3>([t] { return t->Position(); },
                                     [t](engine::Vector3 p) { t->SetPosition(p); },
                                     engine::Vector3::One() * punchWorldSpace, duration, vibrato, elasticity)
            .SetLink(object->LifeToken());
    }
    for (const auto& handle : rectTransformsToShake) {
        engine::RectTransform* rect = handle.Get();
        if (!rect)
            continue;
        _tweens
            ->Punch<engine::Vector2>([rect] { return rect->AnchoredPosition(); },
                                     [rect](engine::Vector2 p) { rect->SetAnchoredPosition(p); },
                                     engine::Vector2{1.0f, 1.0f} * punchScreenSpace, duration, vibrato,
                                     elasticity)
            .SetLink(rect->GetGameObject().LifeToken());
    }
}
} // namespace Assets::VornGames::Game::Scripts
