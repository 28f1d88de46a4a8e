// Oil where a shot with "CreateOnEnd" ends: which requests spread, from which tile, and over which tiles.
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/definitions/objects/ObjectKind.h"

#include "../../../support/LogCapture.h"
#include "HitFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace vek::test {
namespace {

class OilTest : public HitFixture
{
protected:
    // The tiles under the patches, in the order they were made.
    std::vector<iVector2> PatchTiles() const
    {
        std::vector<iVector2> tiles;
        world->Registry.GameObjects.ForEach([&](const GameObject& object) {
            const auto name = object.Definition->GetName();
            // Flat and sloped patches both count, and those already marked for removal don't.
            if (object.RemovalState == 0 && (name == "oil_patch" || name == "oil_patch_slope")) {
                const fpVector2 at = object.Body.GetPosition();
                // A patch sits on the lower edge of its tile, which is why one row is taken off.
                // At (420, 180) the column is 420 / 120 = 3 and the row 180 / 60 - 1 = 2.
                tiles.push_back({int32_t(at.x / 120.0f), int32_t(at.y / 60.0f) - 1});
            }
        });
        return tiles;
    }
};

TEST_F(OilTest, OnlyAGameObjectTypeSpreadsAndAnEmptyOneIsReported)
{
    LogCapture log;
    Objects().CreateOnEnd({}, Middle({3, 2}), 2, false, 0);
    EXPECT_TRUE(log.Contains("Invalid CreateOnEndType: "));
    // An unknown name makes no oil either. The frame that follows would bring out a request that
    // had merely been put off.
    Objects().CreateOnEnd(const_string_ref("no_such_object"), Middle({3, 2}), 2, false, 0);
    Frame();
    EXPECT_TRUE(PatchTiles().empty());

    // What is made is oil whatever the type names.
    Objects().CreateOnEnd(const_string_ref("cargo_crate"), Middle({3, 2}), 2, false, 0);
    EXPECT_FALSE(PatchTiles().empty());
}

TEST_F(OilTest, ADeferredRequestSpreadsInTheNextUpdateWithinItsRange)
{
    // The fourth argument defers the request: nothing may appear until the next frame's update.
    Objects().CreateOnEnd(const_string_ref("oil_patch"), Middle({3, 2}), 2, true, 0);
    EXPECT_TRUE(PatchTiles().empty());
    Frame();
    const std::vector<iVector2> tiles = PatchTiles();
    // A range of 2 around column 3 allows columns 1 to 5. The near three are required, while the
    // outer two may or may not be reached.
    ASSERT_GE(tiles.size(), 3u);
    for (const iVector2 near : {iVector2(2, 2), iVector2(3, 2), iVector2(4, 2)})
        EXPECT_NE(std::find(tiles.begin(), tiles.end(), near), tiles.end()) << near.x;
    for (const iVector2 tile : tiles) {
        EXPECT_EQ(tile.y, 2) << "on the floor row";
        EXPECT_LE(std::abs(tile.x - 3), 2) << tile.x;
    }
    Frame();
    EXPECT_EQ(PatchTiles().size(), tiles.size()) << "the request is spent";
}

TEST_F(OilTest, AnObjectOfTheKindsAtTheEndGivesTheStartPlusItsSplatOffset)
{
    GameObject& crate = *Entities().SpawnGameObject("cargo_crate", Middle({6, 2}), true);
    GiveBox(crate);
    // The crate lies where the shot ends and is of the kind asked for, so the spread starts at {6,
    // 2} + {-5, 0} = {1, 2}. With a range of 0 that tile is the only one to get oil.
    Redefine(crate, [](GameObjectDefinition& d) { d.splatTileOffset = {-5, 0}; });
    Objects().CreateOnEnd(const_string_ref("oil_patch"), Middle({6, 2}), 0, false, kObjectKindCover);
    EXPECT_EQ(PatchTiles(), std::vector<iVector2>{iVector2(1, 2)});
}

TEST_F(OilTest, NoOilOnAFlammableObjectsTileNorOverADoor)
{
    PhysicsSimulator& physics = simulator->GetPhysicsSimulator();
    GameObject& barrel = *Entities().SpawnGameObject("cargo_crate", Middle({4, 2}), true);
    GiveBox(barrel);
    physics.SetCollisionCategory(barrel, kObjectKindFlammable, true);
    // The hatch is centred at (300, 235), which is column 2 and row 3, so it lies directly beneath
    // tile {2, 2}. It is the tile above the door that must stay dry.
    GameObject& hatch =
        *Entities().SpawnGameObject("cargo_crate", {2 * 120.0f + 60.0f, 3 * 60.0f + 55.0f}, true);
    GiveBox(hatch);
    physics.SetCollisionCategory(hatch, kObjectKindDoor, true);
    Objects().CreateOnEnd(const_string_ref("oil_patch"), Middle({3, 2}), 2, false, 0);
    const std::vector<iVector2> tiles = PatchTiles();
    // The starting tile does get its oil, which shows that the two gaps come from the barrel and
    // the hatch and not from a request that did nothing.
    EXPECT_NE(std::find(tiles.begin(), tiles.end(), iVector2(3, 2)), tiles.end());
    EXPECT_EQ(std::find(tiles.begin(), tiles.end(), iVector2(4, 2)), tiles.end()) << "flammable";
    EXPECT_EQ(std::find(tiles.begin(), tiles.end(), iVector2(2, 2)), tiles.end()) << "a door below";
}

TEST_F(OilTest, FloorSlopesGetTheSlopedPatchMirroredForTheFallingOne)
{
    // Replaces only the slope bits of the cell in the foreground layer and keeps the rest of the
    // word. The bits alone decide which patch is laid.
    const auto shape = [this](iVector2 tile, uint32_t bits) {
        const iVector2 cell = tile - ship->GetTilePosition();
        TileMapLayer& layer = *ship->layers[size_t(ship->foregroundLayerIndex)];
        uint32_t& word = layer.cells[size_t(cell.y * layer.width + cell.x)];
        word = (word & ~TileCell::kSlopeMask) | bits;
    };
    shape({2, 2}, TileCell::kSlope | TileCell::kFloorSlope);  // 3
    shape({4, 2}, TileCell::kSlopeMask);                      // 7
    shape({3, 2}, TileCell::kSlope | TileCell::kSlopeRising); // 5, a ceiling
    Objects().CreateOnEnd(const_string_ref("oil_patch"), Middle({3, 2}), 2, false, 0);
    struct Case
    {
        int32_t x;
        const char* name;
        float facing;
    };
    // A floor slope without the rising bit gets the sloped patch turned to face -1, and one with
    // it gets the same patch facing 1. A slope without the floor bit is a ceiling, so the tile is
    // given the flat patch.
    const std::vector<Case> cases = {
        {2, "oil_patch_slope", -1.0f}, {3, "oil_patch", 1.0f}, {4, "oil_patch_slope", 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        int32_t found = 0;
        world->Registry.GameObjects.ForEach([&](const GameObject& object) {
            // Picks out the oil in this column whose position is on the lower edge of row 2, at y
            // = 180. The name only has to begin with "oil", so a patch of the wrong sort is still
            // found and then fails the check below.
            if (int32_t(object.Body.GetPosition().x / 120.0f) != c.x ||
                object.Body.GetPosition().y != 3 * 60.0f ||
                object.Definition->GetName().view().rfind("oil", 0) != 0)
                return;
            ++found;
            EXPECT_EQ(object.Definition->GetName().view(), c.name);
            EXPECT_FLOAT_EQ(object.Facing.x, c.facing);
        });
        // Exactly one patch per tile: a missing one fails here, and so does a second one laid on
        // top.
        EXPECT_EQ(found, 1);
    }
}

TEST_F(OilTest, NoNodeAtTheEndSpreadsNothing)
{
    // The position is far off the ship, so no path node is there to start from, and even a range
    // of 3 must yield nothing.
    Objects().CreateOnEnd(const_string_ref("oil_patch"), {-500.0f, -500.0f}, 3, false, 0);
    EXPECT_TRUE(PatchTiles().empty());
}

} // namespace
} // namespace vek::test
