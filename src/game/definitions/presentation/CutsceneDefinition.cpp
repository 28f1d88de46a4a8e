/*
 * Loads cutscene rows and looks up their entries by name. Parse reads the row's own texts, then
 * has ReadEntry build each entry from scratch and appends it, so the list can grow over several
 * Parse calls on one record. FindTrack scans that list in order, which decides the result when
 * names repeat.
 */
#include "game/definitions/presentation/CutsceneDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"
#include "game/definitions/fields/ChildValueReaders.h"

#include <algorithm>

namespace vek {
namespace {

// Written only by the loader while stage 1 loads.
DefinitionTable<CutsceneDefinition> g_table("CutsceneDefinitions", "CutsceneDefinition", "Name",
                                            "Definitions/cutscenes.xml", 1);

CutsceneEntry ReadEntry(const pugi::xml_node& element)
{
    CutsceneEntry entry;
    entry.name = element.attribute("Name").value();
    entry.audio = element.attribute("Audio").value();
    // Without a Texts element the entry has no subtitles and its offset stays 0.
    if (const pugi::xml_node texts = element.child("Texts")) {
        entry.startOffset = ReadAttributeFloat(texts, "StartOffset", 0.0f);
        for (const pugi::xml_node text : texts.children("Text"))
            entry.texts.push_back(
                {text.attribute("Name").value(), ReadAttributeFloat(text, "Duration", 0.0f)});
    }
    return entry;
}

} // namespace

const DefinitionTable<CutsceneDefinition>& CutsceneDefinition::GetTable()
{
    return g_table;
}

void CutsceneDefinition::Parse(const pugi::xml_node& row)
{
    m_localizedNameId = ReadChildName(row, "LocalizedNameId", m_localizedNameId);
    ReadChildText(row, "SpriteSet", m_spriteSet);
    ReadChildText(row, "Sprite", m_sprite);
    ReadChildText(row, "Music", m_music);
    // Entries add to those of the template or of the row an override changes.
    for (const pugi::xml_node entry : row.child("Entries").children("Entry"))
        m_entries.push_back(ReadEntry(entry));
}

// An appended entry does not hide an inherited one of the same name, since the earlier one is
// found first. The result points into m_entries, so a later Parse that appends can invalidate it.
const CutsceneEntry* CutsceneDefinition::FindTrack(const std::string& name) const
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&name](const CutsceneEntry& entry) { return entry.name == name; });
    return found == m_entries.end() ? nullptr : &*found;
}

} // namespace vek
