/*
 * Reads perk and modifier rows and checks what a row keeps from its template, what it adds and
 * what it replaces. A perk carries an ActorChanges part, in which each kind of change has its own
 * merge rule, so one pair of rows, a base and a child, is built to exercise those rules together.
 * Modifier rows add effects, properties grouped by event, and a remove time read from a word.
 * Tables are built from inline text and rows are looked up by name.
 */
#include "game/definitions/actors/ModifierDefinition.h"
#include "game/definitions/actors/PerkDefinition.h"

#include "../RowTable.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

TEST(PerkDefinition, TextIdsDefaultFromTheRowsOwnName)
{
    const test::RowTable<PerkDefinition> table("PerkDefinitions", "Perk", R"(
<Perk><Name>steady_aim</Name><Class>PerkAim</Class><ApplyEffect Bone="head">aim_glow</ApplyEffect></Perk>
<Perk><Name>steadier_aim</Name><Template>steady_aim</Template><Obsolete>steady_aim</Obsolete></Perk>
<Perk><Name>named</Name><LocalizedNameId>perk_special</LocalizedNameId></Perk>
<Perk><Name>described</Name><LocalizedDescId>perk_text</LocalizedDescId><Manual>true</Manual></Perk>
)");
    // A row made from a template gets ids from its own name, not the template's. The description
    // id follows the final name id, so "named" gets perk_special_desc and not perk_named_desc.
    // Giving just the description, as "described" does, leaves the name id at its default.
    const struct
    {
        const char* perk;
        const char* nameId;
        const char* descriptionId;
    } cases[] = {
        {"steady_aim", "perk_steady_aim", "perk_steady_aim_desc"},
        {"steadier_aim", "perk_steadier_aim", "perk_steadier_aim_desc"},
        {"named", "perk_special", "perk_special_desc"},
        {"described", "perk_described", "perk_text"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table[c.perk].localizedNameId.str(), c.nameId) << c.perk;
        EXPECT_EQ(table[c.perk].localizedDescriptionId.str(), c.descriptionId) << c.perk;
    }
    // Unlike the text ids, the class and the effect's bone do come from the template; the obsolete
    // name is the row's own.
    EXPECT_EQ(table["steadier_aim"].perkClass.str(), "PerkAim");
    EXPECT_EQ(table["steadier_aim"].applyEffectBone.str(), "head");
    EXPECT_EQ(table["steadier_aim"].obsolete.str(), "steady_aim");
    EXPECT_TRUE(table["described"].manual);
}

// The child repeats what the base already sets, such as dash and Range, and repeats guard within
// itself, so that the checks can tell the first value from the last. Its final two changes have no
// action name, one by omission and one by an empty element.
const char kChangeRows[] = R"(
<Perk><Name>base</Name>
  <Actions><Action>dash</Action></Actions>
  <ShootDamage><Amount>4</Amount><DamageType>laser</DamageType></ShootDamage>
  <Property Accuracy="5" Range="2"/>
  <ActionChanges><ActionChange><Action>dash</Action><Cooldown>3</Cooldown></ActionChange></ActionChanges>
</Perk>
<Perk><Name>child</Name><Template>base</Template>
  <Actions><Action>guard</Action></Actions>
  <WeaponClasses Inherit="false"><WeaponClass>rifle</WeaponClass></WeaponClasses>
  <ShootDamage><Amount>6</Amount></ShootDamage>
  <MeleeDamage><Amount>2</Amount></MeleeDamage>
  <Property Range="7"/><Property Range="9" Crit="1"/>
  <ActionChanges>
    <ActionChange><Action>dash</Action><Cooldown>1</Cooldown></ActionChange>
    <ActionChange><Action>guard</Action><UsesPerMission>2</UsesPerMission><Damage><Amount>8</Amount></Damage>
      <LocalizedDescId>guard_changed</LocalizedDescId></ActionChange>
    <ActionChange><Action>guard</Action><Cooldown>9</Cooldown></ActionChange>
    <ActionChange><Cooldown>5</Cooldown></ActionChange>
    <ActionChange><Action></Action></ActionChange>
  </ActionChanges>
</Perk>
)";

TEST(ActorChanges, ListsDamagePropertiesAndTheFirstChangeOfAnAction)
{
    const test::RowTable<PerkDefinition> table("PerkDefinitions", "Perk", kChangeRows);
    const PerkDefinition& child = table["child"];
    const ActorChanges& changes = child.changes;
    // The inherited dash stays first and the child's guard is appended, hence index 1.
    ASSERT_EQ(changes.actions.size(), 2u);
    EXPECT_EQ(changes.actions[1].str(), "guard");
    ASSERT_EQ(changes.weaponClasses.size(), 1u);

    // A damage element reads over the inherited entry.
    const DamageInfo& shoot = changes.damage.at(const_string_ref("Default"));
    EXPECT_EQ(shoot.amount, 6);
    EXPECT_EQ(shoot.damageType.str(), "laser");
    EXPECT_EQ(changes.damage.at(const_string_ref("Melee")).amount, 2);

    // For properties the last value wins: Range goes from the inherited 2 to 7 and then 9, while
    // Accuracy, which the child doesn't mention, stays at 5.
    EXPECT_EQ(changes.properties.GetInt("Range", 0), 9);
    EXPECT_EQ(changes.properties.GetInt("Accuracy", 0), 5);
    // The same Property elements are also readable from the perk's own properties, so both places
    // must agree.
    EXPECT_EQ(child.properties.GetInt("Range", 0), 9);
    EXPECT_EQ(child.properties.GetInt("Crit", 0), 1);

    // Action changes work the other way round from properties: the first one for an action is
    // kept. The inherited dash with cooldown 3 beats the child's 1, and changes without an action
    // name are dropped, which leaves two.
    ASSERT_EQ(changes.actionChanges.size(), 2u);
    EXPECT_EQ(changes.actionChanges.at(const_string_ref("dash")).cooldown, 3);
    const ActionChange& guard = changes.actionChanges.at(const_string_ref("guard"));
    // Still 0 because the second change for guard, with cooldown 9, is ignored as a whole and not
    // merged into the first.
    EXPECT_EQ(guard.cooldown, 0);
    EXPECT_EQ(guard.usesPerMission, 2);
    EXPECT_EQ(guard.damage.amount, 8);
    EXPECT_EQ(guard.localizedDescriptionId.str(), "guard_changed");
}

TEST(ModifierDefinition, RemoveTimeWords)
{
    // Matching is exact and by case: "Turn_end", the empty text and unknown words give 0 instead
    // of an error.
    const std::pair<const char*, int32_t> cases[] = {
        {"turn_start", 1}, {"actor_done", 2}, {"turn_end", 3}, {"", 0}, {"Turn_end", 0}, {"never", 0},
    };
    for (const auto& [word, time] : cases)
        EXPECT_EQ(ParseRemoveTime(word), time) << '"' << word << '"';
}

TEST(ModifierDefinition, FieldsDefaultsAndInheritedEffects)
{
    const test::RowTable<ModifierDefinition> table("ModifierDefinitions", "Modifier", R"(
<Modifier><Name>burning</Name><RoundsActive>3</RoundsActive><MaxStack>2</MaxStack><RemoveTime>turn_end</RemoveTime>
  <Effects><OngoingEffect Bone="chest">fire</OngoingEffect><OngoingEffect>smoke</OngoingEffect></Effects>
  <ActivateTutorial Instantly="true">tut_burning</ActivateTutorial>
  <OnActorDoneProperties><Property Damage="2"/></OnActorDoneProperties></Modifier>
<Modifier><Name>burning_badly</Name><Template>burning</Template><Effects><OngoingEffect>embers</OngoingEffect></Effects>
  <OnMoveDoneProperties><Property Spread="1"/></OnMoveDoneProperties><WorldTextOnAdded>false</WorldTextOnAdded></Modifier>
<Modifier><Name>shielded</Name><RemoveTime>sometime</RemoveTime></Modifier>
)");
    const ModifierDefinition& badly = table["burning_badly"];
    // Effects are appended: fire and smoke come from the template and embers follows at index 2.
    ASSERT_EQ(badly.ongoingEffects.size(), 3u);
    EXPECT_EQ(badly.ongoingEffects[0].bone.str(), "chest");
    EXPECT_EQ(badly.ongoingEffects[2].effect.str(), "embers");
    EXPECT_EQ(badly.roundsActive, 3);
    EXPECT_EQ(badly.maxStack, 2);
    EXPECT_EQ(badly.removeTime, ModifierDefinition::kRemoveTurnEnd);
    EXPECT_TRUE(badly.activateTutorialInstantly);
    EXPECT_FALSE(badly.worldTextOnAdded);
    // Properties are stored per event. The group inherited for one event stays when the row adds a
    // group for another.
    EXPECT_EQ(badly.eventProperties.at(ModifierDefinition::kOnActorDone).GetInt("Damage", 0), 2);
    EXPECT_EQ(badly.eventProperties.at(ModifierDefinition::kOnMoveDone).GetInt("Spread", 0), 1);

    const ModifierDefinition& shielded = table["shielded"];
    EXPECT_TRUE(shielded.worldTextOnAdded);
    // "sometime" is not a known word, so the modifier loads normally and is treated as having no
    // remove time.
    EXPECT_EQ(shielded.removeTime, ModifierDefinition::kRemoveNever);
    EXPECT_EQ(shielded.maxStack, 0);
    // An event without properties gets no entry, so a row that sets none leaves the map empty.
    EXPECT_TRUE(shielded.eventProperties.empty());
}

} // namespace
} // namespace vek
