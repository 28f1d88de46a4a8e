#pragma once

#include "engine/foundation/math/fpVector2.h"

#include <pugixml.hpp>

namespace vek {

// Where a backdrop body sits, or goes when it leaves.
struct BackdropTransform
{
    fpVector2 position{0.0f, 0.0f};
    fpVector2 scale{1.0f, 1.0f};
    float rotation = 0.0f; // radians; degrees in the file
    float depth = 0.0f;

    // Reads the attributes "Pos", "Scale", "Rot" and "Depth" onto the transform; each absent one, and an
    // absent element, keeps its value.
    void Parse(const pugi::xml_node& element);
};

} // namespace vek
