#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {

// A stand-in for skeletal animations: named clips with durations and timed events, played on tracks.
// It raises each event as its time passes and a completion at the end of each play (every loop, too).
class SkeletonAnimation : public Component {
public:
    struct TimedEvent {
        float time;
        std::string name;
    };
    struct Clip {
        std::string name;
        float duration = 1.0f;
        std::vector<TimedEvent> events;
    };
    struct TrackEntry {
        int track = 0;
        std::string animation;
        bool loop = false;
        float time = 0.0f;
        float duration = 0.0f;
        float timeScale = 1.0f;
    };

    float TimeScale = 1.0f;
    bool UseUnscaledTime = false;

    // Raised with the track entry and the event's name.
    Event<const TrackEntry&, const std::string&> OnEvent;
    Event<const TrackEntry&> OnComplete;

    void AddClip(Clip clip);
    bool HasClip(const std::string& name) const;
    // Starts the clip on the track, replacing what it played; null for an unknown clip.
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    const TrackEntry* Current(int track) const;
    void ClearTracks();
    // Clears the tracks and returns to the setup pose (no clip applied).
    void SetToSetupPose() { ClearTracks(); }
    // Advances by `seconds` now, as a frame would.
    void Advance(float seconds);

protected:
    void Update() override;

private:
    std::vector<Clip> _clips;
    std::vector<std::optional<TrackEntry>> _tracks;
};

} // namespace engine
