#pragma once

#include "engine/Component.h"

namespace Assets::Scripts {

// An empty service component, kept for its registry field.
class AppleSignInController : public engine::Component {};

} // namespace Assets::Scripts
