#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

namespace vek {

// Something a campaign gives the player once ("Definitions/gifts.xml", stage 3): an additive outset,
// optionally only while a bool setting is on. The game walks the table in definition order.
class GiftDefinition : public DefinitionBase_AutoDecl<GiftDefinition>
{
public:
    static DefinitionTable<GiftDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    const_string_ref additiveOutset;  // an outset definition
    const_string_ref requiredSetting; // the key of a bool setting; empty: always given
};

} // namespace vek
