/*
 * Builds Tilesets from XML text and from binary records and checks tiles, name lookup, set-wide
 * values and error messages. The XML tests mostly go through FromTiles; the record tests write
 * with Save or lay out the fields by hand, then read back through Load. One rule runs through
 * them: index 0 belongs to a nameless empty tile, so the first tile written in the XML gets index
 * 1.
 */
#include "game/world/levels/Tileset.h"

#include "../../../support/ArchiveBytes.h"
#include "../../../support/CaseNames.h"
#include "../../../support/ErrorOf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vek {
namespace {

// Wraps the tile elements in the smallest document that parses; head goes in front of the tiles
// and carries set-wide elements such as FringeSet. The path serves as the set's name, which comes
// back from GetPath and stands at the front of error messages.
Tileset FromTiles(const std::string& tiles, const std::string& head = "")
{
    return Tileset("Tilesets/test.xml", "<Tileset>" + head + "<Tiles>" + tiles + "</Tiles></Tileset>");
}

struct TileCase
{
    const char* label;
    const char* element;
    Tileset::Tile expected; // its index is where it must land: tile 1
};

class TileAttributes : public testing::TestWithParam<TileCase>
{
};

TEST_P(TileAttributes, ReadAsWritten)
{
    const TileCase& c = GetParam();
    const Tileset set = FromTiles(c.element);
    // One element yields two tiles because the empty tile comes first. The assertion stops the
    // test before tile 1 is read from a shorter list.
    ASSERT_EQ(set.GetTiles().size(), 2u);
    const Tileset::Tile& tile = set.GetTiles()[1];
    EXPECT_EQ(tile.name, c.expected.name);
    EXPECT_EQ(tile.file, c.expected.file);
    EXPECT_EQ(tile.material, c.expected.material);
    EXPECT_EQ(tile.slope, c.expected.slope);
    EXPECT_EQ(tile.solid, c.expected.solid);
    EXPECT_EQ(tile.special, c.expected.special);
    EXPECT_EQ(tile.index, 1);
}

using Slope = Tileset::SlopeType;
using Special = Tileset::SpecialType;

// The cases pin these rules: File gets the prefix "Tiles/", and hole and remove tiles lose their
// file while ladders keep it. Slope and Special match by exact case, and an unmatched value
// becomes None without an error, which is why "Hole" keeps its file. CaseNames supplies the test
// names from the labels, so two cases should not share a label.
INSTANTIATE_TEST_SUITE_P(
    Tileset, TileAttributes,
    testing::Values(
        TileCase{"plain", R"(<Tile Name="a"/>)", {"a", "", "", Slope::None, false, Special::None, 1}},
        TileCase{"file and material",
                 R"(<Tile Name="a" File="x/y.png" Material="metal" Solid="true"/>)",
                 {"a", "Tiles/x/y.png", "metal", Slope::None, true, Special::None, 1}},
        TileCase{"floor up",
                 R"(<Tile Name="a" Slope="FloorUp"/>)",
                 {"a", "", "", Slope::FloorUp, false, Special::None, 1}},
        TileCase{"ceiling down",
                 R"(<Tile Name="a" Slope="CeilingDown"/>)",
                 {"a", "", "", Slope::CeilingDown, false, Special::None, 1}},
        TileCase{"slope in other case",
                 R"(<Tile Name="a" Slope="floorup"/>)",
                 {"a", "", "", Slope::None, false, Special::None, 1}},
        TileCase{"ladder keeps its file",
                 R"(<Tile Name="a" File="l.png" Special="ladder"/>)",
                 {"a", "Tiles/l.png", "", Slope::None, false, Special::Ladder, 1}},
        TileCase{"hole drops its file",
                 R"(<Tile Name="a" File="h.png" Special="hole"/>)",
                 {"a", "", "", Slope::None, false, Special::Hole, 1}},
        TileCase{"remove drops its file",
                 R"(<Tile Name="a" File="r.png" Special="remove"/>)",
                 {"a", "", "", Slope::None, false, Special::Remove, 1}},
        TileCase{"slope crossing",
                 R"(<Tile Name="a" Special="slope_crossing"/>)",
                 {"a", "", "", Slope::None, false, Special::SlopeCrossing, 1}},
        TileCase{"special in other case",
                 R"(<Tile Name="a" File="h.png" Special="Hole"/>)",
                 {"a", "Tiles/h.png", "", Slope::None, false, Special::None, 1}}),
    test::CaseNames([](const TileCase& c) { return c.label; }));

TEST(Tileset, WithoutTilesHoldsOnlyTheEmptyTile)
{
    const Tileset set("Tilesets/none.xml", "<Tileset><FringeSet>bar</FringeSet><TileSize>120 60</TileSize>"
                                           "<LadderClimbSpeed>2.5</LadderClimbSpeed></Tileset>");
    ASSERT_EQ(set.GetTiles().size(), 1u);
    // The empty name is a real entry in the lookup: a miss would return the fallback -1, not 0.
    EXPECT_EQ(set.FindTileIndex("", -1), 0);
    EXPECT_EQ(set.GetTiles()[0].file, "");
    EXPECT_EQ(set.GetFringeSet(), "bar");
    EXPECT_EQ(set.GetTileSize(), fpVector2(120.0f, 60.0f));
    EXPECT_EQ(set.GetLadderClimbSpeed(), 2.5f);
    EXPECT_EQ(set.GetPath(), "Tilesets/none.xml");
}

TEST(Tileset, ALaterTileOfTheSameNameTakesTheIndex)
{
    const Tileset set = FromTiles(R"(<Tile Name="a"/><Tile Name="b"/><Tile Name="a" Solid="1"/>)");
    ASSERT_EQ(set.GetTiles().size(), 4u);
    // The tiles land at 0 (empty), 1 (a), 2 (b) and 3 (a again). Both tiles named a stay in the
    // list, but the lookup by name gives the later one.
    EXPECT_EQ(set.FindTileIndex("a", -1), 3);
    EXPECT_EQ(set.FindTileIndex("missing", -1), -1);
    int32_t index = -1;
    EXPECT_TRUE(set.FindTile("b", index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(set.FindTile("missing", index));
    // A miss returns false and leaves the output argument alone, so it still holds the 2 found for
    // b.
    EXPECT_EQ(index, 2);
}

TEST(Tileset, FaultsNameTheFile)
{
    // The message gives the file and then the path of the missing attribute inside the document,
    // which is enough to find the faulty element.
    EXPECT_EQ(test::ErrorOf([] { FromTiles(R"(<Tile File="a.png"/>)"); }),
              "Tilesets/test.xml: Missing attribute: /Tileset/Tiles/Tile/@Name");
    const std::string malformed = test::ErrorOf([] { Tileset("Tilesets/bad.xml", "<Tileset><Tiles>"); });
    // Searching backward from position 0 can match only at the start, so this is a prefix test.
    // The rest of the message is left open and printed on failure.
    EXPECT_EQ(malformed.rfind("Tilesets/bad.xml: Could not parse", 0), 0u) << malformed;
}

TEST(Tileset, RecordRoundTripsAndRebuildsTheIndex)
{
    const Tileset set = FromTiles(
        R"(<Tile Name="solid" File="s.png" Material="metal" Solid="true"/>
                     <Tile Name="up" Slope="FloorUp"/><Tile Name="ladder" Special="ladder"/>)",
        "<FringeSet>drifter</FringeSet><TileSize>120 60</TileSize><LadderAnimation>climb"
        "</LadderAnimation><LadderEffect>clank</LadderEffect><LadderClimbSpeed>3</LadderClimbSpeed>");
    // Save writes into a byte buffer, and Load then fills a default-constructed set, so every
    // value checked below must have travelled through the record.
    const test::Bytes bytes = test::WrittenBytes([&](OutputArchive& out) { set.Save(out); });
    Tileset read;
    ASSERT_EQ(test::LoadError(bytes, read), "(no error)");
    EXPECT_EQ(read.GetPath(), "Tilesets/test.xml");
    EXPECT_EQ(read.GetFringeSet(), "drifter");
    EXPECT_EQ(read.GetTileSize(), fpVector2(120.0f, 60.0f));
    EXPECT_EQ(read.GetLadderAnimation(), "climb");
    EXPECT_EQ(read.GetLadderEffect(), "clank");
    EXPECT_EQ(read.GetLadderClimbSpeed(), 3.0f);
    ASSERT_EQ(read.GetTiles().size(), 4u);
    EXPECT_EQ(read.GetTiles()[1].file, "Tiles/s.png");
    EXPECT_EQ(read.GetTiles()[1].material, const_string_ref("metal"));
    EXPECT_TRUE(read.GetTiles()[1].solid);
    EXPECT_EQ(read.GetTiles()[2].slope, Tileset::SlopeType::FloorUp);
    EXPECT_EQ(read.GetTiles()[3].special, Tileset::SpecialType::Ladder);
    EXPECT_EQ(read.GetTiles()[3].index, 3);
    // The name lookup has to work on the loaded set as it did on the first one. A Load that
    // restored the tiles but not the lookup would return -1 here.
    EXPECT_EQ(read.FindTileIndex("ladder", -1), 3);
    EXPECT_EQ(read.FindTileIndex("", -1), 0);
}

TEST(Tileset, LayersSharingOneSetReadBackOneSet)
{
    const auto set = std::make_shared<Tileset>(FromTiles(R"(<Tile Name="a"/>)"));
    const std::shared_ptr<Tileset> again = set;
    const test::Bytes bytes = test::WrittenBytes([&](OutputArchive& out) {
        const auto write = [](OutputArchive& archive, const Tileset& tileset) { tileset.Save(archive); };
        // Both pointers own the same object. Writing it twice through WriteShared has to keep that
        // fact in the record, not just two equal copies.
        out.WriteShared(set, write);
        out.WriteShared(again, write);
    });
    InputArchive in = test::ArchiveOver(bytes);
    std::shared_ptr<Tileset> first;
    std::shared_ptr<Tileset> second;
    const auto read = [](InputArchive& archive, Tileset& tileset) { tileset.Load(archive); };
    // The reads follow the order of the writes, since the archive is consumed from front to back.
    in.ReadShared(first, read);
    in.ReadShared(second, read);
    ASSERT_NE(first, nullptr);
    // Comparing shared pointers compares addresses, so two separate sets with equal contents would
    // fail.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->FindTileIndex("a", -1), 1);
}

// A record of one tile named "t" whose slope, solid and special bytes are given, after version `version`.
test::Bytes OneTileRecord(uint8_t version, uint8_t slope, uint8_t solid, uint8_t special)
{
    return test::WrittenBytes([&](OutputArchive& out) {
        // These calls lay out the record by hand and must keep the order in which Load reads:
        // version, two strings, a raw vector, the tile count, that tile's fields, then two strings
        // and a raw float. A change to the record layout has to be repeated here.
        out.WriteVarint(version);
        out.WriteString("p");
        out.WriteString("f");
        out.WriteRaw(fpVector2());
        out.WriteVarint(1);
        out.WriteString("t");
        out.WriteString("");
        out.WriteString("");
        // Plain bytes let the caller pass values outside the enums or a bool other than 0 and 1,
        // which a record made from a real Tileset would not have.
        out.WriteByte(slope);
        out.WriteByte(solid);
        out.WriteByte(special);
        out.WriteString("");
        out.WriteString("");
        out.WriteRaw(0.0f);
    });
}

TEST(Tileset, RecordFaults)
{
    struct Case
    {
        test::Bytes bytes;
        const char* message;
    };
    // The first row holds the highest values that load: slope 4, solid 1, special 4. The next ones
    // each break a single field: version 1, slope 5, special 5, solid 2. The last record ends
    // after version 0 and the one-letter string "p", so the next read runs out of bytes.
    const Case cases[] = {
        {OneTileRecord(0, 4, 1, 4), "(no error)"},
        {OneTileRecord(1, 0, 0, 0), "Invalid version"},
        {OneTileRecord(0, 5, 0, 0), "CorruptData"},
        {OneTileRecord(0, 0, 0, 5), "CorruptData"},
        {OneTileRecord(0, 0, 2, 0), "Invalid bool value"},
        {test::Bytes{0, 1, 'p'}, "Unexpected end of stream"},
    };
    for (const Case& c : cases) {
        // A new set for each row keeps one load from affecting the next.
        Tileset read;
        EXPECT_EQ(test::LoadError(c.bytes, read), c.message);
    }
    Tileset kept = FromTiles(R"(<Tile Name="a"/>)");
    // The slope 9 is met only after the strings and the tile's name have been read. The old tile a
    // must still be found, so Load may not change the set before the whole record has proved
    // valid.
    EXPECT_NE(test::LoadError(OneTileRecord(0, 9, 0, 0), kept), "(no error)");
    EXPECT_EQ(kept.FindTileIndex("a", -1), 1) << "a failed load leaves the set as it was";
}

} // namespace
} // namespace vek
