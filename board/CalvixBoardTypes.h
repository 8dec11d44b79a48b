#pragma once

#include "engine/Color.h"
#include "engine/Vector3.h"
#include "plugins/VornGrid/VornGridPoint.h"

#include <cstdint>

// Value types the board rules are written in.
namespace Assets::VornGames::Game::Scripts {
using engine::Color32;

using engine::Vector3;

using Assets::Plugins::Vorn::VornGrid::Model::VornGridPoint;
} // namespace Assets::VornGames::Game::Scripts
