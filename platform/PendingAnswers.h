#pragma once

#include <deque>
#include <functional>

namespace platform {

// Answers a device service has queued for its next poll.
using PendingAnswers = std::deque<std::function<void()>>;

// Runs the queued answers; those queued while they run wait for the next poll. A poll with nothing queued
// does nothing (it runs every frame).
inline void DeliverPending(PendingAnswers& pending) {
    if (pending.empty()) {
        return;
    }
    PendingAnswers due;
    due.swap(pending);
    for (auto& answer : due) {
        answer();
    }
}

} // namespace platform
