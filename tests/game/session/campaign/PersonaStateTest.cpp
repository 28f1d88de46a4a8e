/*
 * Checks how a persona's experience turns into levels and perks, and how the states of all
 * personas are saved and loaded. PersonaStates is built from a persona table, which gives the
 * categories and perks, and a threshold table, which gives the amounts for each level. Most tests
 * use two small tables written out here, so their numbers can be worked out by hand; one uses the
 * sample bundle. The loading tests feed valid, older and broken records to an existing set of
 * states.
 */
#include "game/session/campaign/PersonaState.h"

#include "../../../support/ArchiveBytes.h"
#include "../../definitions/RowTable.h"
#include "../../definitions/SampleBundle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

// The two personas differ on purpose: "three" has as many soldier perks as there are amounts,
// while "two" has one fewer and a second category.
const char kPersonas[] = R"(
<Persona><Name>three</Name><LevelCategories>
  <Levels Type="soldier"><Level Perk="p1"/><Level Perk="p2"/><Level Perk="p3"/></Levels>
</LevelCategories></Persona>
<Persona><Name>two</Name><LevelCategories>
  <Levels Type="soldier"><Level Perk="s1"/><Level Perk="s2"/></Levels>
  <Levels Type="medic"><Level Perk="m1"/><Level Perk="m2"/></Levels>
</LevelCategories></Persona>
)";
const char kThresholds[] = R"(
<Experience><Name>soldier</Name><Amounts>0, 100, 250</Amounts></Experience>
<Experience><Name>medic</Name><Amounts>0, 50</Amounts></Experience>
)";

// Declared first in a test, it is destroyed after the states built from its tables.
struct Tables
{
    test::RowTable<ExperienceDefinition> thresholds{"ExperienceDefinitions", "Experience", kThresholds};
    test::RowTable<PersonaDefinition> personas{"PersonaDefinitions", "Persona", kPersonas};
};

test::Bytes Saved(const PersonaStates& states)
{
    return test::WrittenBytes([&](OutputArchive& out) { states.Save(out); });
}

TEST(PersonaState, LevelsAndCapFollowTheThresholds)
{
    Tables tables;
    PersonaStates states(tables.personas.Table(), tables.thresholds.Table());
    struct Case
    {
        const char* persona;
        int32_t experience;
        int32_t level;
    };
    // The level is the index of the highest amount reached, so 100 to 249 gives 1 and anything
    // below 0 gives -1. Reaching the last amount gives the full count instead: 250 is level 3, not
    // 2. "two" has only two soldier perks, so 300 gives 2.
    const Case cases[] = {
        {"three", 0, 0},   {"three", 99, 0},  {"three", 100, 1}, {"three", 249, 1},
        {"three", 250, 3}, {"three", 9999, 3}, {"three", -5, -1}, {"two", 300, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(states.Find(c.persona)->GetLevelForExperience("soldier", c.experience), c.level)
            << c.persona << ' ' << c.experience;
    // The cap is the category's last amount, even where the persona has fewer levels. A category
    // the persona lacks has cap 0 and stays at level 0.
    EXPECT_EQ(states.Find("three")->GetExperienceCap("soldier"), 250);
    EXPECT_EQ(states.Find("two")->GetExperienceCap("soldier"), 250);
    EXPECT_EQ(states.Find("two")->GetExperienceCap("medic"), 50);
    EXPECT_EQ(states.Find("three")->GetExperienceCap("medic"), 0);
    EXPECT_EQ(states.Find("three")->GetLevelForExperience("medic", 100), 0);
}

TEST(PersonaState, CollectsUnlockedPerksCategoryByCategory)
{
    Tables tables;
    PersonaStates states(tables.personas.Table(), tables.thresholds.Table());
    PersonaState& two = *states.Find("two");
    // Level n unlocks the first n perks. 120 is soldier level 1 and gives s1; 60 is past medic's
    // last amount, so level 2 gives both.
    two.SetExperience("soldier", 120);
    two.SetExperience("medic", 60);
    std::vector<const_string_ref> perks;
    two.CollectLevelEntries(perks);
    std::vector<std::string> names;
    for (const_string_ref perk : perks)
        names.push_back(perk.str());
    EXPECT_EQ(names, (std::vector<std::string>{"s1", "m1", "m2"}));

    PersonaState& three = *states.Find("three");
    // Negative experience means level -1, which must unlock nothing rather than be used as an
    // index.
    three.SetExperience("soldier", -10);
    perks.clear();
    three.CollectLevelEntries(perks);
    EXPECT_TRUE(perks.empty());
}

TEST(PersonaState, SampleCrewMemberUnlocksPerksInBothCategories)
{
    test::SampleBundle bundle;
    const auto thresholds =
        bundle.Load<ExperienceDefinition>("ExperienceDefinitions", "Experience", "Definitions/experience.xml");
    const auto personas = bundle.Load<PersonaDefinition>("PersonaDefinitions", "Persona", "Definitions/personas.xml");
    PersonaStates states(*personas, *thresholds);
    PersonaState& bosun = *states.Find("bosun");
    bosun.SetExperience("veteran", 100);
    bosun.SetExperience("engineer", 80);
    std::vector<const_string_ref> perks;
    bosun.CollectLevelEntries(perks);
    // Asserted, because the two lines below index into the vector.
    ASSERT_EQ(perks.size(), 2u);
    EXPECT_EQ(perks[0].str(), "steady_aim");
    EXPECT_EQ(perks[1].str(), "hot_shots");
}

TEST(PersonaState, ExperienceForAMissingCategoryIsIgnored)
{
    Tables tables;
    PersonaStates states(tables.personas.Table(), tables.thresholds.Table());
    PersonaState& three = *states.Find("three");
    three.SetExperience("medic", 500);
    EXPECT_TRUE(three.Experience.empty());
    // Entries count from 0, so the third perk is at 2, and 3 and -1 lie outside and give null.
    EXPECT_EQ(three.GetCategoryLevelEntry("soldier", 3), nullptr);
    EXPECT_EQ(three.GetCategoryLevelEntry("soldier", -1), nullptr);
    EXPECT_EQ(three.GetCategoryLevelEntry("soldier", 2)->perk.str(), "p3");
}

TEST(PersonaStates, RoundTripKeepsExperience)
{
    Tables tables;
    PersonaStates states(tables.personas.Table(), tables.thresholds.Table());
    states.Find("two")->SetExperience("medic", 77);
    PersonaStates loaded(tables.personas.Table(), tables.thresholds.Table());
    EXPECT_EQ(test::LoadError(Saved(states), loaded), "(no error)");
    EXPECT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded.Find("two")->Experience.at("medic"), 77);
    // 77 is past medic's last amount, 50, so the level is the full count of 2.
    EXPECT_EQ(loaded.Find("two")->GetLevel("medic"), 2);
    EXPECT_EQ(loaded.Find("nobody"), nullptr);
}

TEST(PersonaStates, SaveFromBeforeAPersonaWasAddedGetsAFreshState)
{
    Tables tables;
    // This table lacks "two", so the save written from it has no record for that persona.
    test::RowTable<PersonaDefinition> older("PersonaDefinitions", "Persona",
                                            "<Persona><Name>three</Name></Persona>");
    PersonaStates before(older.Table(), tables.thresholds.Table());
    PersonaStates now(tables.personas.Table(), tables.thresholds.Table());
    // Loading must replace this value with a fresh state, not keep it just because the save says
    // nothing about "two".
    now.Find("two")->SetExperience("medic", 5);
    EXPECT_EQ(test::LoadError(Saved(before), now), "(no error)");
    ASSERT_NE(now.Find("two"), nullptr);
    EXPECT_TRUE(now.Find("two")->Experience.empty());
}

TEST(PersonaStates, BadRecordsFailAndKeepTheMap)
{
    Tables tables;
    test::RowTable<PersonaDefinition> withRemoved("PersonaDefinitions", "Persona",
                                                  std::string(kPersonas) + "<Persona><Name>gone</Name></Persona>");
    // Saved with a persona that the current table does not define, so its name cannot be resolved
    // on loading.
    const test::Bytes removed = Saved(PersonaStates(withRemoved.Table(), tables.thresholds.Table()));

    OutputArchive newer;
    newer.WriteVarint(1);
    // Version 0 and a count of 2, then the same name twice, each with a valid state, so only the
    // repeated key can be at fault.
    OutputArchive repeated;
    repeated.WriteVarint(0);
    repeated.WriteVarint(2);
    for (int i = 0; i < 2; ++i) {
        repeated.WriteString("two");
        PersonaStates(tables.personas.Table(), tables.thresholds.Table()).Find("two")->Save(repeated);
    }
    // Claims 2^30 entries and supplies none; the load must fail on the missing data.
    OutputArchive huge;
    huge.WriteVarint(0);
    huge.WriteVarint(1u << 30);

    const std::pair<test::Bytes, const char*> cases[] = {
        {removed, "Invalid persona definition"},
        {test::BytesOf(newer), "Invalid version"},
        {test::BytesOf(repeated), "Duplicate key in map"},
        {test::BytesOf(huge), "Unexpected end of stream"},
    };
    for (const auto& [bytes, message] : cases) {
        PersonaStates states(tables.personas.Table(), tables.thresholds.Table());
        // The value must survive every failure. In the repeated record the first "two" reads
        // without error and has no experience, so a loader that wrote straight into the map would
        // lose the 9.
        states.Find("two")->SetExperience("medic", 9);
        EXPECT_EQ(test::LoadError(bytes, states), message);
        EXPECT_EQ(states.Find("two")->Experience.at("medic"), 9) << message;
    }
}

} // namespace
} // namespace vek
