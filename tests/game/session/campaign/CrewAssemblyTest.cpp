/*
 * Tests how a crew member's actor definition is built from a table row and the changes that apply
 * to it. BuildCrewActorDefinition gathers sources from a battle actor's perks or, without an
 * actor, from the persona's levels and the loadout's utilities. It appends them to the caller's
 * list, then folds that list and the difficulty into a copy of the row. The sources point into the
 * definition tables, so a table has to outlive the list.
 */
#include "game/session/campaign/CrewAssembly.h"

#include "../../definitions/RowTable.h"
#include "game/session/campaign/ItemCollection.h"
#include "game/session/campaign/PersonaState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace vek {
namespace {

// ava has one hit point value, to which changes are added; tiered has a list, from which the
// difficulty's position in its table picks an entry.
const char kActors[] = R"(
<Actor><Name>ava</Name><HitPoints>5</HitPoints><RunDistance>4</RunDistance><WalkDistance>2</WalkDistance>
  <HurtMultiplier>2</HurtMultiplier><WeaponClasses><WeaponClass>pistol</WeaponClass></WeaponClasses>
  <ImmuneTo><Modifier>gas</Modifier></ImmuneTo></Actor>
<Actor><Name>tiered</Name><HitPoints>10;12;15</HitPoints></Actor>
)";
// frail takes hit points and slow takes run distance below 0, which reaches the lower bounds;
// pressed is manual and must add nothing; hot counts once per instance of its modifier.
const char kPerks[] = R"(
<Perk><Name>tough</Name><LocalizedNameId>perk_tough</LocalizedNameId><Property HitPoints="3"/></Perk>
<Perk><Name>frail</Name><Property HitPoints="-20"/></Perk>
<Perk><Name>slow</Name><Property RunDistance="-9" ImmuneTo="fire"/>
  <WeaponClasses><WeaponClass>rifle</WeaponClass></WeaponClasses></Perk>
<Perk><Name>clumsy</Name><Property HurtMultiplier="nan"/></Perk>
<Perk><Name>pressed</Name><Manual>true</Manual><Property HitPoints="50"/></Perk>
<Perk><Name>hot</Name><UseModifier>overheated</UseModifier><Property HitPoints="2"/></Perk>
)";
const char kUtilities[] = R"(
<Utility><Name>plate</Name><LocalizedNameId>item_plate</LocalizedNameId><Property HitPoints="1"/>
  <WeaponClasses><WeaponClass>shield</WeaponClass></WeaponClasses></Utility>
)";
// The order of these rows matters: easy, normal, hard and brutal have the positions 0 to 3, and a
// list of three hit point values has no entry for position 3.
const char kDifficulties[] = R"(
<Difficulty><Name>easy</Name></Difficulty>
<Difficulty><Name>normal</Name><EnemyHealthMultiplier>1.5</EnemyHealthMultiplier>
  <PlayerHealthMultiplier>1.5</PlayerHealthMultiplier></Difficulty>
<Difficulty><Name>hard</Name></Difficulty>
<Difficulty><Name>brutal</Name><PlayerHealthMultiplier>0.01</PlayerHealthMultiplier></Difficulty>
)";
const char kPersonas[] = R"(
<Persona><Name>ava</Name><LevelCategories><Levels Type="soldier"><Level Perk="tough"/><Level Perk="hot"/>
  </Levels></LevelCategories></Persona>
)";

// Supplies the perks and modifier counts of a battle actor; a modifier that was not set counts 0.
struct FakeActor : CrewAssemblyActor
{
    std::vector<const_string_ref> perks;
    std::map<std::string, int32_t> modifiers;

    std::vector<const_string_ref> GetPerkNames() const override { return perks; }
    int32_t CountModifierInstances(const_string_ref modifier) const override
    {
        const auto found = modifiers.find(modifier.str());
        return found == modifiers.end() ? 0 : found->second;
    }
};

// personaStates is built from the personas and thresholds tables, so it has to stay declared after
// them: members are constructed in the order of declaration.
struct Fixture
{
    test::RowTable<ActorDefinition> actors{"ActorDefinitions", "Actor", kActors};
    test::RowTable<PerkDefinition> perks{"PerkDefinitions", "Perk", kPerks};
    test::RowTable<UtilityDefinition> utilities{"UtilityDefinitions", "Utility", kUtilities};
    test::RowTable<DifficultyDefinition> difficulties{"Difficulties", "Difficulty", kDifficulties};
    test::RowTable<PersonaDefinition> personas{"PersonaDefinitions", "Persona", kPersonas};
    test::RowTable<ExperienceDefinition> thresholds{
        "ExperienceDefinitions", "Experience",
        "<Experience><Name>soldier</Name><Amounts>0, 10, 20</Amounts></Experience>"};
    PersonaStates personaStates{personas.Table(), thresholds.Table()};
    ItemCollection items;

    CrewAssemblyTables Tables() const
    {
        return {&actors.Table(), &perks.Table(), &utilities.Table(), &difficulties.Table()};
    }
};

TEST(CrewAssembly, FoldsPerksUtilitiesAndTheDifficulty)
{
    // A case names what differs from ava on easy, on the player's side and without perks;
    // hitPoints and runDistance are the expected results.
    struct Case
    {
        const char* label;
        const char* actor = "ava";
        const char* difficulty = "easy";
        std::vector<const char*> perks; // taken through a battle actor
        int32_t overheated = 0;
        bool playerSide = true;
        int32_t hitPoints;
        float runDistance = 4.0f;
    };
    // For ava, 5 hit points times 1.5 are 7.5, which becomes 8 for an enemy and 7 on the player's
    // side; times 0.01 they truncate to 0 and are raised to 1. With slow, 4 - 9 is -5, held at 0.
    // For tiered the perk is not added to the listed value: easy gives 10, not 13, and normal
    // gives 12 times 1.5, which is 18. Brutal lies past the end of the list, so the last entry,
    // 15, is used.
    const Case cases[] = {
        {.label = "no sources", .hitPoints = 5},
        {.label = "a perk adds", .perks = {"tough"}, .hitPoints = 8},
        {.label = "a total of 0 or less is 1", .perks = {"frail"}, .hitPoints = 1},
        {.label = "manual perks are passed over", .perks = {"pressed", "unknown"}, .hitPoints = 5},
        {.label = "enemy health rounds up", .difficulty = "normal", .playerSide = false, .hitPoints = 8},
        {.label = "player health truncates", .difficulty = "normal", .hitPoints = 7},
        {.label = "scaling to 0 is 1", .difficulty = "brutal", .hitPoints = 1},
        {.label = "an unknown difficulty is left out",
         .difficulty = "nightmare",
         .playerSide = false,
         .hitPoints = 5},
        {.label = "one modifier instance", .perks = {"hot"}, .overheated = 1, .hitPoints = 7},
        {.label = "two modifier instances", .perks = {"hot"}, .overheated = 2, .hitPoints = 9},
        {.label = "run distance stops at 0", .perks = {"slow"}, .hitPoints = 5, .runDistance = 0.0f},
        {.label = "the list's first entry",
         .actor = "tiered",
         .perks = {"tough"},
         .hitPoints = 10,
         .runDistance = 0},
        {.label = "the list's second entry",
         .actor = "tiered",
         .difficulty = "normal",
         .perks = {"tough"},
         .hitPoints = 18,
         .runDistance = 0},
        {.label = "the list's last entry",
         .actor = "tiered",
         .difficulty = "hard",
         .hitPoints = 15,
         .runDistance = 0},
        {.label = "past the list's end",
         .actor = "tiered",
         .difficulty = "brutal",
         .playerSide = false,
         .hitPoints = 15,
         .runDistance = 0},
    };
    for (const Case& c : cases) {
        Fixture fixture;
        FakeActor actor;
        for (const char* perk : c.perks)
            actor.perks.emplace_back(perk);
        actor.modifiers["overheated"] = c.overheated;
        ActorChangeSources sources;
        // Read before the call to show below that the build changes a copy and leaves the table's
        // row alone.
        const int32_t before = fixture.actors[c.actor].hitPoints;
        const std::shared_ptr<ActorDefinition> built =
            BuildCrewActorDefinition(c.actor, fixture.items, c.difficulty, fixture.personaStates, sources,
                                     &actor, false, c.playerSide, fixture.Tables());
        ASSERT_NE(built, nullptr) << c.label;
        EXPECT_EQ(built->hitPoints, c.hitPoints) << c.label;
        EXPECT_EQ(built->runDistance, c.runDistance) << c.label;
        EXPECT_EQ(fixture.actors[c.actor].hitPoints, before) << c.label;
    }
}

TEST(CrewAssembly, WithNothingToFoldTheCopyEqualsTheDefinition)
{
    Fixture fixture;
    ActorChangeSources sources;
    // The persona of ava has levels, but without experience none of them counts, and the items are
    // empty, so no source is gathered.
    const auto built = BuildCrewActorDefinition("ava", fixture.items, "easy", fixture.personaStates, sources,
                                                nullptr, false, true, fixture.Tables());
    ASSERT_NE(built, nullptr);
    const ActorDefinition& table = fixture.actors["ava"];
    EXPECT_NE(built.get(), &table);
    EXPECT_EQ(built->hitPoints, table.hitPoints);
    EXPECT_EQ(built->runDistance, table.runDistance);
    EXPECT_EQ(built->walkDistance, table.walkDistance);
    EXPECT_EQ(built->hurtMultiplier, table.hurtMultiplier);
    EXPECT_EQ(built->weaponClasses, table.weaponClasses);
    EXPECT_EQ(built->immuneTo, table.immuneTo);
    EXPECT_TRUE(sources.empty());
}

TEST(CrewAssembly, WithoutAnActorThePersonasLevelsAndTheLoadoutCount)
{
    Fixture fixture;
    fixture.personaStates.Find("ava")->SetExperience("soldier", 25); // both levels: "tough" and "hot"
    const uint32_t ava = fixture.items.AddName(fixture.items.Crew, "ava");
    const uint32_t plate = fixture.items.AddName(fixture.items.Inventory, "plate");
    const uint32_t junk = fixture.items.AddName(fixture.items.Inventory, "no_such_utility");
    // The slots in order are crew, weapon, first utility, second utility and hat. The name in the
    // first utility slot is not in the table and is passed over, so the hit points are 5 + 3 + 1 =
    // 9.
    fixture.items.Loadouts.push_back({ava, plate, junk, plate, 0});
    ActorChangeSources sources;
    const auto built = BuildCrewActorDefinition("ava", fixture.items, "easy", fixture.personaStates, sources,
                                                nullptr, false, true, fixture.Tables());
    ASSERT_NE(built, nullptr);
    // "tough" once, "hot" never without an actor, then one plate from Utility2; the weapon slot is unused.
    ASSERT_EQ(sources.size(), 2u);
    // Perks come before utilities in the list, and NameId is taken from the definition's
    // LocalizedNameId.
    EXPECT_EQ(sources[0].NameId, const_string_ref("perk_tough"));
    EXPECT_EQ(sources[1].NameId, const_string_ref("item_plate"));
    EXPECT_EQ(built->hitPoints, 9);
    EXPECT_EQ(built->weaponClasses, (std::vector<const_string_ref>{"pistol", "shield"}));

    ActorChangeSources perksLeftOut;
    // The flag right after the actor leaves out the perks but not the utilities: 5 + 1 = 6.
    EXPECT_EQ(BuildCrewActorDefinition("ava", fixture.items, "easy", fixture.personaStates, perksLeftOut,
                                       nullptr, true, true, fixture.Tables())
                  ->hitPoints,
              6);
}

TEST(CrewAssembly, TheListIsFoldedWholeAndNeverCleared)
{
    Fixture fixture;
    FakeActor actor;
    actor.perks = {"slow", "clumsy", "tough"};
    ActorChangeSources sources;
    const auto first = BuildCrewActorDefinition("ava", fixture.items, "easy", fixture.personaStates, sources,
                                                &actor, false, true, fixture.Tables());
    EXPECT_EQ(first->immuneTo, (std::unordered_set<std::string>{"gas", "fire"}));
    EXPECT_EQ(first->weaponClasses, (std::vector<const_string_ref>{"pistol", "rifle"}));
    EXPECT_EQ(first->hurtMultiplier, 0.0f); // NaN becomes 0
    // The second call folds the first call's sources again.
    const auto second = BuildCrewActorDefinition("ava", fixture.items, "easy", fixture.personaStates, sources,
                                                 &actor, false, true, fixture.Tables());
    EXPECT_EQ(first->hitPoints, 8);
    EXPECT_EQ(sources.size(), 6u);
    // The list now holds tough twice: 5 + 3 + 3 = 11. The sum starts from the table's row again;
    // starting from the first result would give 14.
    EXPECT_EQ(second->hitPoints, 11);
    // Weapon classes are appended without dropping duplicates, so folding slow twice lists rifle
    // twice.
    EXPECT_EQ(second->weaponClasses, (std::vector<const_string_ref>{"pistol", "rifle", "rifle"}));

    const size_t before = sources.size();
    // An unknown actor gives null before any perk is gathered, so the caller's list keeps its
    // size.
    EXPECT_EQ(BuildCrewActorDefinition("nobody", fixture.items, "easy", fixture.personaStates, sources,
                                       &actor, false, true, fixture.Tables()),
              nullptr);
    EXPECT_EQ(sources.size(), before);
}

TEST(CrewAssembly, FlagsAreForcedOrSetBySomeSource)
{
    Fixture fixture;
    const test::RowTable<PerkDefinition> flags(
        "PerkDefinitions", "Perk",
        "<Perk><Name>hidden</Name><Property ImmuneToTargeting=\"true\"/></Perk>"
        "<Perk><Name>plain</Name></Perk>");
    // A source holds a pointer to the row's changes, so flags must live as long as these lists.
    const ActorChangeSources plain = {{{}, &flags["plain"].changes}};
    // The flagged source stands second, so a search that stopped at the first source would miss
    // it.
    const ActorChangeSources hidden = {{{}, &flags["plain"].changes}, {{}, &flags["hidden"].changes}};
    EXPECT_FALSE(AnyModifierHasFlag("ImmuneToTargeting", false, plain));
    EXPECT_TRUE(AnyModifierHasFlag("ImmuneToTargeting", true, plain));
    EXPECT_TRUE(AnyModifierHasFlag("ImmuneToTargeting", false, hidden));
    // A property that no source changes leaves the starting value as it was: 4 for the sum, 2 for
    // the product.
    EXPECT_EQ(SumModifierInt("Missing", 4, hidden), 4);
    EXPECT_EQ(MultiplyModifierFloat("Missing", hidden, 2.0f), 2.0f);
}

} // namespace
} // namespace vek
