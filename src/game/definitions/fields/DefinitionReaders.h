#pragma once

#include "engine/foundation/color/Color4.h"

#include <pugixml.hpp>

// Readers of the game's definition kinds beyond the engine's (engine/foundation/XmlReaders.h), with the
// same rules: the current value when the element or attribute is absent.
namespace vek {

// Four floats red, green, blue, alpha.
Color4 ReadChildColor4(const pugi::xml_node& element, const char* name, const Color4& current);
Color4 ReadAttributeColor4(const pugi::xml_node& element, const char* name, const Color4& current);

} // namespace vek
