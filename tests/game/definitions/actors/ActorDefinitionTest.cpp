/*
 * Reads actor rows from XML text and checks the resulting definitions, from defaults and plain
 * fields to the rules for inheriting from a template. Those rules differ by field: damage override
 * lists are replaced, barks are appended, and hats get a prefix that depends on the character's
 * folder. Most tests build a table with Load and look rows up by name; the damage record test
 * works on a definition that was never parsed. ChooseDamageOverride is checked with a list that
 * came out of a parsed row.
 */
#include "game/definitions/actors/ActorDefinition.h"

#include "../../../support/XmlText.h"
#include "../RowTable.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace vek {
namespace {

using Actors = test::RowTable<ActorDefinition>;

// Expects sibling Actor elements without a root, as the tests below pass them.
Actors Load(const std::string& rows)
{
    return Actors("ActorDefinitions", "Actor", rows);
}

TEST(ActorDefinition, ARowWithoutChildrenKeepsTheDefaults)
{
    const Actors table = Load("<Actor><Name>plain</Name></Actor>");
    const ActorDefinition& actor = table["plain"];
    // Two damage records exist even when the row has no damage element: "Default" with an empty
    // damage type, and "Melee" with its type and material already filled in. The size is asserted
    // first so that a surplus record is noticed.
    ASSERT_EQ(actor.damageRecords.size(), 2u);
    EXPECT_EQ(actor.damageRecords.at(const_string_ref("Default")).damageType, const_string_ref());
    EXPECT_EQ(actor.damageRecords.at(const_string_ref("Melee")).damageType, const_string_ref("Melee"));
    EXPECT_EQ(actor.damageRecords.at(const_string_ref("Melee")).damageMaterialType,
              const_string_ref("melee"));
    EXPECT_EQ(actor.hatDrawBehindPart, const_string_ref("UpperArm.R"));
    EXPECT_EQ(actor.meleeAttackBone, const_string_ref("Hand.R"));
    EXPECT_EQ(actor.meleeAttackForce, fpVector2(1000.0f, -200.0f));
    EXPECT_FLOAT_EQ(actor.meleeAttackDelay, 0.5f);
    EXPECT_FLOAT_EQ(actor.walkSpeed, 5.0f);
    EXPECT_FLOAT_EQ(actor.climbSpeed, 5.0f);
    EXPECT_EQ(actor.jumpHeight, 2);
    EXPECT_EQ(actor.actionsPerTurn, 1);
    EXPECT_EQ(actor.maxSpawnCount, 9);
    EXPECT_EQ(actor.maxSpawnCountPerParent, 3);
    EXPECT_EQ(actor.renderPriorityWhenCurrent, 1030);
    EXPECT_EQ(actor.shieldModifier, const_string_ref("shielded"));
    // Infinity equals itself, so an exact comparison works here.
    EXPECT_EQ(actor.simpleAimAngleBarrier, std::numeric_limits<float>::infinity());
    EXPECT_EQ(actor.collisionType, 1u);
    EXPECT_EQ(actor.hitPoints, 1);
}

TEST(ActorDefinition, GameObjectPartAndActorPartOfOneRow)
{
    const Actors table = Load(R"(
<Actor><Name>gunner</Name><HitPoints>6</HitPoints><Faction>crew</Faction><CollisionType>actor|hat</CollisionType>
  <Weapon DrawBehindPart="Torso">pistol</Weapon><SimpleAim RotateBone="Neck" AngleBarrier="45"/>
  <PathBlock>door_closed | fow;enemy</PathBlock><MaxSpawnCount Total="2"/>
  <WeaponClasses><WeaponClass>pistols</WeaponClass></WeaponClasses>
  <ShootDamage><Amount>3</Amount></ShootDamage><MeleeDamage><Amount>5</Amount></MeleeDamage>
</Actor>)");
    const ActorDefinition& actor = table["gunner"];
    EXPECT_EQ(actor.hitPoints, 6);
    EXPECT_EQ(actor.faction, const_string_ref("crew"));
    // 65537 is 65536 + 1, so the two words joined by the pipe end up in one mask with bits 16 and
    // 0 set.
    EXPECT_EQ(actor.collisionType, 65537u);
    EXPECT_EQ(actor.weapon, const_string_ref("pistol"));
    EXPECT_EQ(actor.weaponDrawBehindPart, const_string_ref("Torso"));
    EXPECT_EQ(actor.simpleAimRotateBone, const_string_ref("Neck"));
    EXPECT_FLOAT_EQ(actor.simpleAimAngleBarrier, 45.0f);
    // 25 is 16 + 8 + 1. The list mixes a spaced pipe with a semicolon, and its words are still
    // combined into a single mask.
    EXPECT_EQ(actor.pathBlockFlags, 25u);
    // The element gives just a Total, so the count per parent keeps its default of 3, even though
    // that is now larger than the total of 2.
    EXPECT_EQ(actor.maxSpawnCount, 2);
    EXPECT_EQ(actor.maxSpawnCountPerParent, 3);
    EXPECT_EQ(actor.weaponClasses, std::vector<const_string_ref>{const_string_ref("pistols")});
    // ShootDamage is read into the "Default" record and MeleeDamage into "Melee". Each reads over
    // the record already there, which is why the melee damage type survives although the element
    // sets just an amount.
    EXPECT_EQ(actor.damageRecords.at(const_string_ref("Default")).amount, 3);
    EXPECT_EQ(actor.damageRecords.at(const_string_ref("Melee")).amount, 5);
    EXPECT_EQ(actor.damageRecords.at(const_string_ref("Melee")).damageType, const_string_ref("Melee"));
}

TEST(ActorDefinition, DamageRecordsAreAddedByName)
{
    ActorDefinition actor;
    // The call returns a reference into the stored records, so an amount set through it is still
    // there on the next lookup. With the two built-in records, "Burst" makes three; asking again
    // for "Burst" or for "Melee" finds the existing record and leaves the size at three.
    actor.GetOrAddShootDamage(const_string_ref("Burst")).amount = 4;
    EXPECT_EQ(actor.damageRecords.size(), 3u);
    EXPECT_EQ(actor.GetOrAddShootDamage(const_string_ref("Burst")).amount, 4);
    EXPECT_EQ(actor.GetOrAddMeleeDamage(const_string_ref("Melee")).damageType, const_string_ref("Melee"));
    EXPECT_EQ(actor.damageRecords.size(), 3u);
}

TEST(ActorDefinition, DamageOverrideListsAndTheChosenValue)
{
    const Actors table = Load(R"(
<Actor Abstract="true"><Name>base</Name><WeaponDamageOverride>3;4;5</WeaponDamageOverride>
  <MeleeDamageOverride>8</MeleeDamageOverride></Actor>
<Actor><Name>inherits</Name><Template>base</Template></Actor>
<Actor><Name>replaces</Name><Template>base</Template><WeaponDamageOverride>9</WeaponDamageOverride></Actor>
)");
    const ActorDefinition& inherits = table["inherits"];
    // A row without the element keeps the template's whole list. A row with the element replaces
    // it, so "replaces" holds 9 alone and not 3, 4, 5, 9.
    EXPECT_EQ(inherits.weaponDamageOverrideList, (std::vector<int32_t>{3, 4, 5}));
    EXPECT_EQ(inherits.meleeDamageOverrideList, std::vector<int32_t>{8});
    EXPECT_EQ(table["replaces"].weaponDamageOverrideList, std::vector<int32_t>{9});
    // Reading fills the list but leaves the single value at 0; the number to use is picked from
    // the list by index.
    EXPECT_EQ(inherits.weaponDamageOverride, 0);
    // An index past the end takes the last entry: with three entries, index 7 gives 5. The
    // fallback of -1 must not show up here because the list isn't empty.
    const struct
    {
        size_t index;
        int32_t chosen;
    } cases[] = {{0, 3}, {1, 4}, {2, 5}, {7, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(ChooseDamageOverride(inherits.weaponDamageOverrideList, c.index, -1), c.chosen) << c.index;
    // An empty list has no last entry to take, so the fallback is returned.
    EXPECT_EQ(ChooseDamageOverride({}, 0, 6), 6);
}

TEST(ActorDefinition, BarksAppendByTypeAndInheritFalseEmptiesThem)
{
    const Actors table = Load(R"(
<Actor Abstract="true"><Name>base</Name><Barks><Bark Type="hurt">ouch</Bark></Barks></Actor>
<Actor><Name>adds</Name><Template>base</Template>
  <Barks><Bark Type="hurt">argh</Bark><Bark Type="alert">hey</Bark><Bark>untyped</Bark></Barks></Actor>
<Actor><Name>silent</Name><Template>base</Template><Barks Inherit="false"/></Actor>
)");
    // The inherited "ouch" stays in front of the row's own "argh" under the same type. The bark
    // without a Type is dropped, which leaves two types and not three.
    const auto& barks = table["adds"].barks;
    ASSERT_EQ(barks.size(), 2u);
    EXPECT_EQ(barks.at(const_string_ref("hurt")),
              (std::vector<const_string_ref>{const_string_ref("ouch"), const_string_ref("argh")}));
    EXPECT_EQ(barks.at(const_string_ref("alert")), std::vector<const_string_ref>{const_string_ref("hey")});
    // The Barks element of this row has no children, so the inherited barks vanish through
    // Inherit="false" alone.
    EXPECT_TRUE(table["silent"].barks.empty());
}

// A hat takes the folder of the actor's character as its prefix, unless that folder is "Common" or the
// hat already begins with the folder's name, even when that is only a coincidence ("Crewcut").
TEST(ActorDefinition, HatQualificationByCharacterFolder)
{
    const Actors table = Load(R"(
<Actor Abstract="true"><Name>crew_base</Name><Visuals><RigidCharacter>Characters/Crew/robot</RigidCharacter>
  </Visuals><Hat>bowler</Hat></Actor>
<Actor><Name>qualified</Name><Template>crew_base</Template></Actor>
<Actor><Name>from_qualified</Name><Template>qualified</Template></Actor>
<Actor><Name>prefixed</Name><Template>crew_base</Template><Hat>Crew_cap</Hat></Actor>
<Actor><Name>coincidence</Name><Template>crew_base</Template><Hat>Crewcut</Hat></Actor>
<Actor><Name>common</Name><Visuals><RigidCharacter>Characters/Common/robot</RigidCharacter></Visuals>
  <Hat>bowler</Hat></Actor>
<Actor><Name>territory</Name><Template>crew_base</Template><Hat IgnoreTerritory="true">bowler</Hat></Actor>
<Actor><Name>no_folder</Name><Visuals><RigidCharacter>Characters/Crew</RigidCharacter></Visuals>
  <Hat>bowler</Hat></Actor>
<Actor><Name>elsewhere</Name><Visuals><RigidCharacter>Props/Crew/robot</RigidCharacter></Visuals>
  <Hat>bowler</Hat></Actor>
<Actor><Name>bare</Name><Template>crew_base</Template><Hat/></Actor>
)");
    // "from_qualified" takes its hat through a row that is itself qualified and must not end up
    // with the prefix twice. "no_folder" shows that the segment after Characters counts even when
    // nothing follows it, and "elsewhere" that a path outside Characters gives no prefix. In
    // "bare" the empty Hat element clears the inherited hat, and an empty hat stays empty instead
    // of becoming a lone prefix.
    const struct
    {
        const char* actor;
        const char* hat;
    } cases[] = {
        {"qualified", "Crew_bowler"},
        {"from_qualified", "Crew_bowler"},
        {"prefixed", "Crew_cap"},
        {"coincidence", "Crewcut"},
        {"common", "bowler"},
        {"territory", "bowler"},
        {"no_folder", "Crew_bowler"},
        {"elsewhere", "bowler"},
        {"bare", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table[c.actor].hat, const_string_ref(c.hat)) << c.actor;
    // The abstract row is fetched as a template and keeps the hat as written. If the prefix were
    // stored there, "territory" and other rows with a different folder could inherit a name
    // already bound to Crew.
    const auto base = table.Table().FindTemplate("crew_base");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(static_cast<const ActorDefinition&>(*base).hat, const_string_ref("bowler"));
}

} // namespace
} // namespace vek
