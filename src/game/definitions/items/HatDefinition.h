#pragma once

#include "engine/foundation/definitions/DefinitionTable.h"
#include "game/definitions/items/ItemDefinition.h"

#include <vector>

namespace vek {

// A hat a crew member can wear ("Definitions/hats.xml", stage 3).
class HatDefinition : public ItemDefinition
{
public:
    static DefinitionTable<HatDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    // The hat shown in this one's place where only common hats are shown.
    const_string_ref GetCommonHat() const { return m_commonHat; }
    // Achievement counters told how many distinct hats the crew wears that list them.
    const std::vector<const_string_ref>& GetAchievementWearCounters() const
    {
        return m_achievementWearCounters;
    }
    // Achievement counters told how many owned hats list them.
    const std::vector<const_string_ref>& GetAchievementGetCounters() const
    {
        return m_achievementGetCounters;
    }

private:
    const_string_ref m_commonHat;
    std::vector<const_string_ref> m_achievementWearCounters;
    std::vector<const_string_ref> m_achievementGetCounters;
};

} // namespace vek
