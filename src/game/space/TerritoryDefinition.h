#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <vector>

namespace vek {

// One way out of a territory: the node that leads out, and where the ship arrives.
struct ExitDestination
{
    const_string_ref fromNode; // a node name of this territory
    const_string_ref toNode;   // a node name of toTerritory
    const_string_ref toTerritory;
    // Taking the exit offers a new-game-plus restart instead of a jump.
    bool resetProgress = false;

    bool operator==(const ExitDestination&) const = default;
};

// A territory of the space map ("Definitions/territories.xml", stage 2, so that the front end's backdrop
// choice can read it): its map, start node, look, music and exits.
class TerritoryDefinition : public DefinitionBase_AutoDecl<TerritoryDefinition>
{
public:
    static const DefinitionTable<TerritoryDefinition>& GetTable();

    // An "ExitDestinations" element replaces the inherited exits; without one they stay.
    void Parse(const pugi::xml_node& row) override;

    // The map name: "SpaceMaps/<Map>.ge" and its variants.
    const_string_ref Map;
    const_string_ref LocalizedNameId;
    // Where a new arrival starts, and where reachability is flooded from.
    const_string_ref StartNode;
    const_string_ref Backdrop;
    const_string_ref Music;
    // Played once when the territory is first entered.
    const_string_ref StartCutscene;
    // The achievement counter that receives the territory's reputation.
    const_string_ref ReputationAchievementCounter;
    // In document order.
    std::vector<ExitDestination> ExitDestinations;
};

} // namespace vek
