#pragma once

// The device's advertising identifier, asked for asynchronously.
//
//   AdvertisingIdService ids;
//   bool asked = ids.RequestAdvertisingIdentifier([](const AdvertisingIdAnswer& answer) {
//       if (answer.Error.empty()) use(answer.Identifier);
//   });
//   ids.Poll();   // once per frame: delivers the answer, on the main thread
//
// A desktop has no advertising identifier, so unless a test scripts another answer every request is
// answered with an error text. An answer never comes from inside the request.
//
// Main thread only.

#include <functional>
#include <string>

#include "platform/PendingAnswers.h"

namespace platform {

struct AdvertisingIdAnswer {
    std::string Identifier;
    bool TrackingEnabled = false;
    std::string Error; // empty when the identifier was found
};

class AdvertisingIdService {
public:
    static constexpr const char* kNotAvailableError = "this device has no advertising identifier";

    // False when the platform refuses the request; the callback is then never called.
    bool RequestAdvertisingIdentifier(std::function<void(const AdvertisingIdAnswer&)> done);
    void Poll();

    // --- Scripting, for tests ---------------------------------------------------------------------
    void SetRefusesRequests(bool refuses) { _refuses = refuses; }
    // The answer of every later request.
    void SetAnswer(AdvertisingIdAnswer answer) { _answer = std::move(answer); }
    int RequestCount() const { return _requestCount; }

private:
    bool _refuses = false;
    AdvertisingIdAnswer _answer{{}, false, kNotAvailableError};
    int _requestCount = 0;
    PendingAnswers _pending;
};

} // namespace platform
