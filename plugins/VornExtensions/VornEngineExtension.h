#pragma once

namespace Assets::Plugins::Vorn::VornExtensions {

// Kept as a home for engine helpers; it has none yet.
class VornEngineExtension {};

} // namespace Assets::Plugins::Vorn::VornExtensions
