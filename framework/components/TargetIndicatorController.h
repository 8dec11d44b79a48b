#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Quaternion.h"

namespace Assets::VornGames::Common::Scripts {

// The turn that looks along `forward` (+z onto it) with +y as near `up` as it can be; no turn for a
// zero direction.
engine::Quaternion LookRotation(engine::Vector3 forward, engine::Vector3 up = {0.0f, 1.0f, 0.0f});

// Turns an indicator about its vertical axis each frame so that its local +x points at the target;
// the indicator's own tilt (its x angle) stays.
class TargetIndicatorController : public engine::Component {
public:
    engine::Handle<engine::GameObject> _indicatorParent;

    void SetTargetTransform(engine::GameObject* target) { _targetTransform = target; }

protected:
    void Update() override;

private:
    engine::Handle<engine::GameObject> _targetTransform;
};

} // namespace Assets::VornGames::Common::Scripts
