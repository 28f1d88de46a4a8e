/*
 * Checks how AI profiles are read from XML: the defaults of a bare row, what a row takes over from
 * its template, and the errors for incomplete abilities. Each test writes its rows through one
 * helper, which loads them into a table of its own, so the registered profiles are not touched.
 * Bad rows already fail while that table is being built, which is where the last test catches the
 * error.
 */
#include "game/definitions/actors/AIDefinition.h"

#include "../../../support/ErrorOf.h"
#include "../RowTable.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

using Profiles = test::RowTable<AIDefinition>;

Profiles Rows(const std::string& rows)
{
    // Returned straight from the constructor call, so the table and its temporary folder are built
    // in the caller's object and are not copied.
    return Profiles("AIDefinitions", "AI", rows);
}

// An abstract base with a named weight, a weight with both terms set and two abilities, so that
// the rows built on it can show what is kept, replaced or added.
const char* const kTemplate = R"(
<AI Abstract="true"><Name>base</Name><GoodCoverWeight Name="cover" Constant="2"/>
  <ExposedWeight Constant="1" Linear="1"/>
  <Abilities><Ability Action="heal"><BaseWeight Constant="1"/></Ability>
    <Ability Action="grenade"><BaseWeight Constant="2"/><Range Linear="0.5"/></Ability></Abilities></AI>)";

TEST(AIDefinition, BareRowHasTheDefaults)
{
    const Profiles rows = Rows("<AI><Name>plain</Name></AI>");
    // The built-in default profile must agree with a row that sets nothing but its name, so a
    // changed default has to be changed in both.
    for (const AIDefinition* profile : {&rows["plain"], &AIDefinition::GetDefault()}) {
        EXPECT_FLOAT_EQ(profile->orderVariance, 1.0f);
        EXPECT_EQ(profile->aimMaxTries, 3);
        EXPECT_TRUE(profile->aimIgnoreCoversNearTarget);
        EXPECT_TRUE(profile->aimIgnoreCoversIfNoHit);
        EXPECT_FALSE(profile->alwaysConsiderApproach);
        EXPECT_EQ(profile->optimalEnemyDistance, 0);
        for (const AIWeight& weight : profile->weights) {
            EXPECT_EQ(weight.Name, "");
            EXPECT_EQ(weight.Constant, 0.0f);
            EXPECT_EQ(weight.Linear, 0.0f);
        }
        EXPECT_TRUE(profile->abilities.empty());
    }
}

TEST(AIDefinition, RowsInheritWeightsAndAbilities)
{
    // "kept" changes parts of the base, "own" refuses its abilities, and "tuned" has no template
    // and sets plain values.
    const Profiles rows = Rows(std::string(kTemplate) + R"(
<AI><Name>kept</Name><Template>base</Template><GoodCoverWeight Linear="0.5"/>
  <ExposedWeight Constant="0" Linear="0"/>
  <Abilities><Ability Action="shout"><BaseWeight Constant="3"/><BaseWeight Linear="1"/></Ability></Abilities></AI>
<AI><Name>own</Name><Template>base</Template>
  <Abilities Inherit="false"><Ability Action="shout"><BaseWeight/></Ability></Abilities></AI>
<AI><Name>tuned</Name><MaxTargetRange>12</MaxTargetRange><AimMaxBounce>2</AimMaxBounce>
  <OnlyApproachEnd>1</OnlyApproachEnd><OptimalEnemyDistance>4</OptimalEnemyDistance>
  <OptimalEnemyDistanceTooFarWeight Linear="-1"/><MeleeRangeWeight Constant="5"/></AI>)");

    const AIDefinition& kept = rows["kept"];
    const AIWeight& cover = kept.weights[AIDefinition::kGoodCoverWeight];
    // The row gives just Linear="0.5", so the name "cover" and the constant 2 must come from the
    // template: weights are merged attribute by attribute, not replaced whole.
    EXPECT_EQ(cover.Name, "cover");
    EXPECT_FLOAT_EQ(cover.Constant, 2.0f);
    EXPECT_FLOAT_EQ(cover.Linear, 0.5f);
    // A zero that is written out counts as a value and replaces the template's 1.
    EXPECT_EQ(kept.weights[AIDefinition::kExposedWeight].Constant, 0.0f);
    EXPECT_EQ(kept.weights[AIDefinition::kExposedWeight].Linear, 0.0f);
    // The row's ability goes after the inherited ones: heal, grenade, then shout, three in all.
    ASSERT_EQ(kept.abilities.size(), 3u);
    EXPECT_EQ(kept.abilities[0].action, "heal");
    EXPECT_EQ(kept.abilities[1].action, "grenade");
    EXPECT_FLOAT_EQ(kept.abilities[1].weights.at("Range").Linear, 0.5f);
    // The two BaseWeight elements merge into one weight, the first giving the constant 3 and the
    // second the linear term 1.
    const AIWeight& shout = kept.abilities[2].weights.at("BaseWeight");
    EXPECT_FLOAT_EQ(shout.Constant, 3.0f);
    EXPECT_FLOAT_EQ(shout.Linear, 1.0f);

    // Inherit="false" drops the template's two abilities. The empty BaseWeight is accepted, so the
    // element has to be present but needs no attributes.
    ASSERT_EQ(rows["own"].abilities.size(), 1u);
    EXPECT_EQ(rows["own"].abilities[0].action, "shout");

    const AIDefinition& tuned = rows["tuned"];
    EXPECT_FLOAT_EQ(tuned.maxTargetRange, 12.0f);
    EXPECT_EQ(tuned.aimMaxBounce, 2);
    EXPECT_TRUE(tuned.onlyApproachEnd);
    EXPECT_EQ(tuned.optimalEnemyDistance, 4);
    EXPECT_FLOAT_EQ(tuned.weights[AIDefinition::kOptimalEnemyDistanceTooFarWeight].Linear, -1.0f);
    EXPECT_FLOAT_EQ(tuned.weights[AIDefinition::kMeleeRangeWeight].Constant, 5.0f);
}

TEST(AIDefinition, AbilitiesNeedAnActionAndABaseWeight)
{
    const struct
    {
        const char* abilities;
        const char* reason;
    } cases[] = {
        {"<Ability><BaseWeight/></Ability>",
         "Missing attribute: /AIDefinitions/AI/Abilities/Ability/@Action"},
        {"<Ability Action='dash'><Range Constant='1'/></Ability>",
         "AI 'bad': ability 'dash' has no BaseWeight"},
    };
    for (const auto& c : cases) {
        const std::string error = test::ErrorOf([&] {
            Rows(std::string("<AI><Name>bad</Name><Abilities>") + c.abilities + "</Abilities></AI>");
        });
        // Looks for the reason inside the message, so text around it does not matter.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

} // namespace
} // namespace vek
