#pragma once

#include "engine/foundation/text/const_string_ref.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iRect.h"
#include "engine/foundation/math/iVector2.h"
#include "game/world/generator/SpawnList.h"

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace vek {

// The compartment grid of a generated ship is at most this large.
constexpr int32_t MAX_COMPARTMENTS_X = 28;
constexpr int32_t MAX_COMPARTMENTS_Y = 28;

// Everything the level generator is told for one ship: a fixed patch, or how to assemble rooms on the
// compartment grid, and what to put into the finished ship. Held by value by every encounter; the battle
// code also builds the player's ship and the evacuation ship in code. Sizes are in compartments.
struct GeneratorDefinition
{
    struct InstanceRoom
    {
        const_string_ref name; // a room template
        fpVector2 placementBias;
        int32_t placementDepthMin = 0;
    };

    // A spawn list with the budget that scales it.
    struct Spawn
    {
        SpawnList list;
        float baseUnits = 0.0f;
        float shipSizeScale = 0.0f;
    };

    struct SpawnRate
    {
        float roomRate = 1.0f; // in [0, 1]
        int32_t roomMaxCount = -1;
        int32_t globalMaxCount = -1;
        int32_t strategy = 0; // 1: "max_distance"
    };

    struct DoorRange
    {
        int32_t min = 0;
        int32_t max = 0;
    };

    GeneratorDefinition() = default;
    // The defaults, with a fixed patch and hull; for the ships the battle code builds itself.
    GeneratorDefinition(std::string name, const std::string& specificPatchset,
                        const std::string& specificPatch, const std::string& hullType,
                        bool fowIgnoresDoorMask);

    // Reads the "GeneratorDefinition" element onto the record; lists only grow. Throws CheckReleaseError
    // with the check's message when the parameters cannot make a level.
    void Parse(const pugi::xml_node& element);

    // The inner area's rectangle on the compartment grid.
    iRect GetScaledSize() const;

    std::string name; // set by the owner: the encounter's name, "ship" or "evac"
    const_string_ref specificPatchset;
    const_string_ref specificPatch;
    const_string_ref hullType;
    const_string_ref patchsetGroup;
    int32_t mainRouteCount = 0;
    int32_t connectorCount = 0;
    int32_t annexCount = 0;
    float sideConnectionChance = 1.0f;
    iVector2 innerSize{0, 0};
    iVector2 outerSize{MAX_COMPARTMENTS_X, MAX_COMPARTMENTS_Y};
    fpVector2 innerAreaAlignment{0.5f, 0.5f};
    fpVector2 startAlignment{0.0f, 0.5f};
    bool fowIgnoresDoorMask = false;
    std::vector<iRect> reservedAreas;
    std::vector<InstanceRoom> instanceRooms;
    std::vector<const_string_ref> startRooms; // room templates, as are the three lists below
    std::vector<const_string_ref> mainRouteRooms;
    std::vector<const_string_ref> connectorRooms;
    std::vector<const_string_ref> annexRooms;
    const_string_ref pickups;
    Spawn enemySpawn;
    Spawn bonusSpawn;
    DoorRange lockedDoors;
    bool directActorsTowardEntrance = true;
    std::map<const_string_ref, std::vector<const_string_ref>> placeholderDecks;
    std::map<const_string_ref, const_string_ref> placeholders;
    std::unordered_map<const_string_ref, SpawnRate> spawnRates; // by spawn group
    float lootTier = -1.0f;
    float lootMultiplier = 1.0f;
};

} // namespace vek
