#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace vek {

// The campaign record: what outlasts a mission. Only the members the session reads so far.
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
};

} // namespace vek
