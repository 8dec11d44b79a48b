/*
 * Queues each accepted request with a copy of the answer current at that moment, so a later
 * SetAnswer does not change it.
 */
#include "platform/AdvertisingIdService.h"

namespace platform {

bool AdvertisingIdService::RequestAdvertisingIdentifier(
    std::function<void(const AdvertisingIdAnswer&)> done) {
    ++_requestCount;
    if (_refuses) {
        return false;
    }
    _pending.push_back([answer = _answer, done = std::move(done)] {
        if (done)
            done(answer);
    });
    return true;
}

void AdvertisingIdService::Poll() {
    DeliverPending(_pending);
}

} // namespace platform
