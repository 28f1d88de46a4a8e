#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <cstdint>
#include <string>

namespace vek {

// A hint shown during battles, with the conditions under which it is available
// ("Definitions/tips.xml", stage 3).
class TipDefinition : public DefinitionBase_AutoDecl<TipDefinition>
{
public:
    static const DefinitionTable<TipDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    std::string Name; // as the tip simulator interprets it
    int32_t Priority = 0;
    std::string StartEncounter;
    std::string RequiresCharacter;
    int32_t MinLevel = 0;
    bool Disabled = false;
};

} // namespace vek
