#pragma once

#include <pugixml.hpp>

#include <cstdint>

namespace vek {

// The "CameraShake" element of projectiles and weapons.
struct CameraShake
{
    float distance = 0.0f;
    float time = 0.0f;
    int32_t interpolation = 0; // easing type, linear by default

    // Reads the element's attributes onto the record; absent ones keep their value. Callers call it only
    // when the element exists.
    void Parse(const pugi::xml_node& element);
};

} // namespace vek
