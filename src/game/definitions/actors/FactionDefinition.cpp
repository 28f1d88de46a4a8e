/*
 * Reads a faction's name, icon, health display, evacuation and conversation looks from its row,
 * using the value already held as the fallback for what the row leaves out.
 */
#include "game/definitions/actors/FactionDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"
#include "game/definitions/fields/DefinitionReaders.h"

namespace vek {
namespace {

DefinitionTable<FactionDefinition> g_table("FactionDefinitions", "Faction", "Name",
                                           "Definitions/factions.xml", 3);

} // namespace

DefinitionTable<FactionDefinition>& FactionDefinition::GetTable()
{
    return g_table;
}

void FactionDefinition::Parse(const pugi::xml_node& row)
{
    m_localizedNameId = ReadChildName(row, "LocalizedNameId", m_localizedNameId);
    m_icon = ReadChildName(row, "Icon", m_icon);
    // Icon carries two values: its text is the icon name and its Fade attribute is read
    // separately.
    m_iconFade = ReadAttributeBool(row.child("Icon"), "Fade", m_iconFade);

    // A missing group element gives a null node whose attributes read as absent, so no check is
    // needed before the reads here or in the groups below.
    const pugi::xml_node health = row.child("HealthTexture");
    m_healthEmptyTexture = ReadAttributeName(health, "Empty", m_healthEmptyTexture);
    m_healthFilledTexture = ReadAttributeName(health, "Filled", m_healthFilledTexture);
    m_healthTextColor = ReadChildColor4(row, "HealthTextColor", m_healthTextColor);

    const pugi::xml_node evac = row.child("Evac");
    m_evacPatchset = ReadAttributeName(evac, "Patchset", m_evacPatchset);
    m_evacPatch = ReadAttributeName(evac, "Patch", m_evacPatch);
    m_evacHull = ReadAttributeName(evac, "Hull", m_evacHull);

    // The attributes fall back one by one: a row that gives only TextColor keeps the background,
    // pointer and other colours it had.
    const pugi::xml_node conversation = row.child("Conversation");
    m_conversationBackground = ReadAttributeName(conversation, "Background", m_conversationBackground);
    m_conversationPointer = ReadAttributeName(conversation, "Pointer", m_conversationPointer);
    m_conversationTextColor = ReadAttributeColor4(conversation, "TextColor", m_conversationTextColor);
    m_conversationNameColor = ReadAttributeColor4(conversation, "NameColor", m_conversationNameColor);
    m_conversationReadMoreColor =
        ReadAttributeColor4(conversation, "ReadMoreColor", m_conversationReadMoreColor);
}

} // namespace vek
