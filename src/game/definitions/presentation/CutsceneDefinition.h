#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <string>
#include <vector>

namespace vek {

// One subtitle of a cutscene entry.
struct CutsceneText
{
    std::string name;      // text id
    float duration = 0.0f; // seconds
};

// A named part of a cutscene: the sound it plays and its subtitles, shown one after the other from the
// start offset.
struct CutsceneEntry
{
    std::string name;
    std::vector<CutsceneText> texts;
    std::string audio;
    float startOffset = 0.0f; // seconds
};

// A full-screen animated sequence: one sprite of a sprite set, a music track and named entries that the
// playing sprite calls up ("Definitions/cutscenes.xml", stage 1, early enough for the intro).
class CutsceneDefinition : public DefinitionBase_AutoDecl<CutsceneDefinition>
{
public:
    static const DefinitionTable<CutsceneDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    // The first entry of exactly that name, or null.
    const CutsceneEntry* FindTrack(const std::string& name) const;

    const_string_ref GetLocalizedNameId() const { return m_localizedNameId; }
    const std::string& GetSpriteSet() const { return m_spriteSet; }
    const std::string& GetSprite() const { return m_sprite; }
    const std::string& GetMusic() const { return m_music; }
    const std::vector<CutsceneEntry>& GetEntries() const { return m_entries; }

private:
    const_string_ref m_localizedNameId;
    std::string m_spriteSet;
    std::string m_sprite;
    std::string m_music;
    std::vector<CutsceneEntry> m_entries;
};

} // namespace vek
