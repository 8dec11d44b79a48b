#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/world/Physics2D.h"

namespace Assets::VornGames::Common::Scripts {

// Fades a sound by how far the listener is from the nearest point of a 2D box: full volume at
// `_minDistance` or nearer, silent at `_maxDistance` or farther. The volume the source had when this
// component came to life is the full volume.
class ClosestPoint2DAudioController : public engine::Component {
public:
    engine::Handle<engine::GameObject> _listenerTransform;
    engine::Handle<engine::AudioSource> _audioSource;
    engine::Handle<engine::BoxCollider2D> _audioSourceCollider;
    float _minDistance = 0.0f;
    float _maxDistance = 0.0f;

    float CalculateAudioSourceVolume(float distance) const;

protected:
    void Awake() override;
    void Update() override;

private:
    float _initialAudioSourceVolume = 1.0f;
};

} // namespace Assets::VornGames::Common::Scripts
