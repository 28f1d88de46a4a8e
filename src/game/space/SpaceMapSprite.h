#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/textures/Texture.h"

namespace vek {

// A texture drawn centred at its node's position plus the offset, at its natural size times the scale.
struct SpaceMapSprite
{
    Texture texture;
    fpVector2 offset;
    float depth = 60.0f;
    float scale = 1.0f;
};

} // namespace vek
