/*
 * Simulates clip playback against a supplied clock. LoadClip selects a known clip, Prepare only
 * raises a flag, and the next Poll turns that flag into readiness; until then Play does nothing.
 * The position comes from the clock while playing and from a saved offset while stopped, and Poll
 * also detects the end.
 */
#include "platform/VideoPlayer.h"

#include <algorithm>

namespace platform {

std::vector<VideoPlayer::Clip> VideoPlayer::ShippedClips() {
    return {{"CrossPromotion/Videos/quintara-cross-promotion-video", 15.0}};
}

bool VideoPlayer::LoadClip(const std::string& path) {
    Stop();
    _clip.reset();
    _prepared = false;
    _preparing = false;
    for (const Clip& clip : _clips) {
        if (clip.Path == path) {
            _clip = clip;
            return true;
        }
    }
    return false;
}

void VideoPlayer::UnloadClip() {
    Stop();
    _clip.reset();
    _prepared = false;
    _preparing = false;
}

void VideoPlayer::Prepare() {
    if (_clip) {
        _preparing = true;
    }
}

void VideoPlayer::Play() {
    if (!_prepared || _playing) {
        return;
    }
    _playing = true;
    _endReported = false;
    // Backdates the start so that play resumes: stopped at 4 s with the clock at 100 gives 96, so
    // at 101 Time() reads 5.
    _playStartedAt = _clock() - _timeAtStop;
}

void VideoPlayer::Stop() {
    if (_playing) {
        _timeAtStop = Time();
    }
    _playing = false;
}

void VideoPlayer::SetFrameToStart() {
    _timeAtStop = 0.0;
    if (_playing) {
        _playStartedAt = _clock();
    }
}

double VideoPlayer::Time() const {
    if (!_clip) {
        return 0.0;
    }
    const double time = _playing ? _clock() - _playStartedAt : _timeAtStop;
    return std::min(time, _clip->LengthSeconds);
}

void VideoPlayer::Poll() {
    if (_preparing) {
        _preparing = false;
        _prepared = true;
        if (Prepared) {
            Prepared();
        }
    }
    if (_playing && !_endReported && Time() >= Length()) {
        // The state is settled before the handler runs, so EndReached may rewind and play again.
        _endReported = true;
        _timeAtStop = Length();
        _playing = false;
        if (EndReached) {
            EndReached();
        }
    }
}

} // namespace platform
