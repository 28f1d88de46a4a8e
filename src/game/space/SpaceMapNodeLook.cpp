/*
 * Starts from the friendly defaults and overrides what the node's encounter calls for.
 */
#include "game/space/SpaceMapNodeLook.h"

#include "game/definitions/campaign/SpaceLocationDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/session/campaign/Persistent.h"
#include "game/space/SpaceMapNode.h"

namespace vek {

SpaceMapNodeLook SpaceMapNodeLook::Choose(const SpaceMapNode& node, const Persistent& persistent)
{
    SpaceMapNodeLook look;
    const EncounterDefinition* encounter =
        node.encounter.empty() ? nullptr : EncounterDefinition::GetTable().FindRecord(node.encounter);
    if (!encounter) {
        // Without a known encounter the figure comes from the location that bears the node's name,
        // or stays empty.
        if (const SpaceLocationDefinition* location =
                SpaceLocationDefinition::GetTable().FindRecord(node.name))
            look.character = location->SpaceCharacter;
        return look;
    }
    look.character = encounter->spaceCharacter;
    // Tested before the mission type, so a challenge of the bar kind gets the hostile glow and no
    // ping.
    if (encounter->isChallenge) {
        look.glow = kHostileGlow;
        look.marker = kChallenge;
    } else if (encounter->missionType == EncounterKind::Bar) {
        const auto record = persistent.Encounters.find(encounter->sharedLocationName.view());
        // A bar without a record counts as unvisited, so it pings as well.
        look.ping = record == persistent.Encounters.end() || !record->second.Visited;
    } else if (encounter->missionType == EncounterKind::Zarpo) {
        look.glow = kHostileGlow;
        look.marker = kHostile;
    }
    return look;
}

} // namespace vek
