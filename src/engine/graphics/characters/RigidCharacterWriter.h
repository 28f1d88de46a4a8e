#pragma once

#include "engine/graphics/characters/RigidCharacterData.h"

#include <cstdint>
#include <vector>

namespace vek {

// The ".kbz" bytes of a character, chunks in the order INFO, BONE, SHAP, HITB, EMIT, then one CLIP per clip.
// Deterministic, so that a compiled character recompiles to the same bytes.
std::vector<uint8_t> WriteRigidCharacter(const RigidCharacterData& data);

} // namespace vek
