#pragma once

#include "engine/graphics/sprites/Sprite.h"

#include <string>

namespace vek {

struct MenuComponents;

// A fresh tree of one top-level sprite of a layout file, for a widget that code places: a slot or a panel
// beside its menu. Empty, with one log line, when the file cannot be read or lacks the sprite.
SpritePtr CreateLayoutSprite(MenuComponents* context, const std::string& file, const std::string& spriteName);

} // namespace vek
