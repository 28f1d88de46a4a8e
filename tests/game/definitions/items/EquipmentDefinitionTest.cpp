/*
 * Checks how item rows for weapons, utilities, treasures and rare hats are read, with the focus on
 * what a row takes over from its template. Each test loads a few XML rows into a RowTable and
 * looks the results up by name. Three inheritance rules appear: single values are replaced when
 * stated, elements made of attributes are merged one attribute at a time, and lists are extended.
 * A row without a template shows the defaults.
 */
#include "game/definitions/items/RareHatDefinition.h"
#include "game/definitions/items/TreasureDefinition.h"
#include "game/definitions/items/UtilityDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"

#include "../RowTable.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

using Weapons = test::RowTable<WeaponDefinition>;

// Only the name is given, so every other value checked here is a default. Changing a default in
// the definition means changing it here as well.
TEST(WeaponDefinition, AnEmptyRowHoldsTheDefaults)
{
    const Weapons table("WeaponDefinitions", "Weapon", "<Weapon><Name>stick</Name></Weapon>");
    const WeaponDefinition& stick = table["stick"];
    EXPECT_EQ(stick.SortTier, 0);
    EXPECT_TRUE(stick.WeaponClass.empty());
    EXPECT_EQ(stick.ProjectileCount, 1);
    EXPECT_EQ(stick.Ammo, 1);
    EXPECT_EQ(stick.Shots, 1);
    EXPECT_FLOAT_EQ(stick.RapidFireTime, 0.2f);
    EXPECT_FLOAT_EQ(stick.AngleOffsetMin, -0.1f);
    EXPECT_FLOAT_EQ(stick.AngleOffsetMax, 0.1f);
    EXPECT_TRUE(stick.AngleReset);
    EXPECT_TRUE(stick.MoveAndShoot);
    // Joined with "or", so one flag that is true is enough to fail the check.
    EXPECT_FALSE(stick.EvenSpread || stick.DisableBulletTime || stick.Charge);
    EXPECT_EQ(stick.Damage.amount, 0);
    EXPECT_FLOAT_EQ(stick.CameraRecoil.distance, 0.0f);
    EXPECT_FLOAT_EQ(stick.GetScale(), 60.0f); // the item fields are read too
}

// An element that is present does not reset its other attributes, whether they come from the
// defaults or from a template.
TEST(WeaponDefinition, RapidFireAttributesKeepWhatTheyDoNotState)
{
    // smg merges with the defaults, burst states everything, burst2 merges with its template, and
    // burst3 has no RapidFire element at all.
    const Weapons table("WeaponDefinitions", "Weapon", R"(
<Weapon><Name>smg</Name><RapidFire Shots="3"/></Weapon>
<Weapon><Name>burst</Name><RapidFire Shots="4" Time="0.05" AngleOffsetMin="-0.3" AngleOffsetMax="0.4" AngleReset="false"/></Weapon>
<Weapon><Name>burst2</Name><Template>burst</Template><RapidFire Time="0.5"/></Weapon>
<Weapon><Name>burst3</Name><Template>burst</Template></Weapon>
)");
    const struct
    {
        const char* name;
        int32_t shots;
        float time, minimum, maximum;
        // False in the burst rows, the opposite of the default, so a template value that got lost
        // would show up as true.
        bool reset;
    } cases[] = {
        {"smg", 3, 0.2f, -0.1f, 0.1f, true},
        {"burst", 4, 0.05f, -0.3f, 0.4f, false},
        {"burst2", 4, 0.5f, -0.3f, 0.4f, false},
        {"burst3", 4, 0.05f, -0.3f, 0.4f, false},
    };
    for (const auto& c : cases) {
        const WeaponDefinition& weapon = table[c.name];
        EXPECT_EQ(weapon.Shots, c.shots) << c.name;
        EXPECT_FLOAT_EQ(weapon.RapidFireTime, c.time) << c.name;
        EXPECT_FLOAT_EQ(weapon.AngleOffsetMin, c.minimum) << c.name;
        EXPECT_FLOAT_EQ(weapon.AngleOffsetMax, c.maximum) << c.name;
        EXPECT_EQ(weapon.AngleReset, c.reset) << c.name;
    }
}

// The template sets nearly every field to something other than its default. A field that was not
// carried over to rifle2 would therefore fail its check.
TEST(WeaponDefinition, FieldsOverATemplate)
{
    const Weapons table("WeaponDefinitions", "Weapon", R"(
<Weapon><Name>rifle</Name><LocalizedNameId>rifle_name</LocalizedNameId><SortTier>2</SortTier>
  <WeaponClass>rifle</WeaponClass><Projectile>bullet</Projectile><ProjectileCount>2</ProjectileCount><Ammo>6</Ammo>
  <Spread>0.25</Spread><ExtraCooldown>1</ExtraCooldown><EvenSpread>true</EvenSpread><MoveAndShoot>false</MoveAndShoot>
  <DisableBulletTime>true</DisableBulletTime><Charge>true</Charge><Damage><Amount>5</Amount><DamageType>laser</DamageType></Damage>
  <ShootSound>bang</ShootSound><AimSound>click</AimSound><MuzzleFlash>flash</MuzzleFlash><ChargeEffect>glow</ChargeEffect>
  <CameraShake Distance="4" Time="0.3" Interpolation="SmoothQuadratic"/><CameraRecoil Distance="1"/></Weapon>
<Weapon><Name>rifle2</Name><Template>rifle</Template><Ammo>8</Ammo><CameraShake Time="0.6"/></Weapon>
)");
    const WeaponDefinition& weapon = table["rifle2"];
    EXPECT_EQ(weapon.GetLocalizedNameId(), "rifle_name");
    EXPECT_EQ(weapon.SortTier, 2);
    EXPECT_EQ(weapon.WeaponClass, "rifle");
    EXPECT_EQ(weapon.Projectile, "bullet");
    EXPECT_EQ(weapon.ProjectileCount, 2);
    // Ammo is stated by both rows, and the derived row wins over the template's 6.
    EXPECT_EQ(weapon.Ammo, 8);
    EXPECT_FLOAT_EQ(weapon.Spread, 0.25f);
    EXPECT_EQ(weapon.ExtraCooldown, 1);
    EXPECT_TRUE(weapon.EvenSpread && weapon.DisableBulletTime && weapon.Charge);
    EXPECT_FALSE(weapon.MoveAndShoot);
    EXPECT_EQ(weapon.Damage.amount, 5); // no "Damage" of its own keeps the template's
    EXPECT_EQ(weapon.Damage.damageType, "laser");
    EXPECT_EQ(weapon.ShootSound, "bang");
    EXPECT_EQ(weapon.AimSound, "click");
    EXPECT_EQ(weapon.MuzzleFlash, "flash");
    EXPECT_EQ(weapon.ChargeEffect, "glow");
    // The derived row's CameraShake gives only a time. Distance and interpolation still come from
    // the template, so the element is merged and not replaced.
    EXPECT_FLOAT_EQ(weapon.CameraShake.distance, 4.0f);
    EXPECT_FLOAT_EQ(weapon.CameraShake.time, 0.6f);
    EXPECT_EQ(weapon.CameraShake.interpolation, 2);
    // CameraRecoil is read separately from CameraShake, so the new shake time leaves the recoil
    // distance at 1.
    EXPECT_FLOAT_EQ(weapon.CameraRecoil.distance, 1.0f);
}

// Each row holds item fields as well as changes to an actor, and both kinds pass through the
// template.
TEST(UtilityDefinition, ReadsTheItemAndTheActorChangesOfItsRow)
{
    const test::RowTable<UtilityDefinition> table("UtilityDefinitions", "Utility", R"(
<Utility><Name>medkit</Name><Portrait>Items/medkit</Portrait><Actions><Action>heal</Action></Actions>
  <Property Armor="1"/></Utility>
<Utility><Name>medkit2</Name><Template>medkit</Template><Actions><Action>revive</Action></Actions></Utility>
)");
    const UtilityDefinition& utility = table["medkit2"];
    EXPECT_EQ(utility.GetPortrait(), "Items/medkit");
    // Actions accumulate, with the template's entries first, so medkit2 has both heal and revive.
    EXPECT_EQ(utility.Changes.actions, (std::vector<const_string_ref>{"heal", "revive"}));
    // The second argument is the fallback, so a property lost on the way would read 0 and fail.
    EXPECT_EQ(utility.Changes.properties.GetInt("Armor", 0), 1);
}

// Reads only shared item fields: the character and its shop scale, the rarity tier, and the loot
// cost with its tables.
TEST(TreasureDefinition, ReadsWhatEveryItemReads)
{
    const test::RowTable<TreasureDefinition> table("TreasureDefinitions", "Treasure", R"(
<Treasure><Name>idol</Name><Character ShopScale="90">idol_gold</Character><Rarity Tier="2"/>
  <Loot Cost="120"><Table Name="treasure" Tier="1"/></Loot></Treasure>)");
    const TreasureDefinition& idol = table["idol"];
    // The character name is the element's text, while the shop scale is an attribute of the same
    // element.
    EXPECT_EQ(idol.GetCharacter(), "idol_gold");
    EXPECT_FLOAT_EQ(idol.GetShopScale(), 90.0f);
    EXPECT_EQ(idol.GetRarity().Tier, 2);
    EXPECT_EQ(idol.GetLoot().cost, 120);
    ASSERT_EQ(idol.GetLoot().tables.size(), 1u);
}

// The probability is a single value and is replaced when stated, while the hats are a list and
// grow unless Inherit="false" drops the template's entries first.
TEST(RareHatDefinition, HatsAppendToTheTemplatesUnlessInheritIsFalse)
{
    const test::RowTable<RareHatDefinition> table("RareHatDefinitions", "RareHat", R"(
<RareHat><Name>festive</Name><Probability>0.25</Probability><Hats><Hat>santa</Hat><Hat>antlers</Hat></Hats></RareHat>
<RareHat><Name>more</Name><Template>festive</Template><Hats><Hat>crown</Hat></Hats></RareHat>
<RareHat><Name>only</Name><Template>festive</Template><Probability>1</Probability>
  <Hats Inherit="false"><Hat>crown</Hat></Hats></RareHat>
<RareHat><Name>none</Name></RareHat>
)");
    EXPECT_EQ(table["more"].Hats, (std::vector<const_string_ref>{"santa", "antlers", "crown"}));
    EXPECT_FLOAT_EQ(table["more"].Probability, 0.25f);
    // Without the Inherit attribute this row would hold santa, antlers and crown, as "more" does.
    EXPECT_EQ(table["only"].Hats, std::vector<const_string_ref>{"crown"});
    EXPECT_FLOAT_EQ(table["only"].Probability, 1.0f);
    // With no template and no elements of its own, the row has probability 0 and an empty list.
    EXPECT_FLOAT_EQ(table["none"].Probability, 0.0f);
    EXPECT_TRUE(table["none"].Hats.empty());
}

} // namespace
} // namespace vek
