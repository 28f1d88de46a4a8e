#pragma once

#include "engine/graphics/characters/RigidCharacterData.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vek {

// Parses and checks a whole ".kbz" file. Throws RigidCharacterLoadError "<label>@<offset>: <problem>".
RigidCharacterData ReadRigidCharacter(const uint8_t* data, size_t size, const std::string& label);

} // namespace vek
