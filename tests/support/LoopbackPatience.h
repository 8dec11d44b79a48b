#pragma once

#include <chrono>

namespace testing_support {

// How long a test waits for an answer from a loopback thread or a child process before the wait counts
// as failed: far longer than any answer takes, on a machine as loaded as it gets. A wait always ends as
// soon as what it waits for has happened; it never lasts a fixed time.
inline constexpr std::chrono::seconds kLoopbackPatience{60};

} // namespace testing_support
