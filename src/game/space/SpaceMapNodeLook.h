#pragma once

#include "engine/foundation/text/const_string_ref.h"

#include <string>

namespace vek {

struct Persistent;
struct SpaceMapNode;

// Which marker, glow and figure a node of the map shows, from its encounter and the campaign's records.
struct SpaceMapNodeLook
{
    enum MarkerType
    {
        kFriendly,
        kHostile,
        kChallenge,
    };

    static constexpr const char* kGlow = "spacegame_node_glow";
    static constexpr const char* kHostileGlow = "spacegame_hostile_node_glow";
    static constexpr const char* kPing = "map_ping";

    // A node whose encounter no definition has looks like one without an encounter.
    static SpaceMapNodeLook Choose(const SpaceMapNode& node, const Persistent& persistent);

    MarkerType marker = kFriendly;
    const char* glow = kGlow;
    // An unvisited bar.
    bool ping = false;
    // A SpaceCharacterDefinition name, or empty.
    const_string_ref character;
};

} // namespace vek
