#pragma once

#include "engine/foundation/text/const_string_ref.h"

#include <pugixml.hpp>

namespace vek {

// A sound that plays for as long as its owner exists (the "ConstantSound" element).
struct SoundReference
{
    const_string_ref sound; // sound cue name; empty for none
    float volume = 1.0f;
    float range = 1500.0f;

    // An absent element changes nothing; a present one sets the sound to its text (empty text clears it),
    // and its attributes "Volume" and "Range" when given.
    void Parse(const pugi::xml_node& element);
};

} // namespace vek
