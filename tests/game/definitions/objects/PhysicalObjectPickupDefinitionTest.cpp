/*
 * Loads small tables of physical objects and pickups from XML text and checks the records that
 * come out. Each test builds its own RowTable from a root element name, a row element name and the
 * rows, then looks records up by name. The checks pin down three sources for a value: the default,
 * the template and the row itself. They differ by field, since ropes add to the template's while
 * pickup decks are not taken from it at all.
 */
#include "game/definitions/objects/PhysicalObjectDefinition.h"
#include "game/definitions/items/PickupDefinition.h"

#include "../RowTable.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

using PhysicalObjects = test::RowTable<PhysicalObjectDefinition>;

TEST(PhysicalObjectDefinition, AnEmptyRowHoldsTheDefaults)
{
    // The row gives its name and nothing else, so every value below comes from the record's
    // defaults.
    const PhysicalObjects table("PhysicalObjectDefinitions", "PhysicalObject",
                                "<PhysicalObject><Name>crate</Name></PhysicalObject>");
    const PhysicalObjectDefinition& crate = table["crate"];
    EXPECT_FLOAT_EQ(crate.gravityFactor, 1.0f);
    // The two default masks are separate bits: 512 + 1024 = 1536, the mask that "debris; interior"
    // gives in the next test.
    EXPECT_EQ(crate.collisionType, 512u);
    EXPECT_EQ(crate.collideAgainst, 1024u);
    EXPECT_FLOAT_EQ(crate.impulseThreshold.x, 10.0f);
    EXPECT_FLOAT_EQ(crate.impulseThreshold.y, 20.0f);
    EXPECT_FLOAT_EQ(crate.speedThreshold, 10.0f);
    EXPECT_FLOAT_EQ(crate.collisionSoundCooldown, 0.2f);
    EXPECT_FLOAT_EQ(crate.density, 0.0f);
    EXPECT_FLOAT_EQ(crate.collisionBox.width, 0.0f);
    EXPECT_TRUE(crate.collisionSound.empty());
    EXPECT_TRUE(crate.ropes.empty());
    EXPECT_FALSE(crate.continuousCollisionDetection);
}

TEST(PhysicalObjectDefinition, MasksReplaceTheHeldOnes)
{
    // Words may be separated by "|" or by "; ", and their bits are combined. One word can stand
    // for several bits, as "cover" gives 192 = 128 + 64. An unknown word such as "rock" adds
    // nothing, so it ends at 0 just like "none" and the empty text.
    const std::pair<const char*, uint32_t> cases[] = {
        {"actor|door", 5}, {"cover", 192}, {"none", 0}, {"", 0}, {"debris; interior", 1536}, {"rock", 0},
    };
    for (const auto& [text, mask] : cases) {
        // Both elements are present in each case, so a mask of 0 shows that even an empty element
        // replaces the default of 512 or 1024 instead of keeping it.
        const PhysicalObjects table("PhysicalObjectDefinitions", "PhysicalObject",
                                    std::string("<PhysicalObject><Name>a</Name><CollisionType>") + text +
                                        "</CollisionType><CollideAgainst>" + text +
                                        "</CollideAgainst></PhysicalObject>");
        EXPECT_EQ(table["a"].collisionType, mask) << text;
        EXPECT_EQ(table["a"].collideAgainst, mask) << text;
    }
}

TEST(PhysicalObjectDefinition, TemplatesKeepSoundsAndRopes)
{
    const PhysicalObjects table("PhysicalObjectDefinitions", "PhysicalObject", R"(
<PhysicalObject><Name>lamp</Name><CollisionSound SpeedThreshold="4">clang</CollisionSound>
  <ReplacementWhenStill>lamp_broken</ReplacementWhenStill><Ropes><Rope Texture="Ropes/chain" Attach="0 -20"/></Ropes>
  <CollisionBox>-5 -5 10 10</CollisionBox><Fade Time="2"/></PhysicalObject>
<PhysicalObject><Name>lamp_big</Name><Template>lamp</Template><CollisionSound Cooldown="0.5"/>
  <ReplacementWhenStill/><Ropes><Rope Texture="Ropes/cable"/><Rope/></Ropes><HitForce Factor="3" UpConstant="40"/></PhysicalObject>
)");
    const PhysicalObjectDefinition& big = table["lamp_big"];
    // The row's CollisionSound has a Cooldown but no text and no SpeedThreshold. Each part is read
    // by itself, so the name and the threshold of 4 stay from "lamp" while the cooldown becomes
    // 0.5.
    EXPECT_EQ(big.collisionSound, "clang");
    EXPECT_FLOAT_EQ(big.speedThreshold, 4.0f);
    EXPECT_FLOAT_EQ(big.collisionSoundCooldown, 0.5f);
    // An empty ReplacementWhenStill does not clear the template's value, unlike an empty mask.
    EXPECT_EQ(big.replacementWhenStill, "lamp_broken");
    // Ropes are appended: one from "lamp" and two from the row make 3, the template's first. The
    // Rope without attributes counts too and has an empty texture.
    ASSERT_EQ(big.ropes.size(), 3u);
    EXPECT_FLOAT_EQ(big.ropes[0].attach.y, -20.0f);
    EXPECT_EQ(big.ropes[1].texture, "Ropes/cable");
    EXPECT_TRUE(big.ropes[2].texture.empty());
    // The four numbers of CollisionBox are x, y, width and height, so "-5 -5 10 10" is a box of 10
    // by 10 around the origin.
    EXPECT_FLOAT_EQ(big.collisionBox.x, -5.0f);
    EXPECT_FLOAT_EQ(big.collisionBox.height, 10.0f);
    EXPECT_FLOAT_EQ(big.fadeTime, 2.0f);
    EXPECT_FLOAT_EQ(big.hitForceUpConstant, 40.0f);
}

TEST(PickupDefinition, DecksAreAlwaysTheRowsOwn)
{
    // The last row overrides "crate" under the same name, and "small_crate" uses "crate" as its
    // template.
    const test::RowTable<PickupDefinition> table("PickupDefinitions", "Pickup", R"(
<Pickup><Name>crate</Name><GameObject>loot_crate</GameObject><Amount Constant="1" DensityLinear="0.5"/>
  <Decks><Deck Name="main"><Entry Name="scrap" Count="3"/><Entry Name="rare"/><Entry Name="weapons" Count="1"/></Deck>
    <Deck Name="weapons"><Entry Name="pistol" Count="2"/></Deck></Decks></Pickup>
<Pickup><Name>small_crate</Name><Template>crate</Template><Amount DensityLogarithmic="2"/></Pickup>
<Pickup Override="true"><Name>crate</Name><Decks><Deck Name="only"/></Decks></Pickup>
)");
    const PickupDefinition& small = table["small_crate"];
    EXPECT_EQ(small.gameObject.str(), "loot_crate");
    EXPECT_FLOAT_EQ(small.amountConstant, 1.0f);
    EXPECT_FLOAT_EQ(small.amountDensityLinear, 0.5f);
    // Amount is read attribute by attribute: the row gives DensityLogarithmic alone, so the
    // constant 1 and the linear 0.5 stay from the template.
    EXPECT_FLOAT_EQ(small.amountDensityLogarithmic, 2.0f);
    EXPECT_TRUE(small.decks.empty());

    const PickupDefinition& crate = table["crate"];
    // The override gives a single deck, and the earlier "main" and "weapons" are gone rather than
    // kept beside it.
    ASSERT_EQ(crate.decks.size(), 1u);
    EXPECT_EQ(crate.decks[0].name, "only");
    EXPECT_EQ(crate.FindDeck("main"), nullptr);
}

TEST(PickupDefinition, EntriesKeepTheirOrderAndCounts)
{
    const test::RowTable<PickupDefinition> table("PickupDefinitions", "Pickup", R"(
<Pickup><Name>crate</Name>
  <Decks><Deck Name="main"><Entry Name="scrap" Count="3"/><Entry Name="rare"/><Entry Name="weapons" Count="1"/></Deck>
    <Deck Name="weapons"><Entry Name="pistol" Count="2"/></Deck><Deck Name="main"/></Decks></Pickup>
)");
    const PickupDefinition& crate = table["crate"];
    const PickupDefinition::Deck* main = crate.FindDeck("main");
    // Two decks are called "main". Comparing addresses shows that FindDeck returns the first of
    // them, and that it points into the record's own list instead of at a copy.
    ASSERT_EQ(main, &crate.decks[0]);
    ASSERT_EQ(main->entries.size(), 3u);
    EXPECT_EQ(main->entries[1].name.str(), "rare");
    // An Entry without Count holds 0, which keeps it distinct from the entry below that asks for
    // 1.
    EXPECT_EQ(main->entries[1].count, 0);
    EXPECT_EQ(main->entries[2].count, 1);
    EXPECT_EQ(crate.FindDeck("weapons")->entries[0].count, 2);
}

} // namespace
} // namespace vek
