#pragma once

#include "engine/graphics/characters/RigidCharacterData.h"

#include <string>
#include <string_view>

namespace assetgen {

// A ".kbz.xml" source (grammar: kbz_grammar.md) as character data. Throws vek::AssetLoadError
// "<label>:<line>: <problem>" for a bad source; the binary checks are the reader's.
vek::RigidCharacterData CompileCharacter(std::string_view xml, const std::string& label);

// The canonical source of the data: attributes at their defaults are left out, so that compiling the dump
// gives the same data.
std::string DumpCharacter(const vek::RigidCharacterData& data);

} // namespace assetgen
