/*
 * Checks how a GeneratorDefinition is read from XML, which inputs it rejects, and where it places
 * the inner area. The error table runs each fragment through ParseError, with Level supplying a
 * passing level so that a case can spoil a single value. The other tests parse a whole document or
 * set fields directly, then compare the resulting fields. Every case works on a generator of its
 * own, so no state passes from one case to the next. Error messages are compared in full, so
 * rewording a check means editing its rows here too.
 */
#include "game/definitions/encounters/GeneratorDefinition.h"

#include "../../../support/ErrorOf.h"
#include "../../../support/XmlText.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// Returns the message of the failure raised while parsing inner, or "(no error)" when parsing
// succeeds. The attributes are pasted into the start tag as they are, so they must already be XML,
// such as Abstract='true'.
std::string ParseError(const std::string& inner, const char* attributes = "")
{
    const std::string xml =
        std::string("<GeneratorDefinition ") + attributes + ">" + inner + "</GeneratorDefinition>";
    // The document has to outlive the Parse call, because pugixml nodes are only handles into it.
    const auto document = test::ParseXml(xml.c_str());
    GeneratorDefinition generator;
    return test::ErrorOf([&] { generator.Parse(document.first_child()); });
}

// A generated level that passes every check unless one of its values is changed.
std::string Level(const char* inner = "10 10", const char* outer = "28 28", const char* mainRoute = "3")
{
    // Sizes are passed as text holding x then y, so Level("10 10", "29 28") moves only the outer x
    // past its limit of 28. The count is text as well, which lets a case state 1001 without any
    // conversion.
    return std::string("<InnerSize>") + inner + "</InnerSize><OuterSize>" + outer +
           "</OuterSize><PatchsetGroup>group</PatchsetGroup><MainRoute Count='" + mainRoute + "'/>";
}

// Used as a prefix by cases that append one list. The level part is known to pass, so an error
// must come from the appended part.
const std::string kValid = Level();

// An abstract definition may omit the level altogether, but a count it does state is still range
// checked: Connectors Count='0' fails even with Abstract='true'.
TEST(GeneratorDefinition, ChecksFailWithTheirExactMessages)
{
    // Some rows also fix which check reports first. The 20 by 10 inner area in a 12 by 28 outer
    // one has no MainRoute either, yet the size comparison is what gets reported, and it quotes
    // the outer value. Deck entry counts are tested on both sides of their limit: 1000 passes and
    // 1001 fails.
    const struct
    {
        // Owns its text because many rows are built by concatenation; a plain pointer would dangle
        // once the temporary string was gone.
        std::string inner;
        const char* attributes;
        std::string message;
    } cases[] = {
        {"<SpecificPatchset>set</SpecificPatchset><SpecificPatch>patch</SpecificPatch>", "", "(no error)"},
        {"<SpecificPatchset>set</SpecificPatchset>", "",
         "Both SpecificPatchset and SpecificPatch must be set if either of them are set."},
        {"<SpecificPatch>patch</SpecificPatch>", "",
         "Both SpecificPatchset and SpecificPatch must be set if either of them are set."},
        {kValid, "", "(no error)"},
        {Level("10 10", "29 28"), "", "Level outer size out of bounds."},
        {Level("0 10"), "", "Level inner size out of bounds."},
        {Level("10 1001"), "", "Level inner size out of bounds."},
        {"<InnerSize>20 10</InnerSize><OuterSize>12 28</OuterSize><PatchsetGroup>g</PatchsetGroup>", "",
         "Level inner size is larger than outer size (x = 12)"},
        {"<InnerSize>10 20</InnerSize><OuterSize>12 14</OuterSize><PatchsetGroup>g</PatchsetGroup>", "",
         "Level inner size is larger than outer size (y = 14)"},
        {"<InnerSize>10 10</InnerSize><MainRoute Count='3'/>", "", "Missing PatchsetGroup entry."},
        {"<InnerSize>10 10</InnerSize><PatchsetGroup>g</PatchsetGroup>", "",
         "MainRoute count out of bounds."},
        {Level("10 10", "28 28", "1001"), "", "MainRoute count out of bounds."},
        {"", "Abstract='true'", "(no error)"},
        {"<Connectors Count='0'/>", "Abstract='true'", "Connectors count out of bounds."},
        {kValid + "<Annexes Count='1001'/>", "", "Annexes count out of bounds."},
        {kValid + "<SpawnRates><SpawnRate SpawnGroup='crates'/><SpawnRate SpawnGroup='crates'/></SpawnRates>",
         "", "Duplicate spawn rates specified: crates"},
        {kValid + "<PlaceholderDecks><Deck><Entry Name='a' Count='1'/></Deck></PlaceholderDecks>", "",
         "Missing attribute: /GeneratorDefinition/PlaceholderDecks/Deck/@Name"},
        {kValid + "<PlaceholderDecks><Deck Name='d'><Entry Name='a'/></Deck></PlaceholderDecks>", "",
         "Missing attribute: /GeneratorDefinition/PlaceholderDecks/Deck/Entry/@Count"},
        {kValid + "<PlaceholderDecks><Deck Name='d'><Entry Name='a' Count='1000'/></Deck></PlaceholderDecks>",
         "", "(no error)"},
        {kValid + "<PlaceholderDecks><Deck Name='d'><Entry Name='a' Count='1001'/></Deck></PlaceholderDecks>",
         "", "Placeholder deck entry count out of bounds."},
        {kValid + "<Placeholders><Placeholder Name='a'/></Placeholders>", "",
         "Missing attribute: /GeneratorDefinition/Placeholders/Placeholder/@ReplaceWith"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseError(c.inner, c.attributes), c.message) << c.attributes << ' ' << c.inner;
}

// Covers a full document in one parse, including values that are clamped, lists that are joined
// and attributes that are left out.
TEST(GeneratorDefinition, ValuesListsAndMapsAreRead)
{
    // No OuterSize is stated, so this also relies on the default outer size having room for a 10
    // by 10 inner area.
    const auto document = test::ParseXml(
        "<GeneratorDefinition><InnerSize>10 10</InnerSize><PatchsetGroup>g</PatchsetGroup>"
        "<InnerAreaAlignment>1.7 -0.2</InnerAreaAlignment><StartAlignment>0.25 2</StartAlignment>"
        "<ReservedAreas><Area>1 2 3 4</Area></ReservedAreas><StartRoom>airlock</StartRoom>"
        "<StartRooms><Room>dock</Room></StartRooms><MainRoute Count='2'><Room>hall</Room></MainRoute>"
        "<Connectors Count='1'><Room>duct</Room></Connectors>"
        "<InstanceRooms><Room Name='vault' PlacementBias='0.5 1' PlacementDepthMin='2'/></InstanceRooms>"
        "<EnemySpawn BaseUnits='3' ShipSizeScale='0.5'><Entry Name='grunt'/></EnemySpawn>"
        "<LockedDoors Min='1' Max='3'/><DirectActorsTowardEntrance>0</DirectActorsTowardEntrance>"
        "<PlaceholderDecks><Deck Name='crates'><Entry Name='crate' Count='3'/><Entry Name='barrel' "
        "Count='0'/>"
        "<Entry Name='box' Count='-1'/></Deck></PlaceholderDecks>"
        "<Placeholders><Placeholder Name='p' ReplaceWith='a'/><Placeholder Name='p' "
        "ReplaceWith='b'/></Placeholders>"
        "<SpawnRates><SpawnRate SpawnGroup='high' RoomRate='1.5' Strategy='max_distance'/>"
        "<SpawnRate SpawnGroup='low' RoomRate='-2' RoomMaxCount='2' Strategy='nearest'/></SpawnRates>"
        "<LootTier>2</LootTier></GeneratorDefinition>");
    GeneratorDefinition generator;
    // Seeds the list before parsing to show that Parse appends to start rooms already present
    // instead of replacing them.
    generator.startRooms.push_back("inherited");
    generator.Parse(document.first_child());

    // Alignments are clamped to 0..1 per axis: 1.7 becomes 1, -0.2 becomes 0, and the start
    // alignment's 2 becomes 1. The 0.25 passes through unchanged.
    EXPECT_EQ(generator.innerAreaAlignment.x, 1.0f);
    EXPECT_EQ(generator.innerAreaAlignment.y, 0.0f);
    EXPECT_EQ(generator.startAlignment.x, 0.25f);
    EXPECT_EQ(generator.startAlignment.y, 1.0f);
    ASSERT_EQ(generator.reservedAreas.size(), 1u);
    // An area is written as x, y, width, height, so the width is the third number of "1 2 3 4".
    EXPECT_EQ(generator.reservedAreas[0].width, 3);
    // The single StartRoom lands after the inherited room and before the StartRooms list.
    EXPECT_EQ(generator.startRooms, (std::vector<const_string_ref>{"inherited", "airlock", "dock"}));
    EXPECT_EQ(generator.mainRouteCount, 2);
    EXPECT_EQ(generator.mainRouteRooms, (std::vector<const_string_ref>{"hall"}));
    EXPECT_EQ(generator.connectorRooms, (std::vector<const_string_ref>{"duct"}));
    ASSERT_EQ(generator.instanceRooms.size(), 1u);
    EXPECT_EQ(generator.instanceRooms[0].name, const_string_ref("vault"));
    EXPECT_EQ(generator.instanceRooms[0].placementDepthMin, 2);
    EXPECT_EQ(generator.enemySpawn.list.GetEntries().size(), 1u);
    EXPECT_FLOAT_EQ(generator.enemySpawn.baseUnits, 3.0f);
    EXPECT_EQ(generator.lockedDoors.max, 3);
    EXPECT_FALSE(generator.directActorsTowardEntrance);
    // A deck is stored expanded, with one element per copy: Count 3 gives three crates, while the
    // counts 0 and -1 add nothing and raise no error.
    EXPECT_EQ(generator.placeholderDecks.at("crates"),
              (std::vector<const_string_ref>{"crate", "crate", "crate"}));
    // A repeated placeholder name keeps the last ReplaceWith, unlike a repeated spawn group, which
    // is an error.
    EXPECT_EQ(generator.placeholders.at("p"), const_string_ref("b"));
    // Room rates are clamped to 0..1 as well, so 1.5 reads as 1 and the -2 of the other group as
    // 0.
    EXPECT_FLOAT_EQ(generator.spawnRates.at("high").roomRate, 1.0f);
    EXPECT_EQ(generator.spawnRates.at("high").strategy, 1);
    EXPECT_FLOAT_EQ(generator.spawnRates.at("low").roomRate, 0.0f);
    EXPECT_EQ(generator.spawnRates.at("low").roomMaxCount, 2);
    // An omitted GlobalMaxCount stays at -1, while the stated RoomMaxCount of the same entry is
    // read.
    EXPECT_EQ(generator.spawnRates.at("low").globalMaxCount, -1);
    EXPECT_EQ(generator.spawnRates.at("low").strategy, 0);
    EXPECT_FLOAT_EQ(generator.lootTier, 2.0f);
    EXPECT_FLOAT_EQ(generator.lootMultiplier, 1.0f);
}

// With both fixed patch fields set, the level elements are not read at all. Connectors Count='0'
// would otherwise fail the range check, so parsing without an error is part of what is tested.
TEST(GeneratorDefinition, FixedPatchSkipsTheGeneratedLevel)
{
    const auto document = test::ParseXml(
        "<GeneratorDefinition><SpecificPatchset>s</SpecificPatchset><SpecificPatch>p</SpecificPatch>"
        "<InnerSize>5 5</InnerSize><Connectors Count='0'/></GeneratorDefinition>");
    GeneratorDefinition generator;
    generator.Parse(document.first_child());
    EXPECT_EQ(generator.innerSize.x, 0);
    EXPECT_EQ(generator.connectorCount, 0);

    // The constructor fills the same fields without XML. Its third argument ends up as the
    // specific patch and its fourth as the hull type, and the outer x takes the maximum
    // compartment count.
    const GeneratorDefinition ship("ship", "player_ships", "cutter", "hull_player", true);
    EXPECT_EQ(ship.name, "ship");
    EXPECT_EQ(ship.specificPatch, const_string_ref("cutter"));
    EXPECT_EQ(ship.hullType, const_string_ref("hull_player"));
    EXPECT_TRUE(ship.fowIgnoresDoorMask);
    EXPECT_EQ(ship.outerSize.x, MAX_COMPARTMENTS_X);
}

// The inner area keeps its size, and its offset is the free space on each axis times the
// alignment. For 20 by 10 inside 28 by 28 at 0.5 that gives 8 * 0.5 = 4 and 18 * 0.5 = 9.
TEST(GeneratorDefinition, ScaledSizePlacesTheInnerArea)
{
    // The last row fixes the rounding: 5 * 0.3 = 1.5 gives 1 and 7 * 0.7 = 4.9 gives 4, so
    // fractions are cut off and not rounded to the nearest cell.
    const struct
    {
        fpVector2 alignment;
        iVector2 inner;
        iVector2 outer;
        iRect expected;
    } cases[] = {
        {{0.5f, 0.5f}, {20, 10}, {28, 28}, {4, 9, 20, 10}},
        {{1.0f, 0.0f}, {20, 10}, {28, 28}, {8, 0, 20, 10}},
        {{0.3f, 0.7f}, {5, 5}, {10, 12}, {1, 4, 5, 5}},
    };
    for (const auto& c : cases) {
        GeneratorDefinition generator;
        generator.innerAreaAlignment = c.alignment;
        generator.innerSize = c.inner;
        generator.outerSize = c.outer;
        const iRect area = generator.GetScaledSize();
        EXPECT_EQ(area.x, c.expected.x);
        EXPECT_EQ(area.y, c.expected.y);
        EXPECT_EQ(area.width, c.expected.width);
        EXPECT_EQ(area.height, c.expected.height);
    }
}

} // namespace
} // namespace vek
