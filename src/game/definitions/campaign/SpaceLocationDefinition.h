#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "game/definitions/campaign/CampaignWords.h"

namespace vek {

// The look and texts of a location on the space map and the corner its map label hangs from
// ("Definitions/space_locations.xml", stage 3).
class SpaceLocationDefinition : public DefinitionBase_AutoDecl<SpaceLocationDefinition>
{
public:
    static const DefinitionTable<SpaceLocationDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    const_string_ref SpaceCharacter; // the figure drawn on the map
    const_string_ref Bundle;
    const_string_ref LockedLocalizedNameId;
    const_string_ref LockedLocalizedDescId;
    const_string_ref LocalizedNameId;
    const_string_ref LocalizedDescId;
    const_string_ref UnlockConversation; // a conversation
    // Never inherited: a row without it hangs its label from the bottom right.
    ScreenCorner SpaceMapUIOffset = ScreenCorner::BottomRight;
};

} // namespace vek
