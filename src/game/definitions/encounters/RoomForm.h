#pragma once

#include "game/definitions/encounters/RoomTemplate.h"

#include <pugixml.hpp>

namespace vek {

// Reads a room template's "Form" grid: Rows alternate between line rows, whose every fourth character is
// an edge on a horizontal line, and cell rows, which alternate vertical edges and cells ("x" a compartment).
// Sets the room's size, mask and compartment count and returns its slots; throws CheckReleaseError on a
// malformed grid, and on one whose first cell row or column holds no compartment.
RoomTemplate::SlotMap ReadRoomForm(const pugi::xml_node& form, RoomTemplate& room);

} // namespace vek
