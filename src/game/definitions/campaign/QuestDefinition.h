#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

namespace vek {

// A quest of the campaign: what unlocks it, where it plays, its objective, conversation, pointer and
// tutorial indicators ("Definitions/quests.xml", stage 3).
class QuestDefinition : public DefinitionBase_AutoDecl<QuestDefinition>
{
public:
    static const DefinitionTable<QuestDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    const_string_ref UnlockedBy; // the quest whose completion makes this one available; empty from the start
    const_string_ref Encounter;
    const_string_ref Territory;
    const_string_ref Objective;       // a mission objective
    const_string_ref MapConversation; // a conversation
    const_string_ref Pointer;         // a pointer definition
    const_string_ref TutorialIndicator;
    const_string_ref SpaceTutorialIndicator;
    bool HighlightMapConsole = false;
    bool AutoStart = false;
    bool ActiveLocked = false;
    bool BlocksSpaceMap = false;
};

} // namespace vek
