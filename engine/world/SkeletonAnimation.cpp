/*
 * Plays named clips on numbered tracks as clocks that raise events; no pose is worked out. Update
 * passes the frame's time to Advance, which moves each track in turn, raises the events it passes
 * and reports each completed play. Tracks refer to clips by name and look them up at each Advance.
 */
#include "engine/world/SkeletonAnimation.h"

#include <algorithm>

#include "engine/Time.h"

namespace engine {

void SkeletonAnimation::AddClip(Clip clip) {
    // Advance walks the events in list order, so they must be sorted by time.
    std::sort(clip.events.begin(), clip.events.end(),
              [](const TimedEvent& a, const TimedEvent& b) { return a.time < b.time; });
    // A track already playing a clip of this name keeps the duration it copied, but takes its
    // events from the new clip.
    std::erase_if(_clips, [&](const Clip& c) { return c.name == clip.name; });
    _clips.push_back(std::move(clip));
}

bool SkeletonAnimation::HasClip(const std::string& name) const {
    return std::any_of(_clips.begin(), _clips.end(), [&](const Clip& c) { return c.name == name; });
}

SkeletonAnimation::TrackEntry* SkeletonAnimation::SetAnimation(int track, const std::string& name,
                                                               bool loop) {
    auto clip = std::find_if(_clips.begin(), _clips.end(), [&](const Clip& c) { return c.name == name; });
    if (clip == _clips.end() || track < 0) {
        return nullptr;
    }
    if (static_cast<int>(_tracks.size()) <= track) {
        _tracks.resize(track + 1);
    }
    _tracks[track] = TrackEntry{track, name, loop, 0.0f, clip->duration, 1.0f};
    // The pointer leads into _tracks: starting a higher track may move the storage, and the entry
    // is gone once a play without looping ends.
    return &*_tracks[track];
}

const SkeletonAnimation::TrackEntry* SkeletonAnimation::Current(int track) const {
    return track >= 0 && track < static_cast<int>(_tracks.size()) && _tracks[track] ? &*_tracks[track]
                                                                                    : nullptr;
}

void SkeletonAnimation::ClearTracks() {
    _tracks.clear();
}

void SkeletonAnimation::Advance(float seconds) {
    for (std::size_t t = 0; t < _tracks.size(); ++t) {
        if (!_tracks[t]) {
            continue;
        }
        auto clip = std::find_if(_clips.begin(), _clips.end(),
                                 [&](const Clip& c) { return c.name == _tracks[t]->animation; });
        if (clip == _clips.end()) {
            continue;
        }
        // Both scales are applied once, so the loop below counts in clip time. A result of zero or
        // less raises nothing.
        float remaining = seconds * TimeScale * _tracks[t]->timeScale;
        while (remaining > 0.0f && _tracks[t]) {
            // Copy: a handler may replace or clear the track.
            TrackEntry entry = *_tracks[t];
            const float before = entry.time;
            // Stopping at the clip's end lets one long frame span several plays: at 0.75 of a
            // looping 1-second clip, 0.5 seconds is split into 0.25 up to the end and 0.25 into
            // the next play.
            const float step = std::min(remaining, std::max(0.0f, entry.duration - before));
            const float after = before + step;
            remaining -= step;
            for (const TimedEvent& e : clip->events) {
                // The span excludes its start and includes its end, so no event is raised twice
                // across two steps. Events at time 0 need the extra clause, or no step would reach
                // them.
                if (e.time <= after && (e.time > before || (before == 0.0f && e.time == 0.0f))) {
                    OnEvent.Invoke(entry, e.name);
                    if (!_tracks[t] || _tracks[t]->animation != entry.animation ||
                        _tracks[t]->time != before) {
                        break;
                    }
                }
            }
            if (!_tracks[t] || _tracks[t]->animation != entry.animation || _tracks[t]->time != before) {
                break; // replaced by a handler
            }
            _tracks[t]->time = after;
            if (after >= entry.duration) {
                TrackEntry done = *_tracks[t];
                // A loop of zero length is ended like a single play, since it would never use up
                // the remaining time.
                if (entry.loop && entry.duration > 0.0f) {
                    _tracks[t]->time = 0.0f;
                    OnComplete.Invoke(done);
                    continue;
                }
                // Emptied before OnComplete, so that an animation started by the handler is not
                // wiped out afterwards.
                _tracks[t].reset();
                OnComplete.Invoke(done);
                break;
            }
            if (step <= 0.0f) {
                break;
            }
        }
    }
}

void SkeletonAnimation::Update() {
    Advance(UseUnscaledTime ? GetTime().UnscaledDeltaTime() : GetTime().DeltaTime());
}

} // namespace engine
