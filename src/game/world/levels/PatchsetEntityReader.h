#pragma once

#include "game/world/levels/Patchset.h"

#include <pugixml.hpp>

namespace vek {

// Reads the "Entities" of one layer element into the layer (and the player proxies into the patch).
// Positions are moved into the patch's space by the layer's tile offset, so read it first.
void ReadPatchsetEntities(const pugi::xml_node& layerElement, Patchset::Layer& layer, Patchset::Patch& patch);

} // namespace vek
