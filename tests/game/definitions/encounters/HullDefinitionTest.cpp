/*
 * Checks the parsing of hull direction words, decal rows, and hull rows that refer to decals by
 * name. Rows are loaded through RowTable, which resolves templates, so the tests can compare a
 * derived row with the row it builds on. The decal tests share one block of rows, used both to
 * check decal fields and to resolve the names listed by a hull. Resolved decals are pointers to
 * the table's rows, so a table has to outlive the lists made from it.
 */
#include "game/definitions/encounters/HullDefinition.h"
#include "game/definitions/encounters/HullDecalDefinition.h"
#include "game/definitions/encounters/HullDirections.h"

#include "../../../support/ErrorOf.h"
#include "../RowTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

using Decals = test::RowTable<HullDecalDefinition>;

// The separators are comma, semicolon and colon; a "|" is ordinary text, so "n|e" is one unknown
// word and gives 0. Items are not trimmed: in "n, e" the second item is " e", which matches
// nothing and leaves only the 2 for "n". Empty items are skipped.
TEST(HullDirections, ItemsAreComparedExactlyBetweenTheThreeSeparators)
{
    const std::pair<const char*, uint32_t> cases[] = {
        {"n,e;sw", 2 | 4 | 128},
        {"n, e", 2},
        {"n|e", 0},
        {"w:n:e:s", 1 | 2 | 4 | 8},
        {"nw;ne;se;sw", 16 | 32 | 64 | 128},
        {"N", 0},
        {"", 0},
        {",,s,", 8},
        {"north", 0},
    };
    for (const auto& [text, directions] : cases)
        EXPECT_EQ(ParseHullDirections(text), directions) << '"' << text << '"';
}

// The rows cover four situations: pipe states many fields, pipe_long builds on it, vent relies on
// defaults, and hidden is abstract.
const char kDecalRows[] = R"(
<HullDecal><Name>pipe</Name><Texture>Hull/pipe</Texture><AllowedDirections>n;s</AllowedDirections>
  <HugDirection>s</HugDirection><Rotation Min="-10" Max="10"/><Scale Max="2"/><Color>255 0 0 128</Color>
  <CollisionBounds Max="0.5 0.75"/><Priority>3</Priority></HullDecal>
<HullDecal><Name>pipe_long</Name><Template>pipe</Template><AllowedDirections>e</AllowedDirections></HullDecal>
<HullDecal><Name>vent</Name><AllowedDirections>w</AllowedDirections></HullDecal>
<HullDecal Abstract="true"><Name>hidden</Name><AllowedDirections>w</AllowedDirections></HullDecal>
)";

// A derived row keeps the template's fields it does not state, except for the hug direction, which
// falls back to 0.
TEST(HullDecalDefinition, ReadsOntoTheTemplateButHugDirectionAlwaysFromTheRow)
{
    const Decals decals("HullDecalDefinitions", "HullDecal", kDecalRows);
    const HullDecalDefinition& pipe = decals["pipe"];
    EXPECT_EQ(pipe.allowedDirections, uint32_t{kHullNorth | kHullSouth});
    EXPECT_EQ(pipe.hugDirection, uint32_t{kHullSouth});
    EXPECT_FLOAT_EQ(pipe.rotationMin, -10.0f);
    // Scale states only Max, so the minimum keeps its default of 1.
    EXPECT_FLOAT_EQ(pipe.scaleMin, 1.0f);
    EXPECT_FLOAT_EQ(pipe.scaleMax, 2.0f);
    // Red sits in the lowest byte and alpha in the highest: 255 0 0 128 becomes 0x80 for alpha,
    // two zero bytes, then 0xff.
    EXPECT_EQ(pipe.color, 0x800000ffu);
    EXPECT_FLOAT_EQ(pipe.collisionBoundsMin.x, 0.0f);
    EXPECT_FLOAT_EQ(pipe.collisionBoundsMax.y, 0.75f);

    const HullDecalDefinition& longPipe = decals["pipe_long"];
    EXPECT_EQ(longPipe.texture.str(), "Hull/pipe");
    EXPECT_EQ(longPipe.priority, 3);
    // A stated direction list replaces the template's "n;s"; the bits are not merged.
    EXPECT_EQ(longPipe.allowedDirections, uint32_t{kHullEast});
    EXPECT_EQ(longPipe.hugDirection, 0u);

    const HullDecalDefinition& vent = decals["vent"];
    EXPECT_EQ(vent.color, 0xffffffffu);
    EXPECT_FLOAT_EQ(vent.origin.x, 0.5f);
    EXPECT_FLOAT_EQ(vent.horizontalRangeMax, 1.0f);
}

TEST(HullDecalDefinition, AllowedDirectionsAreRequired)
{
    // Loading happens in the constructor, so building a temporary table is enough to trigger the
    // error.
    EXPECT_THAT(test::ErrorOf([] {
                    Decals("HullDecalDefinitions", "HullDecal", "<HullDecal><Name>x</Name></HullDecal>");
                }),
                ::testing::HasSubstr("Missing node: /HullDecalDefinitions/HullDecal/AllowedDirections"));
}

TEST(HullDefinition, DecalNamesResolveToTheDecalRowsAndUnknownOnesAreSkipped)
{
    const Decals decals("HullDecalDefinitions", "HullDecal", kDecalRows);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string("<Decals><Decal>vent</Decal><Decal>nothing</Decal><Decal>hidden</Decal>"
                                     "<Decal>pipe</Decal></Decals>"));
    // The list starts with one entry to show that appending keeps it in front. Of the four names,
    // "nothing" has no row and "hidden" is abstract, so only vent and pipe follow, in document
    // order.
    std::vector<const HullDecalDefinition*> list{&decals["pipe_long"]};
    AppendHullDecals(document.child("Decals"), decals.Table(), list);
    // Compares addresses, so the entries must be the table's own rows and not copies.
    EXPECT_EQ(list, (std::vector<const HullDecalDefinition*>{&decals["pipe_long"], &decals["vent"],
                                                             &decals["pipe"]}));
}

TEST(HullDefinition, TexturesAndDecalsFollowTheTemplate)
{
    const test::RowTable<HullDefinition> hulls("HullDefinitions", "Hull", R"(
<Hull><Name>base</Name><BorderTexture>Hull/border</BorderTexture><LineSplitLength>640</LineSplitLength>
  <Diagonal_SW_NE_Texture>Hull/diagonal</Diagonal_SW_NE_Texture></Hull>
<Hull><Name>freighter</Name><Template>base</Template><CornerInTexture>Hull/corner</CornerInTexture>
  <Decals><Decal>no_such_decal</Decal></Decals></Hull>
<Hull><Name>plain</Name></Hull>
)");
    const HullDefinition& freighter = hulls["freighter"];
    EXPECT_FLOAT_EQ(freighter.lineSplitLength, 640.0f);
    EXPECT_EQ(freighter.borderTexture.str(), "Hull/border");
    EXPECT_EQ(freighter.cornerInTexture.str(), "Hull/corner");
    EXPECT_EQ(freighter.diagonalSwNeTexture.str(), "Hull/diagonal");
    // An unknown decal name in a hull row is dropped without failing the load.
    EXPECT_TRUE(freighter.decals.empty());
    EXPECT_FLOAT_EQ(hulls["plain"].lineSplitLength, 1000.0f);
}

} // namespace
} // namespace vek
