/*
 * Checks how the text of a patch set becomes patches, layers and entities, and how faults are
 * reported. Small helpers wrap fragments of XML, so each test spells out only the part it is
 * about. A Patchset parses everything in its constructor: it either holds the finished patches or
 * throws an error that begins with the file's path. Bad tile rows are the exception, as the row
 * check decides between a logged warning with partial tiles and an error. Patches, layers and
 * entities belong to the set, so the references taken from it are valid only while it lives.
 */
#include "game/world/levels/Patchset.h"

#include "../../../support/CaseNames.h"
#include "../../../support/ErrorOf.h"
#include "../../../support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

const char* const kPath = "Patchsets/test.le";

std::string PatchsetText(const std::string& areas)
{
    return "<Patchset><Name>test</Name><Areas>" + areas + "</Areas></Patchset>";
}

std::string Area(const std::string& name, const std::string& layers, const std::string& properties = "")
{
    return "<Area><Name>" + name + "</Name><Properties>" + properties + "</Properties><Layers>" + layers +
           "</Layers></Area>";
}

std::string Property(const std::string& name, const std::string& value)
{
    return "<Property><Name>" + name + "</Name><Value>" + value + "</Value></Property>";
}

// A tile layer of the size with the rows given, and its entities.
std::string TileLayer(const std::string& size, const std::vector<std::string>& rows,
                      const std::string& entities = "", const std::string& extra = "")
{
    // The layer is always called Main, which the expected warnings and errors repeat. The extra
    // text goes in as siblings of the name, for fields such as Properties or TileOffset.
    std::string text =
        "<TileLayer><Name>Main</Name>" + extra + "<TileMapSize>" + size + "</TileMapSize><Tiles>";
    for (const std::string& row : rows)
        text += "<Row>" + row + "</Row>";
    return text + "</Tiles><Entities>" + entities + "</Entities></TileLayer>";
}

// Lenient by default, so a bad row does not throw unless a test asks for Strict.
Patchset Read(const std::string& areas, Patchset::RowCheckType rows = Patchset::RowCheckType::Lenient)
{
    return Patchset(kPath, PatchsetText(areas), rows);
}

// The reference points into the set, so callers keep the set in a variable of their own. A failed
// count does not stop the helper, and a set without patches would have no first element to return.
const Patchset::Patch& OnlyPatch(const Patchset& set)
{
    EXPECT_EQ(set.GetPatches().size(), 1u);
    return set.GetPatches().begin()->second;
}

TEST(PatchsetReader, PatchesWithTheirPropertiesAndWorkInProgressLeftOut)
{
    // Only a name that starts with "wip_" marks unfinished work. "cabin_wip_" has the same letters
    // at its end and is kept.
    const Patchset set(kPath,
                       PatchsetText(Area("wip_cabin", "") +
                                    Area("cabin_wip_", "",
                                         Property("Room", "cabin") + Property("Environment", "engine_room")) +
                                    Area("plain", "")));
    EXPECT_EQ(set.GetName(), "test");
    EXPECT_EQ(set.GetPath(), kPath);
    EXPECT_EQ(set.FindPatch("wip_cabin"), nullptr);
    const Patchset::Patch* cabin = set.FindPatch("cabin_wip_");
    ASSERT_NE(cabin, nullptr);
    EXPECT_EQ(cabin->owner, &set);
    EXPECT_EQ(cabin->room, const_string_ref("cabin"));
    EXPECT_EQ(cabin->environment, const_string_ref("engine_room"));
    const Patchset::Patch* plain = set.FindPatch("plain");
    ASSERT_NE(plain, nullptr);
    // Without properties the room is empty and the environment falls back to "default".
    EXPECT_EQ(plain->room, const_string_ref(""));
    EXPECT_EQ(plain->environment, const_string_ref("default"));
}

// The tiles are those expected from the lenient reading, row after row for a layer 3 wide and 2
// high. wellFormed tells whether the rows pass without a warning, and also whether the strict
// reading accepts them.
struct RowCase
{
    const char* label;
    std::vector<std::string> rows;
    std::vector<uint8_t> tiles; // 3 x 2
    bool wellFormed;
};

class TileRows : public testing::TestWithParam<RowCase>
{
};

TEST_P(TileRows, FillTheLayerUpToTheFirstBadRow)
{
    const RowCase& c = GetParam();
    test::LogCapture log;
    const Patchset set = Read(Area("p", TileLayer("3 2", c.rows)));
    // The layer has its full size even when reading stops early; tiles that were not reached stay
    // 0.
    const Patchset::Layer& layer = *OnlyPatch(set).layers.at(0);
    EXPECT_EQ(layer.size, iVector2(3, 2));
    EXPECT_EQ(layer.tiles, c.tiles);
    // The warning must name the file, the patch and the layer, so that the bad row can be found.
    // Well-formed rows must not log it.
    EXPECT_EQ(log.Has({kPath, "patch 'p'", "layer 'Main'", "tile row"}), !c.wellFormed);
    // The same text again under Strict: what gave a warning above must now be an error, and what
    // passed must pass here too.
    const std::string strict =
        test::ErrorOf([&] { Read(Area("p", TileLayer("3 2", c.rows)), Patchset::RowCheckType::Strict); });
    EXPECT_EQ(strict == "(no error)", c.wellFormed) << strict;
}

// Reading stops at the first fault but keeps the numbers before it. In "1  2 3" the second blank
// stands where a number should start, so only the 1 is stored and the good second row is not read.
// "4 5" in the second row still fills places 3 and 4. A missing row is no fault, rows beyond the
// height are ignored, and 300 is stored as 300 - 256 = 44.
INSTANTIATE_TEST_SUITE_P(
    Patchset, TileRows,
    testing::Values(RowCase{"two rows", {"1 2 3", "4 5 6"}, {1, 2, 3, 4, 5, 6}, true},
                    RowCase{"one row", {"1 2 3"}, {1, 2, 3, 0, 0, 0}, true},
                    RowCase{"extra rows unread", {"1 2 3", "4 5 6", "x"}, {1, 2, 3, 4, 5, 6}, true},
                    RowCase{"kept modulo 256", {"300 255 256", "0 0 0"}, {44, 255, 0, 0, 0, 0}, true},
                    RowCase{"trailing space", {"1 2 3 ", "4 5 6"}, {1, 2, 3, 0, 0, 0}, false},
                    RowCase{"double space", {"1  2 3", "4 5 6"}, {1, 0, 0, 0, 0, 0}, false},
                    RowCase{"ends early", {"1 2", "4 5 6"}, {1, 2, 0, 0, 0, 0}, false},
                    RowCase{"too many", {"1 2 3 4", "4 5 6"}, {1, 2, 3, 0, 0, 0}, false},
                    RowCase{"tab", {"1\t2 3", "4 5 6"}, {1, 0, 0, 0, 0, 0}, false},
                    RowCase{"leading sign", {"-1 2 3", "4 5 6"}, {0, 0, 0, 0, 0, 0}, false},
                    RowCase{"second row bad", {"1 2 3", "4 5"}, {1, 2, 3, 4, 5, 0}, false},
                    RowCase{"empty row", {"", "4 5 6"}, {0, 0, 0, 0, 0, 0}, false}),
    test::CaseNames([](const RowCase& c) { return c.label; }));

TEST(PatchsetReader, LayerFieldsAndMappings)
{
    // The mapping with an empty name still takes a place in the list, so "solid" has index 1. The
    // second layer carries a size and a row although it is an EntityLayer.
    const std::string layer =
        "<TileLayer><Name>Walls</Name><Depth>0.5</Depth><Properties>" + Property("Portal", "1+a") +
        Property("Deck", "loot") +
        "</Properties><Tileset>Tilesets/bar.xml</Tileset><TileMapSize>2 1</TileMapSize><TileSize>120 60"
        "</TileSize><TileOffset>3 -2</TileOffset><TileMappings><Mapping Name=\"\"/><Mapping Name=\"solid\" "
        "FlipX=\"true\"/></TileMappings><Tiles><Row>0 1</Row></Tiles></TileLayer>"
        "<EntityLayer><Name>Light</Name><TileMapSize>5 "
        "5</TileMapSize><Tiles><Row>1</Row></Tiles></EntityLayer>";
    const Patchset set = Read(Area("p", layer));
    const Patchset::Patch& patch = OnlyPatch(set);
    ASSERT_EQ(patch.layers.size(), 2u);
    const Patchset::Layer& walls = *patch.layers[0];
    EXPECT_EQ(walls.name, "Walls");
    EXPECT_EQ(walls.depth, 0.5f);
    // Slot "1" is bit 0 and slot "a" bit 9, so "1+a" gives 1 + 512 = 513.
    EXPECT_EQ(walls.portal, (1ull << 0) | (1ull << 9));
    EXPECT_EQ(walls.deck, "loot");
    EXPECT_EQ(walls.tilesetName, "Tilesets/bar.xml");
    EXPECT_EQ(walls.tileSize, iVector2(120, 60));
    EXPECT_EQ(walls.tileOffset, iVector2(3, -2));
    ASSERT_EQ(walls.mappings.size(), 2u);
    EXPECT_EQ(walls.mappings[1].tileName, const_string_ref("solid"));
    EXPECT_TRUE(walls.mappings[1].flipX);
    EXPECT_FALSE(walls.mappings[1].flipY);
    EXPECT_EQ(walls.tiles, (std::vector<uint8_t>{0, 1}));
    // Name and order are kept for layers that are not tile layers, so later layers keep their
    // positions in the patch.
    const Patchset::Layer& light = *patch.layers[1];
    EXPECT_EQ(light.name, "Light");
    EXPECT_EQ(light.size, iVector2()) << "only tile layers read tiles";
    EXPECT_TRUE(light.tiles.empty());
    EXPECT_EQ(light.portal, 0u);
}

TEST(PatchsetReader, EntitiesInThePatchSpace)
{
    // One entity of each kind that is read, together with incomplete or odd ones: a repeated
    // property, an id that is no number, a player proxy with only an id and a definition, and a
    // SoundEntity, which is skipped although it lacks a position.
    const std::string entities =
        "<CustomEntity><Id>7</Id><Name>door</Name><Definition>door</Definition><Position>10 20</Position>"
        "<Scale>2 3</Scale><Rotation>90</Rotation>" +
        Property("Locked", "true") + Property("Locked", "false") +
        "</CustomEntity>"
        "<CustomEntity><Id>9</Id><Definition>player_proxy</Definition></CustomEntity>"
        "<CustomEntity><Id>x</Id><Name>odd</Name><Definition>crate</Definition><Position>0 0</Position>"
        "</CustomEntity>"
        "<ShapeEntity><Id>3</Id><Name>zone</Name><Position>1 2</Position><Shape>Rectangle</Shape>"
        "<ShapeDataValue>30 40</ShapeDataValue></ShapeEntity>"
        "<ShapeEntity><Id>4</Id><Name>spot</Name><Position>5 6</Position><Shape>Point</Shape></ShapeEntity>"
        "<ScriptEntity><Id>5</Id><Name>trigger</Name><Definition>Zone</Definition><Area>1 2 3 4</Area>"
        "<Connections><Connection><SourceContact>out</SourceContact><TargetContact>in</TargetContact>"
        "<TargetId>9</TargetId></Connection><Connection><SourceContact>a</SourceContact><TargetContact>b"
        "</TargetContact><TargetId>7</TargetId></Connection></Connections>" +
        Property("Once", "1") +
        "</ScriptEntity>"
        "<TextureEntity><Position>0 0</Position><Origin>1 2 0.5 0.25</Origin><Size>100 40</Size>"
        "<AssetName>Textures\\Props\\vent.png</AssetName><Color>255 0 0 128</Color></TextureEntity>"
        "<RigidCharacterEntity><Position>100 0</Position><RigidCharacter>Characters\\Props\\fan"
        "</RigidCharacter></RigidCharacterEntity>"
        "<SoundEntity><Name>ignored</Name></SoundEntity>";
    const Patchset set = Read(Area("p", TileLayer("1 1", {"0"}, entities, "<TileOffset>1 2</TileOffset>")));
    const Patchset::Patch& patch = OnlyPatch(set);
    // The proxy is not stored among the custom entities, which is why only two of the three
    // remain. Its id is noted on the patch, so that connections to it can be recognised.
    EXPECT_EQ(patch.playerProxyIds, (std::vector<int32_t>{9}));
    const Patchset::Layer& layer = *patch.layers.at(0);
    ASSERT_EQ(layer.customEntities.size(), 2u);
    const Patchset::Entity& door = layer.customEntities[0];
    EXPECT_EQ(door.id, 7);
    EXPECT_EQ(door.name, "door");
    EXPECT_EQ(door.definitionName, const_string_ref("door"));
    // Positions move by the layer's tile offset. The offset of 1 2 takes 120 from both axes, which
    // matches tiles of 120 x 60: 1 * 120 and 2 * 60.
    EXPECT_EQ(door.position, fpVector2(10.0f - 120.0f, 20.0f - 120.0f));
    EXPECT_EQ(door.scale, fpVector2(2.0f, 3.0f));
    EXPECT_EQ(door.rotation, 90.0f);
    // When a property is repeated, the last value wins.
    EXPECT_EQ(door.properties.GetString("Locked", ""), "false");
    EXPECT_EQ(layer.customEntities[1].id, 0) << "an id that is no number reads as 0";
    EXPECT_EQ(layer.customEntities[1].scale, fpVector2(1.0f, 1.0f));

    ASSERT_EQ(layer.shapeEntities.size(), 2u);
    EXPECT_EQ(layer.shapeEntities[0].kind, Patchset::ShapeEntity::Rectangle);
    EXPECT_EQ(layer.shapeEntities[0].size, fpVector2(30.0f, 40.0f));
    EXPECT_EQ(layer.shapeEntities[0].position, fpVector2(1.0f - 120.0f, 2.0f - 120.0f));
    EXPECT_EQ(layer.shapeEntities[1].kind, Patchset::ShapeEntity::Point);
    // A Point needs no shape data, and its size stays at zero.
    EXPECT_EQ(layer.shapeEntities[1].size, fpVector2());

    ASSERT_EQ(layer.scriptEntities.size(), 1u);
    const Patchset::ScriptEntity& script = layer.scriptEntities[0];
    EXPECT_EQ(script.definitionName, const_string_ref("Zone"));
    // Only the corner of the area moves with the tile offset; the last two numbers are its size
    // and stay as written.
    EXPECT_EQ(script.area[0], 1.0f - 120.0f);
    EXPECT_EQ(script.area[1], 2.0f - 120.0f);
    EXPECT_EQ(script.area[2], 3.0f);
    EXPECT_EQ(script.area[3], 4.0f);
    EXPECT_EQ(script.properties.GetString("Once", ""), "1");
    ASSERT_EQ(script.connections.size(), 2u);
    // The connection was written with target 9, the id of the proxy. The second one points at the
    // door, an ordinary entity, and keeps its 7.
    EXPECT_EQ(script.connections[0].targetId, -1) << "a player proxy becomes the player";
    EXPECT_EQ(script.connections[0].sourceContact, "out");
    EXPECT_EQ(script.connections[1].targetId, 7);

    ASSERT_EQ(layer.decals.size(), 2u);
    const Patchset::Decal& texture = layer.decals[0];
    EXPECT_EQ(texture.kind, Patchset::Decal::KindType::Texture);
    EXPECT_EQ(texture.serialId, 0);
    // Backslashes become slashes and the extension is dropped, so the name does not depend on how
    // the path was written.
    EXPECT_EQ(texture.assetName, const_string_ref("Textures/Props/vent"));
    // The first two numbers are an absolute origin and the last two a share of the size: 1 + 0.5 *
    // 100 = 51 and 2 + 0.25 * 40 = 12.
    EXPECT_EQ(texture.origin, fpVector2(1.0f + 0.5f * 100.0f, 2.0f + 0.25f * 40.0f));
    // The text gives red, green, blue, alpha. Red goes to the lowest byte and alpha to the
    // highest, so 255 0 0 128 becomes 0x800000ff.
    EXPECT_EQ(texture.color, 0x800000ffu);
    EXPECT_EQ(texture.position, fpVector2(-120.0f, -120.0f));
    const Patchset::Decal& character = layer.decals[1];
    EXPECT_EQ(character.kind, Patchset::Decal::KindType::RigidCharacter);
    // A character has serial id -1 where the texture above has 0. Its animation, time scale and
    // colour are absent from the text and take defaults.
    EXPECT_EQ(character.serialId, -1);
    EXPECT_EQ(character.assetName, const_string_ref("Characters/Props/fan"));
    EXPECT_EQ(character.animationName, const_string_ref("Idle"));
    EXPECT_EQ(character.timeScale, 1.0f);
    EXPECT_EQ(character.color, 0xffffffffu);
}

TEST(PatchsetReader, FaultsNameTheFile)
{
    struct Case
    {
        std::string text;
        std::string message;
    };
    // Errors about missing nodes give the full path of the element down to the layer or entity.
    // "1++2" fails because nothing stands between the two plus signs. For the map size, 4097 is
    // one past the upper limit, and -1 is below the lower one on the other axis.
    const Case cases[] = {
        {"<Patchset><Areas/></Patchset>", "Missing node: /Patchset/Name"},
        {PatchsetText("<Area><Layers/></Area>"), "Missing node: /Patchset/Areas/Area/Name"},
        {PatchsetText(Area("p", "<TileLayer><Depth>1</Depth></TileLayer>")),
         "Missing node: /Patchset/Areas/Area/Layers/TileLayer/Name"},
        {PatchsetText(Area("p", TileLayer("1 1", {"0"}, "<CustomEntity><Id>1</Id></CustomEntity>"))),
         "Missing node: /Patchset/Areas/Area/Layers/TileLayer/Entities/CustomEntity/Definition"},
        {PatchsetText(Area("p", TileLayer("1 1", {"0"}, "",
                                          "<Properties>" + Property("Portal", "1++2") + "</Properties>"))),
         "Invalid portal string: 1++2."},
        {PatchsetText(Area("p", TileLayer("4097 1", {}))),
         "patch 'p', layer 'Main': TileMapSize must lie in 0 to 4096 on each axis"},
        {PatchsetText(Area("p", TileLayer("1 -1", {}))),
         "patch 'p', layer 'Main': TileMapSize must lie in 0 to 4096 on each axis"},
    };
    for (const Case& c : cases) {
        const std::string error = test::ErrorOf([&] { Patchset(kPath, c.text); });
        // Whatever went wrong, the message must start with the path of the set.
        EXPECT_EQ(error.rfind(std::string(kPath) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // Text that is not valid XML fails before any node is looked up, but the message begins with
    // the path all the same.
    const std::string malformed = test::ErrorOf([] { Patchset(kPath, "<Patchset><Name>"); });
    EXPECT_EQ(malformed.rfind(std::string(kPath) + ": Could not parse", 0), 0u) << malformed;
    // Both limits are allowed values: a width of 4096 passes, and so does a height of 0, which
    // needs no rows.
    EXPECT_EQ(test::ErrorOf([] { Patchset(kPath, PatchsetText(Area("p", TileLayer("4096 0", {})))); }),
              "(no error)");
}

} // namespace
} // namespace vek
