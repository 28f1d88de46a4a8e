#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <vector>

namespace vek {

// A set of hats an enemy may wear, with the chance that it wears one ("Definitions/rare_hats.xml",
// stage 3).
class RareHatDefinition : public DefinitionBase_AutoDecl<RareHatDefinition>
{
public:
    static const DefinitionTable<RareHatDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    float Probability = 0.0f; // 0 to 1
    std::vector<const_string_ref> Hats;
};

} // namespace vek
