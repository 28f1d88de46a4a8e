/*
 * Pins down the exact texts that describe items: damage ranges and comparisons, weapon and utility
 * properties, display names, and the sell value. Small helpers build definitions in memory or
 * parse them from short XML rows, and tables pair each input with its full expected string. Whole
 * strings are compared, so wording, order, separators and colour prefixes are all part of what is
 * checked. Where a formatter joins several properties, they are separated by a spaced hyphen and
 * an empty string means there is nothing to say.
 */
#include "game/menus/items/ItemStatisticsTexts.h"

#include "game/definitions/items/ProjectileDefinition.h"
#include "game/definitions/items/UtilityDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"
#include "game/definitions/objects/ObjectKind.h"

#include "../crew/CrewFixture.h"

#include <functional>
#include <string>

namespace vek {
namespace {

// Colour markup that precedes a text in a comparison: neutral for equal or uncompared values, then
// worse and better as seen from the item being described. The numbers are matched as text, so
// 0.250 in place of 0.25 would fail.
const std::string kNeutral = "{color 0.25, 0.097, 0, 1}";
const std::string kWorse = "{color 0.76, 0.15, 0.18, 1}";
const std::string kBetter = "{color 0.25, 0.48, 0, 1}";

class ItemStatisticsTextsTest : public test::CrewFixture
{
};

// The extra amount is added on top of the base to give the upper end of the range: 10 with an
// extra of 4 reads 10-14, and with no extra just 10.
DamageInfo Damage(int amount, int extra, int crit = 0)
{
    DamageInfo damage;
    damage.amount = amount;
    damage.amountExtra = extra;
    damage.critAmount = crit;
    return damage;
}

// Everything but the damage keeps its default, so a comparison of two such weapons turns on damage
// alone.
WeaponDefinition Weapon(const DamageInfo& damage)
{
    WeaponDefinition weapon;
    weapon.Damage = damage;
    return weapon;
}

// An item row with only what the item texts read.
template <class Item> Item ParsedItem(const std::string& children)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(("<Row><Name>item</Name>" + children + "</Row>").c_str()));
    Item item;
    // The qualified call runs the base class's parsing only, even if the item type overrides it,
    // so a row needs no weapon or utility data.
    item.ItemDefinition::Parse(document.first_child());
    return item;
}

UtilityDefinition Utility(const std::string& children)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(("<Row>" + children + "</Row>").c_str()));
    UtilityDefinition utility;
    // Only the changes are read, straight from the row element, which is why these rows carry no
    // name.
    utility.Changes.Parse(document.first_child());
    return utility;
}

TEST_F(ItemStatisticsTextsTest, DamageRangeAndCritAmount)
{
    struct Case
    {
        DamageInfo damage;
        const char* range;
        const char* crit;
    };
    const Case cases[] = {
        {Damage(10, 0, 0), "10", "-"},
        {Damage(10, 4, 3), "10-14", "+3"},
        {Damage(-2, 0, -3), "-2", "-3"}, // a negative critical amount keeps one sign
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDamageRange(c.damage), c.range);
        EXPECT_EQ(FormatCritAmount(c.damage), c.crit);
    }
}

TEST_F(ItemStatisticsTextsTest, DamageComparisonColoursByMeanAndCrit)
{
    struct Case
    {
        DamageInfo mine;
        DamageInfo theirs;
        std::string damage;
        std::string crit;
    };
    // The range is judged by its mean: 10-14 averages 12, so it is neutral against 12, worse
    // against 13 and better against 11, although its top exceeds 13. A critical amount of zero
    // reads as a dash on either side, and the bracketed value of the other weapon stays neutral
    // whatever the outcome.
    const Case cases[] = {
        {Damage(10, 4, 0), Damage(12, 0, 0), kNeutral + "10-14" + kNeutral + " (12)",
         kNeutral + "-" + kNeutral + " (-)"},
        {Damage(10, 4, 2), Damage(13, 0, 3), kWorse + "10-14" + kNeutral + " (13)",
         kWorse + "+2" + kNeutral + " (+3)"},
        {Damage(10, 4, 3), Damage(11, 0, 0), kBetter + "10-14" + kNeutral + " (11)",
         kBetter + "+3" + kNeutral + " (-)"},
    };
    for (const Case& c : cases) {
        const WeaponDefinition mine = Weapon(c.mine);
        const WeaponDefinition theirs = Weapon(c.theirs);
        const DamageComparisonTexts texts = FormatDamageComparison(mine, &theirs);
        EXPECT_EQ(texts.damage, c.damage);
        EXPECT_EQ(texts.crit, c.crit);
    }
    // Alone, or against itself, the texts are neutral and without brackets.
    const WeaponDefinition weapon = Weapon(Damage(10, 4, 3));
    // The cast gives both list elements the same pointer type; a bare nullptr beside a weapon
    // pointer would leave the loop's list type impossible to deduce.
    for (const WeaponDefinition* compared : {static_cast<const WeaponDefinition*>(nullptr), &weapon}) {
        const DamageComparisonTexts texts = FormatDamageComparison(weapon, compared);
        EXPECT_EQ(texts.damage, kNeutral + "10-14");
        EXPECT_EQ(texts.crit, kNeutral + "+3");
    }
}

TEST_F(ItemStatisticsTextsTest, WeaponPropertiesStepByStep)
{
    struct Case
    {
        const char* what;
        std::function<void(WeaponDefinition&, ProjectileDefinition&)> change;
        const char* text;
    };
    const DamageOnHit cripple{const_string_ref("cripple"), 0.25f};
    const DamageOnHit stun{const_string_ref("stun"), 0.5f};
    // Several rows sit close to a limit: a sight line of 301 is mentioned and one of 300 is not,
    // while a radius of 300 is still small and 325 is medium. For rapid fire the width of the
    // angle range does not decide: -0.06 to 0 spans 0.06 and is a spray, -0.05 to 0.05 spans 0.1
    // and is a burst. A target counts as pierced only if the projectile neither stops at it nor
    // bounces off it, so clearing the stop mask alone still leaves cover unpierced.
    const Case cases[] = {
        {"a plain weapon", [](auto&, auto&) {}, ""},
        {"life 0 at 800", [](auto&, auto& p) { p.Life = 0.0f, p.Distance = 800.0f; }, "Short range"},
        {"life 0 at 1000", [](auto&, auto& p) { p.Life = 0.0f, p.Distance = 1000.0f; }, ""},
        {"life 0 at 3000", [](auto&, auto& p) { p.Life = 0.0f, p.Distance = 3000.0f; }, "Long range"},
        {"life above 0 at 800", [](auto&, auto& p) { p.Life = 2.0f, p.Distance = 800.0f; }, ""},
        {"three spread shots", [](auto& w, auto&) { w.ProjectileCount = 3, w.Spread = 0.2f; },
         "Scatter fire (3 shots)"},
        {"three shots without spread", [](auto& w, auto&) { w.ProjectileCount = 3, w.Spread = 0.0f; }, ""},
        {"a wide rapid fire",
         [](auto& w, auto&) { w.Shots = 4, w.AngleOffsetMin = -0.06f, w.AngleOffsetMax = 0.0f; },
         "Bullet spray (4 shots)"},
        {"a narrow rapid fire",
         [](auto& w, auto&) { w.Shots = 2, w.AngleOffsetMin = -0.05f, w.AngleOffsetMax = 0.05f; },
         "Burst fire (2 shots)"},
        {"two uses", [](auto& w, auto&) { w.Ammo = 2; }, "2 uses per turn"},
        {"stops at cover, not at actors",
         [](auto&, auto& p) { p.ObjectStopMask = kObjectKindCoverHard, p.ObjectBounceMask = 0; },
         "Pierces characters"},
        {"stops at cover and actors",
         [](auto&, auto& p) {
             p.ObjectStopMask = kObjectKindCoverSoft | kObjectKindActor, p.ObjectBounceMask = 0;
         },
         ""},
        {"stops at nothing", [](auto&, auto& p) { p.ObjectStopMask = 0, p.ObjectBounceMask = 0; },
         "Pierces characters and cover"},
        {"passes actors, bounces off cover", [](auto&, auto& p) { p.ObjectStopMask = 0; },
         "Pierces characters"},
        {"stops at actors, passes cover", [](auto&, auto& p) { p.ObjectBounceMask = kObjectKindDoor; },
         "Pierces cover"},
        {"no bounces", [](auto&, auto& p) { p.MaxBounces = 0; }, "No ricochet"},
        {"radius 210", [](auto&, auto& p) { p.Damage.damageRadius = 210.0f; }, "Small blast - Friendly fire"},
        {"radius 300", [](auto&, auto& p) { p.Damage.damageRadius = 300.0f; }, "Small blast - Friendly fire"},
        {"radius 325", [](auto&, auto& p) { p.Damage.damageRadius = 325.0f; },
         "Medium blast - Friendly fire"},
        {"radius 425", [](auto&, auto& p) { p.Damage.damageRadius = 425.0f; }, "Large blast - Friendly fire"},
        {"radius 100", [](auto&, auto& p) { p.Damage.damageRadius = 100.0f; }, "Friendly fire"},
        {"weapon hits, then projectile hits",
         [&](auto& w, auto& p) {
             // The weapon's effects come first, each list in its own order, and an effect found in
             // both is listed twice rather than added up to 50%.
             w.Damage.onHit = {stun, cripple}, p.Damage.onHit = {cripple};
         },
         "50% stun - 25% cripple - 25% cripple"},
        {"sight line 10000", [](auto&, auto& p) { p.SightLineLength = 10000.0f; }, "Full laser sight"},
        {"sight line 301", [](auto&, auto& p) { p.SightLineLength = 301.0f; }, "Short laser sight"},
        {"sight line 300", [](auto&, auto& p) { p.SightLineLength = 300.0f; }, ""},
        {"gravity 1.5", [](auto&, auto& p) { p.GravityFactor = 1.5f; }, "Arcing shot"},
        {"gravity 1", [](auto&, auto& p) { p.GravityFactor = 1.0f; }, ""},
        {"stands to shoot", [](auto& w, auto&) { w.MoveAndShoot = false; }, "Cannot move and shoot"},
        {"crit factor 0.4", [](auto& w, auto&) { w.Damage.critFactor = 0.375f; }, "25% critical chance"},
        {"crit factor 0.5", [](auto& w, auto&) { w.Damage.critFactor = 0.5f; }, ""},
        {"all in order",
         [&](auto& w, auto& p) {
             // The formatter fixes the order, not the assignments: the stun is set last here but
             // comes before the remark on moving.
             p.Life = 0.0f, p.Distance = 500.0f, w.Ammo = 3, p.MaxBounces = 0, w.MoveAndShoot = false;
             p.Damage.onHit = {stun};
         },
         "Short range - 3 uses per turn - No ricochet - 50% stun - Cannot move and shoot"},
    };
    for (const Case& c : cases) {
        WeaponDefinition weapon;
        ProjectileDefinition projectile;
        // A positive life keeps the range texts out of the rows that are about something else. It
        // is set before the row's change, so that a row can still put it to 0.
        projectile.Life = 1.0f;
        c.change(weapon, projectile);
        EXPECT_EQ(FormatWeaponProperties(weapon, projectile), c.text) << c.what;
    }
}

TEST_F(ItemStatisticsTextsTest, UtilityPropertiesStepByStep)
{
    struct Case
    {
        const char* row;
        const char* text;
    };
    // A run bonus is named only where it differs from the walk bonus: 1 and 1 give one entry, 1
    // and 2 give two. Negative health and dodge keep their sign, but a negative jump height says
    // nothing. Percentages keep a needed fraction, 0.125 becoming 12.5%. In the last row the
    // actions come first in the XML and last in the text, so document order does not carry over
    // between kinds of property.
    const Case cases[] = {
        {"", ""},
        {R"(<Property HitPoints="2"/>)", "+2 health"},
        {R"(<Property HitPoints="-1"/>)", "-1 health"},
        {R"(<Property WalkDistance="1" RunDistance="1"/>)", "+1 move"},
        {R"(<Property WalkDistance="1" RunDistance="2"/>)", "+1 move - +2 run"},
        {R"(<Property RunDistance="2"/>)", "+2 run"},
        {R"(<Property DamageShrug="1"/>)", "+1 mend"},
        {R"(<Property JumpHeight="1"/>)", "Jumps higher"},
        {R"(<Property JumpHeight="-1"/>)", ""},
        {R"(<Property DodgeMelee="0.15"/>)", "+15% melee dodge"},
        {R"(<Property DodgeMelee="0.125"/>)", "+12.5% melee dodge"},
        {R"(<Property DodgeMelee="-0.2"/>)", "-20% melee dodge"},
        {R"(<Property MeleeReturnDamage="3"/>)", "+3 melee return damage"},
        {R"(<ShootDamage><Amount>1</Amount><CritAmount>2</CritAmount><CritFactor>0.25</CritFactor>)"
         R"(<OnHit ApplyModifier="cripple" ApplyModifierChance="0.3"/><OnHit ApplyModifier="stun" ApplyModifierChance="0.1"/></ShootDamage>)",
         "+1 shot damage - +2 shot critical damage - +25% shot critical chance - 30% cripple on shots - 10% "
         "stun on shots"},
        {R"(<MeleeDamage><Amount>2</Amount><OnHit ApplyModifier="stun" ApplyModifierChance="0.5"/>)"
         R"(<OnHit ApplyModifier="cripple" ApplyModifierChance="1"/></MeleeDamage>)",
         "+2 melee damage - 50% stun on melee - 100% cripple on melee"},
        {R"(<Actions><Action>field_heal</Action><Action>quick_patch</Action></Actions>)",
         "Adds Field heal - Adds Quick patch (free action)"},
        {R"(<Actions><Action>field_heal</Action></Actions><Property MeleeReturnDamage="1" HitPoints="1"/>)",
         "+1 health - +1 melee return damage - Adds Field heal"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatUtilityProperties(Utility(c.row)), c.text) << c.row;
}

TEST_F(ItemStatisticsTextsTest, ItemNameTagsAndBundleIcon)
{
    // Rarity and bundle only decorate a name: without a name id the result is empty even if both
    // are given. The money rarity adds no tag, and an unknown bundle adds no icon.
    struct Case
    {
        const char* row;
        const char* name;
    };
    // Any line of the language table serves as a name.
    const Case cases[] = {
        {"<LocalizedNameId>action_field_heal</LocalizedNameId>", "Field heal"},
        {R"(<LocalizedNameId>action_field_heal</LocalizedNameId><Rarity Type="default"/>)",
         "Field heal (Standard)"},
        {R"(<LocalizedNameId>action_field_heal</LocalizedNameId><Rarity Type="rare"/>)", "Field heal (Rare)"},
        {R"(<LocalizedNameId>action_field_heal</LocalizedNameId><Rarity Type="money"/>)", "Field heal"},
        {"<LocalizedNameId>action_field_heal</LocalizedNameId><Bundle>base_game</Bundle>",
         "Field heal{image icon_bundle_base}"},
        {"<LocalizedNameId>action_field_heal</LocalizedNameId><Bundle>no_such_bundle</Bundle>", "Field heal"},
        {R"(<Rarity Type="rare"/><Bundle>base_game</Bundle>)", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatItemName(ParsedItem<WeaponDefinition>(c.row)), c.name) << c.row;
}

TEST_F(ItemStatisticsTextsTest, SellValueByRarityWithinRange)
{
    struct Case
    {
        const char* row;
        int value;
    };
    // A cost of 101 gives 50, half of it rounded down, while rarity lowers the share: a rare item
    // of 100 gives 12. Negative costs end at 0 and large ones at 999999. The cost of 2000000000
    // still fits a 32-bit int but its double would not, so the row also guards the order of the
    // arithmetic.
    const Case cases[] = {
        {R"(<Loot Cost="101"/>)", 50},
        {R"(<Loot Cost="100"/><Rarity Type="rare"/>)", 12},
        {R"(<Loot Cost="0"/>)", 0},
        {R"(<Loot Cost="-40"/>)", 0},
        {R"(<Loot Cost="2000000000"/><Rarity Type="rare"/>)", 999999},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetItemSellValue(ParsedItem<UtilityDefinition>(c.row)), c.value) << c.row;
}

} // namespace
} // namespace vek
