#pragma once

// The device's video player for the clips that ship with the game (the cross-promotion video). The
// desktop decodes no video: a clip is known by its resource path and its length, and it plays against
// the clock the player is given, so the game can draw its progress, react to its end and show what
// comes after. Notifications are delivered from Poll(), on the main thread, never inside a call.
//
//   VideoPlayer player([&] { return realSeconds(); });
//   player.Prepared = [&] { player.Play(); };
//   player.EndReached = [&] { ... };
//   if (player.LoadClip("CrossPromotion/Videos/quintara-cross-promotion-video")) player.Prepare();
//   player.Poll();   // once per frame

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class VideoPlayer {
public:
    using Clock = std::function<double()>; // seconds of real time

    struct Clip {
        std::string Path;
        double LengthSeconds = 0.0;
    };

    // The clips the application ships with.
    static std::vector<Clip> ShippedClips();

    explicit VideoPlayer(Clock clock, std::vector<Clip> clips = ShippedClips())
        : _clock(std::move(clock)), _clips(std::move(clips)) {}

    std::function<void()> Prepared;
    std::function<void()> EndReached;

    // Loads a clip from the application's resources; false (and nothing loaded) when none has that path.
    bool LoadClip(const std::string& path);
    void UnloadClip();
    bool HasClip() const { return _clip.has_value(); }

    // Readies the loaded clip; Prepared comes from the next Poll().
    void Prepare();
    bool IsPrepared() const { return _prepared; }
    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    // Back to the start of the clip.
    void SetFrameToStart();
    void ReleaseTargetTexture() { ++_textureReleases; }

    // Seconds into the clip, and its length (0 without a clip).
    double Time() const;
    double Length() const { return _clip ? _clip->LengthSeconds : 0.0; }

    void Poll();

    // --- For tests ----------------------------------------------------------------------------------
    int TextureReleases() const { return _textureReleases; }

private:
    Clock _clock;
    std::vector<Clip> _clips;
    std::optional<Clip> _clip;
    bool _preparing = false;
    bool _prepared = false;
    bool _playing = false;
    bool _endReported = false;
    double _playStartedAt = 0.0;
    double _timeAtStop = 0.0;
    int _textureReleases = 0;
};

} // namespace platform
