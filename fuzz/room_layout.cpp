// Arbitrary bytes as a room-template file that also holds one "GeneratorDefinition" element: laying out a
// ship from them must either throw CheckReleaseError or give rooms that hang on earlier ones, a grid that
// names only reserved cells and listed rooms, and used portals that the rooms' templates have.
#include "OneFileBundle.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/math/Random.h"
#include "game/definitions/encounters/GeneratorDefinition.h"
#include "game/definitions/encounters/RoomTemplate.h"
#include "game/world/generator/RoomGenerator.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <vector>

namespace {

// Expects rooms in the order they were made, each index equal to its place in the list.
void CheckRooms(const vek::RoomGenerator& generator, const vek::GeneratorDefinition& definition,
                const std::vector<vek::GeneratedRoom>& rooms)
{
    for (size_t i = 0; i < rooms.size(); ++i) {
        const vek::GeneratedRoom& room = rooms[i];
        // A room without a parent has depth 0. Any other must name an earlier room and lie one
        // deeper, so a child of a room at depth 1 has depth 2; parents always coming earlier also
        // rules out cycles.
        const bool parentOk = room.parent < 0
                                  ? room.depth == 0
                                  : room.parent < room.index && room.depth == rooms[room.parent].depth + 1;
        if (room.index != static_cast<int32_t>(i) || !parentOk || room.type == vek::RoomType::PlayerShip)
            std::abort();
        // A room that has used no portals passes.
        for (const uint64_t id : room.usedPortalIds)
            if (std::none_of(room.roomTemplate->Portals.begin(), room.roomTemplate->Portals.end(),
                             [&](const vek::RoomTemplate::Portal& portal) { return portal.Id == id; }))
                std::abort();
    }
    for (int32_t y = 0; y < definition.outerSize.y; ++y)
        for (int32_t x = 0; x < definition.outerSize.x; ++x) {
            const int32_t cell = generator.GetCell({x, y});
            // The two marker values are let through by name first; what is left must be an index
            // into the list. With five rooms, 4 passes and 5 aborts.
            if (cell != vek::RoomGenerator::kEmpty && cell != vek::RoomGenerator::kReserved &&
                (cell < 0 || cell >= static_cast<int32_t>(rooms.size())))
                std::abort();
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The same bytes serve twice: as this bundle file for the template table, and parsed in memory
    // for the generator definition.
    static OneFileBundle bundle("Definitions/rooms.xml");
    bundle.Write(data, size);
    pugi::xml_document document;
    if (!document.load_buffer(data, size))
        return 0;
    vek::GeneratorDefinition definition;
    definition.name = "fuzz";
    vek::DefinitionTable<vek::RoomTemplate> templates("RoomTemplates", "RoomTemplate", "Name", "", 0);
    try {
        // In pugixml a missing element gives a null node, not a crash, so Parse is also reached
        // when the definition is absent.
        definition.Parse(document.first_child().child("GeneratorDefinition"));
        templates.LoadFile("Definitions/rooms.xml");
    } catch (const std::exception&) {
        // Any standard exception while reading just rejects the input. The catch around Generate
        // is narrower: there only CheckReleaseError is an accepted outcome.
        return 0;
    }
    // Seeding from the size makes the same input give the same layout on each run, so a failure
    // can be repeated.
    vek::Random random(static_cast<uint32_t>(size));
    vek::RoomGenerator generator(definition, random, templates);
    std::vector<vek::GeneratedRoom> rooms;
    try {
        generator.Generate(rooms);
    } catch (const vek::CheckReleaseError&) {
        return 0;
    }
    CheckRooms(generator, definition, rooms);
    return 0;
}
