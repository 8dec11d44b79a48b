#pragma once

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/ViewLayout.h"

namespace Assets::Scripts::Ui {

// The game's one picture of gold: a coin (a disc with a darker rim and a ring struck in). Stars are the
// star icon in Palette::Star; nothing else shows gold. Returns the coin's outer disc.
engine::Image& GoldIcon(engine::GameObject& parent, const Place& place);
// The same coin drawn on `root` itself, filling its rectangle.
engine::Image& GoldCoin(engine::GameObject& root);

} // namespace Assets::Scripts::Ui
