/*
 * Checks how damage elements are read over existing values, and how damage types look up their
 * multipliers. The DamageInfo tests go through Parsed, which stands for one step of inheritance:
 * the value passed in plays the template and the XML plays the row. The damage type tests use
 * sample definitions from a bundle for the merged numbers, and small inline documents for the
 * errors. Log output is part of the result where a crit factor is repeated.
 */
#include "engine/foundation/settings/LogHandler.h"
#include "game/definitions/actors/DamageInfo.h"
#include "game/definitions/actors/DamageTypeDefinition.h"

#include "../../../support/ErrorOf.h"
#include "../../../support/LogCapture.h"
#include "../../../support/XmlText.h"
#include "../SampleBundle.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// The starting value is a copy, so the caller's object stays as it was and can be compared or
// reused. The row name is passed along because log messages quote it.
DamageInfo Parsed(const char* xml, DamageInfo damage = {})
{
    const auto document = test::ParseXml(xml);
    damage.Parse(document.first_child(), "test_row");
    return damage;
}

TEST(DamageInfo, EmptyElementGivesTheDefaults)
{
    const DamageInfo damage = Parsed("<Damage/>");
    EXPECT_EQ(damage.amount, 0);
    EXPECT_EQ(damage.amountExtra, 0);
    EXPECT_FLOAT_EQ(damage.damageMultiplier, 1.0f);
    EXPECT_TRUE(damage.damageType.empty());
    EXPECT_FLOAT_EQ(damage.damageRadius, 0.0f);
    EXPECT_TRUE(damage.damageRadiusFalloff);
    EXPECT_FALSE(damage.canDirectKill);
    EXPECT_TRUE(damage.canCrit);
    EXPECT_FLOAT_EQ(damage.critFactor, 1.0f);
    EXPECT_EQ(damage.critAmount, 0);
    EXPECT_FLOAT_EQ(damage.modifierFactor, 1.0f);
    EXPECT_TRUE(damage.displaySeparately);
    EXPECT_TRUE(damage.onHit.empty());
}

TEST(DamageInfo, EveryChildOverridesAndOnHitEntriesAppend)
{
    // One entry is present beforehand, so the test can tell appending from replacing.
    DamageInfo inherited;
    inherited.onHit.push_back({"burning", 0.5f});
    const DamageInfo damage =
        Parsed("<Damage><Amount>12</Amount><AmountExtra>3</AmountExtra>"
               "<DamageMultiplier>1.5</DamageMultiplier><DamageType>laser</DamageType>"
               "<DamageMaterialType>energy</DamageMaterialType><DamageRadius>40</DamageRadius>"
               "<DamageRadiusFalloff>false</DamageRadiusFalloff><CanDirectKill>1</CanDirectKill>"
               "<CanCrit>0</CanCrit><CritAmount>5</CritAmount><ModifierFactor>2</ModifierFactor>"
               "<DisplaySeparately>f</DisplaySeparately><OnHit ApplyModifier='stunned'/>"
               "<OnHit ApplyModifier='slowed' ApplyModifierChance='0.3'/></Damage>",
               inherited);
    EXPECT_EQ(damage.amount, 12);
    EXPECT_EQ(damage.amountExtra, 3);
    EXPECT_FLOAT_EQ(damage.damageMultiplier, 1.5f);
    EXPECT_EQ(damage.damageType, const_string_ref("laser"));
    EXPECT_EQ(damage.damageMaterialType, const_string_ref("energy"));
    EXPECT_FLOAT_EQ(damage.damageRadius, 40.0f);
    EXPECT_FALSE(damage.damageRadiusFalloff);
    EXPECT_TRUE(damage.canDirectKill);
    EXPECT_FALSE(damage.canCrit);
    EXPECT_EQ(damage.critAmount, 5);
    EXPECT_FLOAT_EQ(damage.modifierFactor, 2.0f);
    EXPECT_FALSE(damage.displaySeparately);
    // The inherited entry comes first, followed by the row's own in document order. "stunned" has
    // no chance attribute and gets 1.
    ASSERT_EQ(damage.onHit.size(), 3u);
    const struct
    {
        const char* modifier;
        float chance;
    } hits[] = {{"burning", 0.5f}, {"stunned", 1.0f}, {"slowed", 0.3f}};
    for (size_t i = 0; i < std::size(hits); ++i) {
        EXPECT_EQ(damage.onHit[i].applyModifier, const_string_ref(hits[i].modifier)) << i;
        EXPECT_FLOAT_EQ(damage.onHit[i].applyModifierChance, hits[i].chance) << i;
    }

    // An empty element read over filled values changes nothing: absent children don't fall back to
    // defaults, and the OnHit list is neither cleared nor doubled.
    const DamageInfo kept = Parsed("<Damage/>", damage);
    EXPECT_EQ(kept.amount, 12);
    EXPECT_EQ(kept.damageType, const_string_ref("laser"));
    EXPECT_EQ(kept.onHit.size(), 3u);
}

TEST(DamageInfo, CritFactorStoresOneMinusANewValueAndKeepsARepeatedOne)
{
    // A value that differs from the current one is stored as one minus itself, so 0.25 becomes
    // 0.75. A value equal to the current one is kept and logged: 1 over 1 stays 1 instead of
    // turning into 0. The comparison uses the written number, not the converted one, so 0.25 over
    // 0.75 gives 0.75 again without a message.
    const struct
    {
        float current;
        const char* xml;
        float expected;
        bool warned;
    } cases[] = {
        {1.0f, "<Damage><CritFactor>0.25</CritFactor></Damage>", 0.75f, false},
        {1.0f, "<Damage><CritFactor>1</CritFactor></Damage>", 1.0f, true},
        {1.0f, "<Damage/>", 1.0f, false},
        {0.75f, "<Damage><CritFactor>0.75</CritFactor></Damage>", 0.75f, true},
        {0.75f, "<Damage><CritFactor>0.25</CritFactor></Damage>", 0.75f, false},
        {0.75f, "<Damage><CritFactor>0.5</CritFactor></Damage>", 0.5f, false},
        {0.75f, "<Damage/>", 0.75f, false},
    };
    for (const auto& c : cases) {
        // Created anew for each case, so a message from an earlier case can't satisfy a later one.
        test::LogCapture log(LogChannel::kDefinitions);
        DamageInfo damage;
        // Set directly, since going through XML would apply the one-minus conversion to it.
        damage.critFactor = c.current;
        damage = Parsed(c.xml, damage);
        EXPECT_FLOAT_EQ(damage.critFactor, c.expected) << c.current << ' ' << c.xml;
        // Compared with the flag rather than just expected, so an unwanted message fails the case
        // as well as a missing one.
        EXPECT_EQ(log.Has({"test_row", "/Damage", "CritFactor"}), c.warned) << c.current << ' ' << c.xml;
    }
}

TEST(DamageTypeDefinition, SampleRowsMergeTheirMultipliers)
{
    test::SampleBundle bundle;
    const auto table =
        bundle.Load<DamageTypeDefinition>("DamageTypes", "DamageType", "Definitions/damagetypes.xml");
    // The expected numbers belong to the sample file, so a change to its multipliers has to be
    // matched here.
    const struct
    {
        const char* type;
        const char* armor;
        float expected;
    } cases[] = {
        {"laser", "shielded", 0.25f}, {"laser", "organic", 1.25f},  {"laser", "plated", 0.75f},
        {"laser", "hull", 1.0f},      {"kinetic", "plated", 0.8f},  {"kinetic", "organic", 1.0f},
        {"plasma", "plated", 1.5f},   {"plasma", "shielded", 0.5f},
    };
    for (const auto& c : cases) {
        const auto type = table->Find(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        EXPECT_FLOAT_EQ(type->GetMultiplier(c.armor), c.expected) << c.type << ' ' << c.armor;
    }
    // These lookups are used without a null check because the loop above has already asserted that
    // the three types exist.
    EXPECT_FLOAT_EQ(table->Find("laser")->GetFriendlyFireMultiplier(), 0.5f);
    EXPECT_FLOAT_EQ(table->Find("kinetic")->GetFriendlyFireMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(table->Find("plasma")->GetFriendlyFireMultiplier(), 1.0f);
    // Find reports an unavailable name with null and doesn't throw.
    EXPECT_EQ(table->Find("base_energy"), nullptr);
}

TEST(DamageTypeDefinition, MultiplierWithoutItsAttributesFails)
{
    // Each case leaves out one of the two attributes. The message spells out the path from the
    // root, which is why the row is wrapped in a full document instead of being parsed alone.
    const struct
    {
        const char* xml;
        const char* message;
    } cases[] = {
        {"<DamageTypes><DamageType><Multiplier Value='2'/></DamageType></DamageTypes>",
         "Missing attribute: /DamageTypes/DamageType/Multiplier/@AgainstArmorType"},
        {"<DamageTypes><DamageType><Multiplier AgainstArmorType='plated'/></DamageType></DamageTypes>",
         "Missing attribute: /DamageTypes/DamageType/Multiplier/@Value"},
    };
    for (const auto& c : cases) {
        const auto document = test::ParseXml(c.xml);
        DamageTypeDefinition type;
        // The first child is the DamageTypes root and its first child is the row that Parse
        // expects.
        EXPECT_EQ(test::ErrorOf([&] { type.Parse(document.first_child().first_child()); }), c.message)
            << c.xml;
    }
}

} // namespace
} // namespace vek
