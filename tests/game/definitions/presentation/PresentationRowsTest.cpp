/*
 * Checks banner, bark and body part rows: the defaults of fields a row leaves out, what a template
 * passes on, and the search for the row that applies to a body part. The first tests compare
 * fields of finished rows. The last one runs FindForPart over a table, where the outcome depends
 * on which rows exist and on whether the owner is an actor.
 */
#include "game/definitions/presentation/BannerDefinition.h"
#include "game/definitions/actors/BarkDefinition.h"
#include "game/definitions/actors/BodyPartDefinition.h"

#include "../RowTable.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(BannerDefinition, EmptyChildrenKeepTheTemplatesTexts)
{
    const test::RowTable<BannerDefinition> rows("Banners", "Banner", R"(
<Banner><Name>alarm</Name><Sprite>banner_red</Sprite><Channel>top</Channel><Sound>siren</Sound>
  <ParticleEffect>sparks</ParticleEffect><Life>3</Life></Banner>
<Banner><Name>quiet_alarm</Name><Template>alarm</Template><Sound/><Channel>side</Channel></Banner>)");
    const BannerDefinition& quiet = rows["quiet_alarm"];
    EXPECT_EQ(quiet.sprite, "banner_red");
    EXPECT_EQ(quiet.channel, "side");
    // The empty Sound element counts as not given, so a derived banner cannot silence its template
    // this way.
    EXPECT_EQ(quiet.sound, "siren");
    EXPECT_EQ(quiet.particleEffect, "sparks");
    EXPECT_FLOAT_EQ(quiet.life, 3.0f);
}

TEST(BarkDefinition, BareRowMatchesTheBuiltInDefault)
{
    const test::RowTable<BarkDefinition> rows("BarkDefinitions", "Bark", R"(
<Bark><Name>dodge</Name></Bark><Bark><Name>order</Name><Probability>1</Probability><Delay>0</Delay>
  <Priority>3</Priority></Bark>)");
    // The same checks run on a row holding just a name and on an object that was never parsed, so
    // defaults applied by parsing must agree with those of the constructor.
    const BarkDefinition builtIn;
    for (const BarkDefinition* bark : {&rows["dodge"], &builtIn}) {
        EXPECT_FLOAT_EQ(bark->probability, 0.5f);
        EXPECT_FLOAT_EQ(bark->delay, 0.2f);
        EXPECT_EQ(bark->priority, 0);
    }
    EXPECT_FLOAT_EQ(rows["order"].probability, 1.0f);
    // A written 0 is a value of its own and must not be mistaken for an absent element, which
    // would give 0.2.
    EXPECT_FLOAT_EQ(rows["order"].delay, 0.0f);
    EXPECT_EQ(rows["order"].priority, 3);
}

// Both body part tests share these rows. The two default rows are what the lookup ends at, and
// head_armoured changes one OnHit attribute of its template.
const char* const kBodyParts = R"(
<BodyPart><Name>actor_default</Name></BodyPart>
<BodyPart><Name>object_default</Name><CanCrit>0</CanCrit></BodyPart>
<BodyPart><Name>head</Name><OnHit DamageModifier="2" WorldTextDefinition="damage_crit"
  ApplyModifier="stunned" ApplyModifierChance="0.25"/><CritFactor>1.5</CritFactor></BodyPart>
<BodyPart><Name>head_armoured</Name><Template>head</Template><OnHit ApplyModifier="dazed"/></BodyPart>)";

TEST(BodyPartDefinition, OnHitValuesKeepTheirDefaultsWhenAbsent)
{
    const test::RowTable<BodyPartDefinition> rows("BodyPartDefinitions", "BodyPart",
                                                  std::string(kBodyParts) + R"(
<BodyPart><Name>arm</Name><OnHit ApplyModifier="bleeding"/></BodyPart>)");
    const BodyPartDefinition& arm = rows["arm"];
    EXPECT_FLOAT_EQ(arm.damageModifier, 1.0f);
    EXPECT_EQ(arm.worldText, const_string_ref("damage_actor"));
    EXPECT_EQ(arm.applyModifier, const_string_ref("bleeding"));
    // Naming a modifier does not give it a chance; without ApplyModifierChance it stays at 0.
    EXPECT_FLOAT_EQ(arm.applyModifierChance, 0.0f);
    EXPECT_FLOAT_EQ(arm.critFactor, 1.0f);
    EXPECT_TRUE(arm.canCrit);

    const BodyPartDefinition& armoured = rows["head_armoured"];
    // OnHit is inherited attribute by attribute: the derived row replaces the modifier and keeps
    // the damage factor, the world text and the chance of 0.25.
    EXPECT_FLOAT_EQ(armoured.damageModifier, 2.0f);
    EXPECT_EQ(armoured.worldText, const_string_ref("damage_crit"));
    EXPECT_EQ(armoured.applyModifier, const_string_ref("dazed"));
    EXPECT_FLOAT_EQ(armoured.applyModifierChance, 0.25f);
    EXPECT_FLOAT_EQ(armoured.critFactor, 1.5f);
}

TEST(BodyPartDefinition, PartsFallBackToTheirBaseNameThenTheDefaultRow)
{
    const test::RowTable<BodyPartDefinition> rows("BodyPartDefinitions", "BodyPart", kBodyParts);
    // The whole name is tried first, so head_armoured finds its own row and not head. Then the
    // name is cut at its first '_' or '.', which turns "head.top_left" into "head"; a cut at the
    // last one would leave "head.top". A leading separator leaves an empty base name, so "_head"
    // falls through to the default row. isActor matters just for that last step.
    const struct
    {
        const char* part;
        bool isActor;
        const char* row;
    } cases[] = {
        {"head", true, "head"},
        {"head_armoured", true, "head_armoured"},
        {"head_left", true, "head"},
        {"head.top_left", false, "head"},
        {"_head", true, "actor_default"},
        {".head", false, "object_default"},
        {"leg_left", true, "actor_default"},
        {"", false, "object_default"},
    };
    for (const auto& c : cases) {
        const BodyPartDefinition* found = BodyPartDefinition::FindForPart(rows.Table(), c.part, c.isActor);
        // ASSERT stops the test before the null pointer would be dereferenced below.
        ASSERT_NE(found, nullptr) << c.part;
        EXPECT_EQ(found->GetName(), const_string_ref(c.row)) << c.part;
    }
    // Without even a default row the result is null, so callers must be ready for that.
    const test::RowTable<BodyPartDefinition> empty("BodyPartDefinitions", "BodyPart", "");
    EXPECT_EQ(BodyPartDefinition::FindForPart(empty.Table(), "head", true), nullptr);
}

} // namespace
} // namespace vek
