#pragma once

#include "engine/graphics/characters/RigidCharacterData.h"

#include <array>
#include <string>

namespace assetgen {

// The value texts the character compiler reads and its dump writes, chosen so that a dumped value reads
// back to the very same float.
float DegreesToRadians(float degrees);
// The shortest text that reads back to the value.
std::string FloatText(float value);
// The shortest degree text that compiles back to the same radians (the nearest one when none does).
std::string DegreesText(float radians);

// An emitter point's 12 floats from its placement: S(scale) . R(rotation), then the translation.
std::array<float, 12> EmitterMatrix(const vek::CharacterPose& pose);

} // namespace assetgen
