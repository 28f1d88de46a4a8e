#pragma once

#include "game/session/ItemCollection.h"
#include "game/session/PersonaState.h"
#include "game/session/QuestState.h"

#include <cstdint>
#include <set>
#include <string>

namespace vek {

// The campaign record: what outlasts a mission. Built once the in-game definitions have loaded.
struct Persistent
{
    // Stays within 0..999999.
    int32_t Money = 0;
    // A DifficultyDefinition name.
    std::string Difficulty;
    // A TerritoryDefinition name.
    std::string Territory;
    // While set, no tutorial popup is shown.
    bool TutorialSkipped = false;
    // TutorialPopupDefinition names already shown.
    std::set<std::string> ShownTutorialPopups;
    // The experience of every persona.
    ::vek::PersonaStates PersonaStates;
    QuestState Quests;
    // Owned crew, hats and items.
    ItemCollection Items;
};

} // namespace vek
