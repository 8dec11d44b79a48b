#pragma once

// The store's in-app review service: a review flow is requested, which hands back the information for
// one review card, and then launched with it. The desktop has no store to rate the game in, so by
// default the request fails and the game falls back to the store page; tests script a working service
// and its failures. Answers are delivered from Poll(), on the main thread, never inside the call.
//
//   InAppReview review({.Available = true});
//   review.RequestReviewFlow([&](std::optional<InAppReview::ReviewInfo> info, int error) { ... });
//   review.Poll();   // once per frame

#include <functional>
#include <optional>

#include "platform/PendingAnswers.h"

namespace platform {

class InAppReview {
public:
    // What a granted request hands back, good for one launch.
    struct ReviewInfo {
        int Id = 0;
    };
    static constexpr int kNoError = 0;
    static constexpr int kUnavailable = -1;

    struct Settings {
        bool Available = false; // a store that can show a review card
    };

    InAppReview() : InAppReview(Settings{}) {}
    explicit InAppReview(Settings settings) : _settings(settings) {}

    // Ends with review information, or with none and an error code.
    void RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, int error)> done);
    // Ends with kNoError once the card was shown (or the store chose not to show it), else an error.
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void(int error)> done);

    void Poll();

    // --- Scripting, for tests ---------------------------------------------------------------------
    void SetAvailable(bool available) { _settings.Available = available; }
    // The next launch fails with this code.
    void ScriptLaunchFailure(int error) { _launchFailure = error; }
    int RequestCount() const { return _requests; }
    int LaunchCount() const { return _launches; }

private:
    Settings _settings;
    std::optional<int> _launchFailure;
    int _requests = 0;
    int _launches = 0;
    int _nextId = 1;
    PendingAnswers _pending;
};

} // namespace platform
