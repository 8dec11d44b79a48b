#pragma once

#include "engine/Runtime.h"

namespace testing_support {

// Polls a device service at the start of every frame of the runtime, as the game's service owner
// does. The service must outlive the runtime's frames.
template <class Service> void PollEachFrame(engine::Runtime& runtime, Service& service) {
    runtime.OnPhase(engine::FramePhase::Input).Add([&service] { service.Poll(); });
}

} // namespace testing_support
