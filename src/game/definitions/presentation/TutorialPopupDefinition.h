#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

namespace vek {

// A tutorial popup's title and body text ids ("Definitions/tutorial_popups.xml", stage 3).
class TutorialPopupDefinition : public DefinitionBase_AutoDecl<TutorialPopupDefinition>
{
public:
    static const DefinitionTable<TutorialPopupDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    const_string_ref HeaderId;
    const_string_ref DescriptionId;
};

} // namespace vek
