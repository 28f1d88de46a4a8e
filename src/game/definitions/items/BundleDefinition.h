#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

namespace vek {

// A content bundle that encounters and items belong to ("Definitions/bundle.xml", stage 2).
class BundleDefinition : public DefinitionBase_AutoDecl<BundleDefinition>
{
public:
    static DefinitionTable<BundleDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    // Drawn beside the names of the bundle's encounters and items.
    const_string_ref GetIcon() const { return m_icon; }
    // Text ids of the popup that introduces the bundle.
    const_string_ref GetIntroPopupTitle() const { return m_introPopupTitle; }
    const_string_ref GetIntroPopupText() const { return m_introPopupText; }

private:
    const_string_ref m_icon;
    const_string_ref m_introPopupTitle;
    const_string_ref m_introPopupText;
};

} // namespace vek
