/*
 * Sets the source's volume each frame from the distance between the listener and the nearest point
 * of the collider, scaling the fade of CalculateDistanceVolume by the volume captured in Awake.
 */
#include "framework/components/ClosestPoint2DAudioController.h"

#include "engine/GameObject.h"
#include "framework/components/Serializer.h"

namespace Assets::VornGames::Common::Scripts {

float ClosestPoint2DAudioController::CalculateAudioSourceVolume(float distance) const {
    return CalculateDistanceVolume(_initialAudioSourceVolume, distance, _minDistance, _maxDistance);
}

void ClosestPoint2DAudioController::Awake() {
    if (auto* source = _audioSource.Get()) {
        // Captured before Update starts overwriting the source's volume; scaling the current
        // volume instead would compound the fade frame after frame.
        _initialAudioSourceVolume = source->Volume();
    }
}

void ClosestPoint2DAudioController::Update() {
    auto* listener = _listenerTransform.Get();
    auto* source = _audioSource.Get();
    auto* collider = _audioSourceCollider.Get();
    if (listener == nullptr || source == nullptr || collider == nullptr) {
        return;
    }
    // Dropping z keeps the listener's depth out of the distance.
    const engine::Vector2 listenerPoint = listener->GetTransform().Position().XY();
    const float distance = (collider->ClosestPoint(listenerPoint) - listenerPoint).Magnitude();
    source->SetVolume(CalculateAudioSourceVolume(distance));
}

} // namespace Assets::VornGames::Common::Scripts
