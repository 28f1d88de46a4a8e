#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

namespace vek {

// One side of a battle ("Definitions/factions.xml", stage 3): its name, turn-display icon, health bars,
// evacuation ship and conversation look. The turn display walks the table in definition order.
class FactionDefinition : public DefinitionBase_AutoDecl<FactionDefinition>
{
public:
    static DefinitionTable<FactionDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    // Text id of the faction's display name.
    const_string_ref GetLocalizedNameId() const { return m_localizedNameId; }
    // Texture of the faction's turn-display icon, and whether it fades.
    const_string_ref GetIcon() const { return m_icon; }
    bool GetIconFade() const { return m_iconFade; }
    const_string_ref GetHealthEmptyTexture() const { return m_healthEmptyTexture; }
    const_string_ref GetHealthFilledTexture() const { return m_healthFilledTexture; }
    const Color4& GetHealthTextColor() const { return m_healthTextColor; }
    // The ship its side is evacuated on; empty names when the row has no "Evac".
    const_string_ref GetEvacPatchset() const { return m_evacPatchset; }
    const_string_ref GetEvacPatch() const { return m_evacPatch; }
    const_string_ref GetEvacHull() const { return m_evacHull; }
    const_string_ref GetConversationBackground() const { return m_conversationBackground; }
    const_string_ref GetConversationPointer() const { return m_conversationPointer; }
    const Color4& GetConversationTextColor() const { return m_conversationTextColor; }
    const Color4& GetConversationNameColor() const { return m_conversationNameColor; }
    const Color4& GetConversationReadMoreColor() const { return m_conversationReadMoreColor; }

private:
    const_string_ref m_localizedNameId;
    const_string_ref m_icon;
    bool m_iconFade = false;
    const_string_ref m_healthEmptyTexture;
    const_string_ref m_healthFilledTexture;
    Color4 m_healthTextColor;
    const_string_ref m_evacPatchset;
    const_string_ref m_evacPatch;
    const_string_ref m_evacHull;
    const_string_ref m_conversationBackground;
    const_string_ref m_conversationPointer;
    Color4 m_conversationTextColor;
    Color4 m_conversationNameColor;
    Color4 m_conversationReadMoreColor;
};

} // namespace vek
