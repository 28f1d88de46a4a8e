#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <memory>
#include <string_view>
#include <vector>

namespace vek {

class HullDecalDefinition;

// The pieces drawn around a ship's tile map and the decals that may decorate it
// ("Definitions/hulls.xml", stage 3). The decals are resolved while the row is read, which the hull decals'
// earlier stage makes possible.
class HullDefinition : public DefinitionBase_AutoDecl<HullDefinition>
{
public:
    static const DefinitionTable<HullDefinition>& GetTable();
    // The concrete row of that name, or null.
    static std::shared_ptr<const HullDefinition> Find(std::string_view name);

    void Parse(const pugi::xml_node& row) override;

    float lineSplitLength = 1000.0f;
    const_string_ref borderTexture;
    const_string_ref borderEndTexture;
    const_string_ref cornerInTexture;
    const_string_ref cornerOutTexture;
    const_string_ref diagonalSwNeTexture;
    const_string_ref diagonalSeNwTexture;
    // Rows of the hull decals table, which owns them for the whole run; shared with a template's copy.
    std::vector<const HullDecalDefinition*> decals;
};

// Appends the decals that the "Decal" children of the "Decals" element name in the table, in document
// order; a name the table has no concrete row of is skipped.
void AppendHullDecals(const pugi::xml_node& decalsElement, const DefinitionTable<HullDecalDefinition>& table,
                      std::vector<const HullDecalDefinition*>& decals);

} // namespace vek
