#pragma once

#include "board/ValuesFromSR.h"

#include "engine/Component.h"
#include "engine/Handle.h"

#include <vector>

namespace engine {
class GameObject;
class RectTransform;
class TweenManager;
} // namespace engine

namespace Assets::VornGames::Game::Scripts {
// One punch of everything listed: world objects by their position, interface rectangles by their anchored
// position; each comes back to where it was.
class CalvixScreenShakeController : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> transformsToShake;
    std::vector<engine::Handle<engine::RectTransform>> rectTransformsToShake;
    float duration = ValuesFromSR::shakeDuration;
    int vibrato = ValuesFromSR::vibrato;
    float elasticity = ValuesFromSR::elasticity;
    float punchWorldSpace = ValuesFromSR::punchWorldSpace;
    float punchScreenSpace = ValuesFromSR::punchScreenSpace;

    void SetTweens(engine::TweenManager* tweens) { _tweens = tweens; }
    void Shake();

private:
    engine::TweenManager* _tweens = nullptr;
};
} // namespace Assets::VornGames::Game::Scripts
