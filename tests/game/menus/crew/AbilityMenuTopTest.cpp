/*
 * Checks the texts and pictures AbilityMenuTop builds for one ability of one crew member. The
 * ability's own level and the crew member's experience are separate inputs: the first decides the
 * level line, the second the class line and the next threshold. The overview goes into a one-line
 * or a two-line label depending on how much there is to say, and the other label stays empty.
 */
#include "game/menus/crew/AbilityMenuTop.h"

#include "engine/ui/widgets/Label.h"

#include "CrewFixture.h"

namespace vek {
namespace {

using AbilityMenuTopTest = test::CrewFixture;

std::string Shown(const AbilityMenuTop& top, const char* part)
{
    const Label* label = top.FindChild<Label>(part);
    // A missing label yields its name in brackets, so a failed comparison tells which part the
    // layout lacks.
    return label ? label->GetDisplayText() : "<no " + std::string(part) + ">";
}

TEST_F(AbilityMenuTopTest, ThePanelDescribesTheAbilityAndTheCrewMembersUpgradeLevel)
{
    // Level n reads as "Level n + 1", and -1 as a starting ability. The class level counts the
    // thresholds reached among 100, 300 and 600: 599 gives level 2 with 600 next, while 600 and
    // 700 both give level 3 and no next threshold.
    const struct
    {
        const char* name;
        const char* perk;
        const char* category;
        int32_t level;
        int32_t experience; // stored for "upgrades"
        const char* levelLine;
        const char* single; // the one-line overview
        const char* twoLines;
        const char* classLine;
        const char* next;
        bool icon;
    } cases[] = {
        {"cooldown 1", "overwatch", "upgrades", 0, 150, "Level 1 - unlocked", "Cooldown: 1 turn\n", "",
         "Medic - Level 1", "Next level at 300", true},
        {"cooldown 3 and one use", "grenadier", "upgrades", 1, 300, "Level 2 - unlocked", "",
         "Cooldown: 3 turns\nUses per mission: 1\n", "Medic - Level 2", "Next level at 600", true},
        {"charges", "charged_shot", "upgrades", 2, 599, "Level 3 - unlocked",
         "Charges up over several turns\n", "", "Medic - Level 2", "Next level at 600", true},
        {"charges that upgrade a passive", "steady_charge", "upgrades", 2, 600, "Level 3 - unlocked",
         "Passive: always in effect\n", "", "Medic - Level 3", "Highest level reached", false},
        {"nothing: passive, starting", "quick_reload", "starting", -1, 0, "Starting ability - unlocked",
         "Passive: always in effect\n", "", "Medic - Level 0", "Next level at 100", true},
        {"an action with uses; experience beyond the cap", "field_medic", "starting", -1, 700,
         "Starting ability - unlocked", "", "Cooldown: 3 turns\nUses per mission: 2\n", "Medic - Level 3",
         "Highest level reached", true},
        {"a perk without a definition", "no_such_perk", "upgrades", 0, 0, "Level 1 - unlocked",
         "Passive: always in effect\n", "", "Medic - Level 0", "Next level at 100", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new panel for each case, so a text left from the previous ability cannot pass for a
        // correct one.
        AbilityMenuTop top(&m_menu);
        // Stored before ShowAbility, which takes the class line and the experience from the state
        // it is given.
        Nova().SetExperience("upgrades", c.experience);
        top.ShowAbility(Nova(), const_string_ref(c.perk), const_string_ref(c.category), c.level);
        EXPECT_EQ(Shown(top, "label_header"), "Nova's abilities");
        // The text id is derived from the perk's name alone, so it is right even for the perk that
        // has no definition.
        EXPECT_EQ(top.FindChild<Label>("label_ability_header")->GetTextId(), std::string("perk_") + c.perk);
        EXPECT_EQ(top.FindChild<Label>("label_ability_description")->GetTextId(),
                  std::string("perk_") + c.perk + "_desc");
        EXPECT_EQ(Shown(top, "label_ability_level"), c.levelLine);
        EXPECT_EQ(Shown(top, "label_ability_overview_single"), c.single);
        // Both labels are checked in every case: filling one must leave the other empty, or the
        // two would show together.
        EXPECT_EQ(Shown(top, "label_ability_overview_double"), c.twoLines);
        EXPECT_EQ(Shown(top, "label_class"), c.classLine);
        // The stored number is shown as it is, so 700 stays "700" although the last threshold is
        // 600.
        EXPECT_EQ(Shown(top, "label_exp"), std::to_string(c.experience));
        EXPECT_EQ(Shown(top, "label_exp_next"), c.next);
        // Compared in both directions: an ability without a picture must leave the icon empty.
        EXPECT_EQ(!top.GetIcon().IsEmpty(), c.icon);
        EXPECT_FALSE(top.GetPortrait().IsEmpty()) << "the crew member's portrait, from the cache";
    }
}

} // namespace
} // namespace vek
