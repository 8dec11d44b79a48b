#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Quaternion.h"
#include "engine/tween/Tween.h"
#include "engine/world/Camera.h"

namespace Assets::VornGames::Common::Scripts {

// Critically damped smoothing of `current` toward `target` over about `smoothTime` seconds, carrying
// `velocity` from call to call; it never overshoots the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

// A 3D camera that follows a target smoothly, axis by axis, at a fixed offset, and can play a short
// win move (a drift and a turn).
class CameraFollowController : public engine::Component {
public:
    engine::Handle<engine::Camera> _cameraFollow;
    bool _followX = false;
    bool _followY = false;
    bool _followZ = false;
    float _smoothTimeX = 0.0f;
    float _smoothTimeY = 0.15f;
    float _smoothTimeZ = 0.15f;
    engine::Vector3 _offset;
    engine::Vector3 _winSequenceMoveOffset{-3.0f, -15.0f, 1.0f};
    engine::Vector3 _winSequenceRotateOffset{-20.0f, 10.0f, 0.0f};
    engine::Vector3 _initialCameraPosition{0.0f, 17.0f, 8.0f};
    engine::Quaternion _initialCameraRotation = engine::Quaternion::Euler(62.0f, 0.0f, 0.0f);

    // Stops the win move, forgets the smoothing speed and puts the camera at its start placement.
    void PrepareCamera();
    void SetFollowTargetStatus(bool follow) { _shouldFollowTarget = follow; }
    // Sets the target; the camera jumps to it (plus the offset) at once.
    void SetTargetTransform(engine::GameObject* target);
    // Sets the target; the camera keeps gliding from where it is.
    void ChangeTargetTransform(engine::GameObject* target) { _targetTransform = target; }
    void StartWinSequence(std::function<void()> onWinSequenceCompleted);
    void StopWinSequence();
    float GetCameraOffsetZ() const { return _offset.z; }
    bool IsWinSequenceRunning() const { return _winSequence.IsAlive(); }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override { StopWinSequence(); }

private:
    void MoveCameraSharp();
    engine::Transform* CameraTransform() const;

    engine::Handle<engine::GameObject> _cameraFollowTransform;
    engine::Handle<engine::GameObject> _targetTransform;
    bool _shouldFollowTarget = false;
    float _referenceVelocityX = 0.0f;
    float _referenceVelocityY = 0.0f;
    float _referenceVelocityZ = 0.0f;
    engine::Sequence _winSequence;
};

} // namespace Assets::VornGames::Common::Scripts
