#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <vector>

namespace vek {

// A named list that stands for its members wherever a spawn names it ("Definitions/groups.xml", stage 3).
class GroupDefinition : public DefinitionBase_AutoDecl<GroupDefinition>
{
public:
    static DefinitionTable<GroupDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    std::vector<const_string_ref> entries; // in file order, duplicates kept
};

} // namespace vek
