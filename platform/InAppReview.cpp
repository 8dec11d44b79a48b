/*
 * Plays a store's review service by queueing answers that Poll() hands over. Each outcome is fixed
 * at the call, so later scripting does not alter it.
 */
#include "platform/InAppReview.h"

namespace platform {

void InAppReview::RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, int error)> done) {
    ++_requests;
    const bool available = _settings.Available;
    const int id = _nextId++;
    _pending.push_back([available, id, done = std::move(done)] {
        if (!done) {
            return;
        }
        if (available) {
            done(ReviewInfo{id}, kNoError);
        } else {
            done(std::nullopt, kUnavailable);
        }
    });
}

void InAppReview::LaunchReviewFlow(const ReviewInfo&, std::function<void(int error)> done) {
    ++_launches;
    const int error = _settings.Available ? _launchFailure.value_or(kNoError) : kUnavailable;
    // A scripted failure is used up by one launch, even if the service was unavailable and
    // kUnavailable was reported instead.
    _launchFailure.reset();
    _pending.push_back([error, done = std::move(done)] {
        if (done) {
            done(error);
        }
    });
}

void InAppReview::Poll() {
    DeliverPending(_pending);
}

} // namespace platform
