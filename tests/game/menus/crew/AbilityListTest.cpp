/*
 * Checks which abilities ListAbilities returns for a persona, a stored state and an experience
 * argument. Entries are flattened to strings so that a whole list, order included, is compared at
 * once. An experience argument of -1 falls back to the stored value, and any other value used here
 * replaces it, even when it is lower.
 */
#include "game/menus/crew/AbilityList.h"

#include "game/definitions/actors/ExperienceDefinition.h"
#include "game/definitions/actors/PersonaDefinition.h"

#include "CrewFixture.h"

#include <algorithm>

namespace vek {
namespace {

using AbilityListTest = test::CrewFixture;

// "perk:level" for each ability, in list order.
std::vector<std::string> Describe(const std::vector<AbilityEntry>& abilities)
{
    // The category comes first in each string, as in "upgrades/overwatch:0", so equal perks in
    // different categories stay apart.
    std::vector<std::string> out;
    for (const AbilityEntry& ability : abilities)
        out.push_back(ability.category.str() + "/" + ability.perk.str() + ":" +
                      std::to_string(ability.level));
    return out;
}

// The sample crew member "nova": "starting" has the one threshold 0, "upgrades" 0, 100, 300, 600.
TEST_F(AbilityListTest, EachCategoryListsWhatTheExperienceReachesAndStopsAtTheFirstLevelBeyondIt)
{
    // Abilities of the category with a single threshold carry level -1 and are expected in every
    // case, even without a state.
    const std::vector<std::string> starting = {"starting/field_medic:-1", "starting/quick_reload:-1"};
    const auto with = [&starting](std::vector<std::string> upgrades) {
        std::vector<std::string> all = starting;
        all.insert(all.end(), upgrades.begin(), upgrades.end());
        return all;
    };
    // Level n needs threshold n + 1, as the first threshold, 0, unlocks nothing. An argument of
    // 300 passes 100 and 300 but not 600, so levels 0 and 1 are listed; 99 passes none of them,
    // although 600 is stored.
    const struct
    {
        const char* name;
        int32_t stored;   // the state's "upgrades" experience; -1 leaves the state out
        int32_t override; // the menu's experience argument
        std::vector<std::string> expected;
    } cases[] = {
        {"no state: nothing stored", -1, -1, with({})},
        {"stored 0: below the first level", 0, -1, with({})},
        {"stored 150: the first level and not the second (300)", 150, -1, with({"upgrades/overwatch:0"})},
        {"an override at a threshold reaches it", 0, 300,
         with({"upgrades/overwatch:0", "upgrades/grenadier:1"})},
        {"the cap lists every level", 0, 600,
         with({"upgrades/overwatch:0", "upgrades/grenadier:1", "upgrades/charged_shot:2"})},
        {"beyond the last threshold lists no more", 0, 100000,
         with({"upgrades/overwatch:0", "upgrades/grenadier:1", "upgrades/charged_shot:2"})},
        {"an override below the stored experience wins", 600, 99, with({})},
    };
    const PersonaDefinition* nova = PersonaDefinition::GetTable().Find("nova").get();
    ASSERT_NE(nova, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same state serves all cases. Each case that uses it writes its own value first, so
        // nothing carries over from the one before.
        if (c.stored >= 0)
            Nova().SetExperience("upgrades", c.stored);
        const PersonaState* state = c.stored >= 0 ? &Nova() : nullptr;
        EXPECT_EQ(Describe(ListAbilities(nova, state, c.override, ExperienceDefinition::GetTable())),
                  c.expected);
    }
}

TEST_F(AbilityListTest, NoPersonaListsNothingAndACategoryWithoutThresholdsIsSkippedWithOneLogLine)
{
    EXPECT_TRUE(ListAbilities(nullptr, nullptr, 1000, ExperienceDefinition::GetTable()).empty());

    PersonaDefinition persona;
    // The unknown category stands first, so the test also shows that skipping it does not end the
    // list.
    persona.levelCategories.push_back(
        {const_string_ref("no_such_category"), {{const_string_ref("overwatch"), {}}}});
    persona.levelCategories.push_back(
        {const_string_ref("starting"), {{const_string_ref("quick_reload"), {}}}});
    // Two passes over the same persona, so that a message logged on every call would be counted
    // twice below.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Describe(ListAbilities(&persona, nullptr, 1000, ExperienceDefinition::GetTable())),
                  std::vector<std::string>{"starting/quick_reload:-1"});
    const std::vector<std::string> lines = m_log.Lines();
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& line) { return line.find("no_such_category") != std::string::npos; }),
              1);
}

} // namespace
} // namespace vek
