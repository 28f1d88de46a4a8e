/*
 * Fills SpawnDescriptors through FromDefinitionName from a row name, an optional property map and
 * a world position, then checks each field. The suite first writes two small XML files into a
 * temporary folder and loads them into the static tables of GameObjectDefinition and
 * ActorDefinition, which the tests then only look up. The cases settle which table wins, which
 * values come from the row, how the tile follows from position and anchor, and which caller values
 * survive.
 */
#include "game/world/levels/SpawnDescriptor.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/archive/PropertyMap.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"

#include "../../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace vek {
namespace {

// Fills the kinds' own tables once for this binary from rows of our own.
class SpawnDescriptorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The order matters: the files have to exist and FileHandler has to know the bundle folder
        // before LoadFiles can resolve the relative paths.
        s_bundle = new test::TempFolder;
        s_bundle->Write("Bundle/Definitions/spawn_objects.xml", R"(<GameObjectDefinitions>
  <GameObject><Name>low_wall</Name><SpecialType>CoverSingle</SpecialType><TileAnchor>0.5 1</TileAnchor>
    <CollisionBox>-10 -20 20 20</CollisionBox><SpawnGroup>walls</SpawnGroup><RemoveBlocked>true</RemoveBlocked></GameObject>
  <GameObject><Name>crate</Name><SpecialType>Loot</SpecialType><TileAnchor>0 0</TileAnchor></GameObject>
  <GameObject><Name>oil_patch</Name><SpawnGroup>floor_mess</SpawnGroup></GameObject>
  <GameObject><Name>lamp</Name><TileAnchor>0.5 0.5</TileAnchor><RemoveFlying>true</RemoveFlying></GameObject>
</GameObjectDefinitions>)");
        // The name lamp is also among the game objects, which lets a test tell which table is
        // searched first.
        s_bundle->Write("Bundle/Definitions/spawn_actors.xml", R"(<ActorDefinitions>
  <Actor><Name>guard</Name><TileAnchor>0.5 1</TileAnchor><RemoveUnattached>true</RemoveUnattached></Actor>
  <Actor><Name>lamp</Name><SpawnGroup>actor_lamps</SpawnGroup></Actor>
</ActorDefinitions>)");
        FileHandler::Init(*s_bundle / "Bundle", *s_bundle / "user");
        GameObjectDefinition::GetTable().LoadFiles("Definitions/spawn_objects.xml");
        ActorDefinition::GetTable().LoadFiles("Definitions/spawn_actors.xml");
    }
    static void TearDownTestSuite()
    {
        // Frees only the folder object; nothing here empties the two definition tables.
        delete s_bundle;
        s_bundle = nullptr;
    }

    static test::TempFolder* s_bundle;
};

test::TempFolder* SpawnDescriptorTest::s_bundle = nullptr;

TEST_F(SpawnDescriptorTest, OccupancyByKind)
{
    struct Case
    {
        const char* name;
        int32_t layer;
        // Seen as bits, 7 is 4|2|1, 6 is 4|2 and 5 is 4|1, so each expected mask written by the
        // call holds the row's own layer bit and bit 4.
        int32_t conflicts;
    };
    // Plain game objects keep the caller's values (here 8 and 9); actor rows come first.
    const Case cases[] = {
        {"low_wall", 4, 7}, {"crate", 2, 6}, {"guard", 1, 5}, {"lamp", 1, 5}, {"oil_patch", 8, 9},
    };
    for (const Case& test : cases) {
        SpawnDescriptor descriptor;
        // Neither 8 nor 9 is expected for a row that sets its own values, so a value left by the
        // caller can be told from a written one.
        descriptor.occupancyLayer = 8;
        descriptor.conflictMask = 9;
        SpawnDescriptor::FromDefinitionName(test.name, nullptr, {0.0f, 0.0f}, descriptor);
        ASSERT_NE(descriptor.definition, nullptr) << test.name;
        EXPECT_EQ(descriptor.occupancyLayer, test.layer) << test.name;
        EXPECT_EQ(descriptor.conflictMask, test.conflicts) << test.name;
    }
    SpawnDescriptor lamp;
    SpawnDescriptor::FromDefinitionName("lamp", nullptr, {0.0f, 0.0f}, lamp);
    // Both tables have a lamp. Comparing addresses shows that the actor row was chosen, and the
    // spawn group shows that the values came from that same row.
    EXPECT_EQ(lamp.definition, ActorDefinition::GetTable().Find("lamp").get());
    EXPECT_EQ(lamp.spawnGroup, "actor_lamps");
}

TEST_F(SpawnDescriptorTest, TakesTheRowsPlacementValuesAndTheTileByItsAnchor)
{
    const pugi::xml_document document = [] {
        pugi::xml_document made;
        made.load_string(R"(<Entity><Property ForceSpawn="true"/></Entity>)");
        return made;
    }();
    PropertyMap properties;
    // The low_wall row says nothing of ForceSpawn, so the flag checked below can come only from
    // this map.
    properties.ReadXml(document.first_child(), "Property");

    SpawnDescriptor wall;
    SpawnDescriptor::FromDefinitionName("low_wall", &properties, {180.0f, 119.6f}, wall);
    EXPECT_EQ(wall.collisionBox, fpRect(-10.0f, -20.0f, 20.0f, 20.0f));
    EXPECT_EQ(wall.tileAnchor, fpVector2(0.5f, 1.0f));
    EXPECT_EQ(wall.spawnGroup, "walls");
    EXPECT_TRUE(wall.removeBlocked);
    EXPECT_FALSE(wall.removeFlying);
    EXPECT_TRUE(wall.forceSpawn);
    // floor((180 + 0.5 - 0.5) / 120), floor((119.6 + 0.5 - 1) / 60)
    EXPECT_EQ(wall.tile, iVector2(1, 1));

    SpawnDescriptor guard;
    guard.forceSpawn = true;
    SpawnDescriptor::FromDefinitionName("guard", nullptr, {-1.0f, 60.0f}, guard);
    EXPECT_TRUE(guard.removeUnattached);
    EXPECT_TRUE(guard.forceSpawn); // no properties: left as it was
    // With the anchor (0.5, 1), x gives floor((-1 + 0.5 - 0.5) / 120) = -1 and y gives floor((60 +
    // 0.5 - 1) / 60) = 0. Cutting toward zero instead of taking the floor would put x in column 0.
    EXPECT_EQ(guard.tile, iVector2(-1, 0));
}

TEST_F(SpawnDescriptorTest, UnknownNames)
{
    SpawnDescriptor wide;
    // A non-null pointer that is never dereferenced. It makes the null check below prove that the
    // call resets the field when no row is found.
    wide.definition = reinterpret_cast<const GameObjectDefinition*>(&wide);
    SpawnDescriptor::FromDefinitionName("oil_patch_wide", nullptr, {-1.0f, 130.0f}, wide);
    EXPECT_EQ(wide.definition, nullptr);
    // There is no row of this name, yet the group is the one in the oil_patch row, so a null
    // definition does not mean that the group was left alone.
    EXPECT_EQ(wide.spawnGroup, "floor_mess");
    // The anchor is (0.5, 0.5) here, so y gives floor((130 + 0.5 - 0.5) / 60) = 2.
    EXPECT_EQ(wide.tile, iVector2(-1, 2));
    EXPECT_EQ(wide.tileAnchor, fpVector2(0.5f, 0.5f));

    SpawnDescriptor other;
    other.spawnGroup = "kept";
    SpawnDescriptor::FromDefinitionName("no_such_row", nullptr, {240.0f, 0.0f}, other);
    EXPECT_EQ(other.definition, nullptr);
    EXPECT_EQ(other.spawnGroup, "kept");
    // The tile is worked out even for an unknown name. The position 240 is exactly two tile widths
    // of 120, and such an edge belongs to the tile that starts there.
    EXPECT_EQ(other.tile, iVector2(2, 0));
}

} // namespace
} // namespace vek
