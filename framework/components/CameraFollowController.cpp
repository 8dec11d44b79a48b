/*
 * Keeps a camera at an offset from a target, smoothing each followed axis on its own, and plays a
 * combined move and turn for a win. SetTargetTransform jumps to a new target at once; LateUpdate
 * then follows it, carrying one velocity per axis from frame to frame. The win sequence writes the
 * same camera position as LateUpdate, but only LateUpdate heeds _shouldFollowTarget.
 */
#include "framework/components/CameraFollowController.h"

#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "plugins/VornExtensions/VornActionExtension.h"

#include <algorithm>

namespace Assets::VornGames::Common::Scripts {

// Moves a value towards its target like a critically damped spring. The caller must keep a
// separate velocity for each value and pass it back each frame. From 0 towards 10 at rest, with
// smoothTime 0.2 and deltaTime 0.1, x is 1 and decay about 0.368, which gives about 2.63 and a
// velocity of about 36.8.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The floor keeps the division below from meeting zero.
    smoothTime = std::max(0.0001f, smoothTime);
    if (deltaTime <= 0.0f) {
        // The velocity is left alone, so motion resumes after a frame with no time.
        return current;
    }
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) and stays between 0 and 1 for positive x, so a long frame cannot make
    // the motion blow up.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Catches an overshoot: a move from 0 to 10 that comes out at 10.3 is set to 10, and the
    // velocity is cleared so that it does not push past again.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

void CameraFollowController::Awake() {
    if (auto* camera = _cameraFollow.Get()) {
        _cameraFollowTransform = camera->GetGameObject();
    }
}

engine::Transform* CameraFollowController::CameraTransform() const {
    auto* camera = _cameraFollowTransform.Get();
    return camera != nullptr ? &camera->GetTransform() : nullptr;
}

void CameraFollowController::PrepareCamera() {
    // Stopped before the camera is placed; a running sequence would move it away again.
    StopWinSequence();
    _referenceVelocityX = _referenceVelocityY = _referenceVelocityZ = 0.0f;
    if (auto* camera = CameraTransform()) {
        camera->SetPosition(_initialCameraPosition);
        camera->SetRotation(_initialCameraRotation);
    }
}

void CameraFollowController::SetTargetTransform(engine::GameObject* target) {
    _targetTransform = target;
    // A null target ends the following and leaves the camera where it is.
    if (target != nullptr) {
        MoveCameraSharp();
    }
}

void CameraFollowController::MoveCameraSharp() {
    auto* camera = CameraTransform();
    auto* target = _targetTransform.Get();
    if (camera != nullptr && target != nullptr) {
        // All three axes are set, whatever the follow flags say.
        camera->SetPosition(target->GetTransform().Position() + _offset);
    }
}

void CameraFollowController::LateUpdate() {
    auto* camera = CameraTransform();
    auto* target = _targetTransform.Get();
    if (camera == nullptr || target == nullptr || !_shouldFollowTarget) {
        return;
    }
    const float dt = GetTime().DeltaTime();
    const engine::Vector3 goal = target->GetTransform().Position() + _offset;
    // Starting from the camera's own position leaves the axes that are not followed unchanged.
    engine::Vector3 position = camera->Position();
    if (_followX) {
        position.x = SmoothDamp(position.x, goal.x, _referenceVelocityX, _smoothTimeX, dt);
    }
    if (_followY) {
        position.y = SmoothDamp(position.y, goal.y, _referenceVelocityY, _smoothTimeY, dt);
    }
    if (_followZ) {
        position.z = SmoothDamp(position.z, goal.z, _referenceVelocityZ, _smoothTimeZ, dt);
    }
    camera->SetPosition(position);
}

void CameraFollowController::StartWinSequence(std::function<void()> onWinSequenceCompleted) {
    // Ends an earlier sequence first, so that two never drive the camera together.
    StopWinSequence();
    engine::Transform* camera = CameraTransform();
    if (camera == nullptr) {
        return;
    }
    auto& tweens = GetRuntime().Tweens();
    // The tweens below hold a raw pointer to the camera's transform, so the sequence is linked to
    // the life of the camera's object.
    const auto link = camera->GetGameObject().LifeToken();
    engine::Tween move = tweens
                             .To<engine::Vector3>([camera] { return camera->Position(); },
                                                  [camera](engine::Vector3 p) { camera->SetPosition(p); },
                                                  camera->Position() + _winSequenceMoveOffset, 0.8)
                             .SetEase(engine::Ease::OutQuad);
    // The angles turn by the full offset, not folded into the short way.
    engine::Tween turn = tweens
                             .To<engine::Vector3>([camera] { return camera->EulerAngles(); },
                                                  [camera](engine::Vector3 e) { camera->SetEulerAngles(e); },
                                                  camera->EulerAngles() + _winSequenceRotateOffset, 0.8)
                             .SetEase(engine::Ease::OutQuad);
    // Join runs the turn alongside the move, so the whole sequence takes 0.8 seconds, not 1.6.
    _winSequence = tweens.CreateSequence().Append(move).Join(turn).SetLink(link);
    _winSequence.OnComplete([this, done = std::move(onWinSequenceCompleted)] {
        // Cleared before the callback, so that a sequence started from it is not overwritten.
        _winSequence = {};
        Assets::Plugins::Vorn::VornExtensions::VornActionExtension::SafeInvoke(done);
    });
}

void CameraFollowController::StopWinSequence() {
    _winSequence.Kill();
    _winSequence = {};
}

} // namespace Assets::VornGames::Common::Scripts
