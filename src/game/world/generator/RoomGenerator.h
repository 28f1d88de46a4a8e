#pragma once

#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/text/const_string_ref.h"
#include "engine/foundation/math/iRect.h"
#include "engine/foundation/math/iVector2.h"
#include "game/definitions/encounters/GeneratorDefinition.h"
#include "game/definitions/encounters/RoomTemplate.h"
#include "game/world/tilemap/RoomType.h"
#include "game/world/generator/GeneratedRoom.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vek {

class Random;

// Lays out the rooms of a generated ship on the compartment grid, each joined to an earlier one through
// two portals of one name: a start room with the player's ship docked, the main route with its instance
// rooms, connectors, annexes, side connections between touching rooms and fillers in one-compartment gaps.
// Every draw goes to the generator it is given, in a fixed order, so one seed gives one layout. Made for
// one generation; one thread.
class RoomGenerator
{
public:
    static constexpr int32_t kEmpty = -1;
    static constexpr int32_t kReserved = 0x7FFFFFFF;

    // The definition, the generator and the templates outlive the object.
    RoomGenerator(const GeneratorDefinition& definition, Random& random,
                  const DefinitionTable<RoomTemplate>& templates = RoomTemplate::GetTable());

    // Replaces the list's content. Throws CheckReleaseError when the start room cannot be placed or a
    // list it draws from is empty.
    void Generate(std::vector<GeneratedRoom>& rooms);

    // kEmpty, kReserved or the index of the room holding the compartment; kReserved outside the grid.
    int32_t GetCell(iVector2 cell) const;

private:
    struct Placement
    {
        iVector2 position;
        uint64_t newPortalId = 0; // the placed room's side of the joint
        uint64_t parentPortalId = 0;
        int32_t parent = -1;
    };
    static constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();

    bool InGrid(iVector2 cell) const;
    size_t CellIndex(iVector2 cell) const;
    // Cells outside the grid are left alone.
    void SetCell(iVector2 cell, int32_t value);
    bool HoldsRoom(iVector2 cell) const;
    GeneratedRoom* RoomAt(iVector2 cell);

    void Reserve(const iRect& area);
    std::string DeckName(const char* listName) const;
    void PlaceMainRoute();
    // Draws names and places them until `count` are placed or the tenth attempt failed.
    void PlaceFromList(const std::vector<const_string_ref>& names, int32_t count, const char* listName,
                       bool (RoomGenerator::*place)(const_string_ref));
    void PlaceFillers();

    // A room of that template with its portals in the order they are tried; none when there is no such
    // template.
    std::optional<GeneratedRoom> Prepare(std::string_view name, RoomType type);
    bool Fits(const RoomTemplate& roomTemplate, iVector2 position, const iRect& area) const;
    void MarkRoom(const GeneratedRoom& room, iVector2 position);
    // Appends the room to the list unless it is the player ship.
    void Place(GeneratedRoom& room, const Placement& placement);
    // Where the room's template joins its parent.
    void CollectAttachments(const GeneratedRoom& room, int32_t minNeighbours, bool innerOnly,
                            size_t maxCount);
    bool TryAttach(GeneratedRoom& room, int32_t minNeighbours, bool innerOnly);
    bool TryAttachToAny(GeneratedRoom& room, const std::vector<int32_t>& parents, int32_t minNeighbours,
                        bool innerOnly);
    void Attach(GeneratedRoom& room, const Placement& placement);
    // The rooms the room would touch through a free portal of its own that meets a free one of theirs.
    int32_t CountNeighbours(const GeneratedRoom& room, iVector2 position);
    bool PlaceStart(GeneratedRoom& room);
    bool PlaceMainRoom(const_string_ref name);
    bool PlaceInstance(const GeneratorDefinition::InstanceRoom& entry, size_t parentLimit, float maxScore,
                       bool depthRule);
    // Lower is better: the distance from the bias lines, and 100 and more below the minimum depth.
    float ScorePlacement(const GeneratorDefinition::InstanceRoom& entry, iVector2 size,
                         const Placement& candidate) const;
    bool PlaceConnector(const_string_ref name);
    bool PlaceAnnex(const_string_ref name);
    // None when there is no room yet to attach to, or no such template.
    std::optional<GeneratedRoom> PrepareBesideRooms(const_string_ref name, RoomType type);
    // The indices of the rooms in list order, shuffled.
    std::vector<int32_t> ShuffledParents(bool skipAnnexes);
    void ConnectSides(GeneratedRoom& room, float chance);
    void PlaceFiller(iVector2 cell);

    std::vector<Placement> m_candidates;
    const GeneratorDefinition& m_definition;
    Random& m_random;
    const DefinitionTable<RoomTemplate>& m_templates;
    std::vector<int32_t> m_grid; // row-major
    iRect m_innerArea;
    iRect m_wholeGrid;
    std::unordered_set<int32_t> m_counted;         // scratch of CountNeighbours
    std::vector<GeneratedRoom>* m_rooms = nullptr; // the list being filled
};

} // namespace vek
