/*
 * Checks the tile map visual inside a running visualizer: slots for ships, decals from patch
 * layers, and rebuilding of spans. Tests put a ship into the world, which gives it a visual, then
 * emit TileMapBuilt where built content is needed. GatherWorld fills the draw list, and the
 * results are read from its entries or from the visual found by the ship's id. Layers, items and
 * ladders are set up by hand, so the expected positions and orders follow from the numbers in each
 * test.
 */
#include "game/visual/TileMapVisual.h"

#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "game/visual/FringeSet.h"
#include "game/world/entities/Ladder.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/GridTileMap.h"
#include "../../../support/LogCapture.h"
#include "../../../support/PhysicsBodies.h"
#include "../VisualizerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vek {
namespace {

// The game registers the fringe set type at start-up.
class TileMapVisualTest : public test::VisualizerFixture
{
protected:
    // This hides the base class's function of the same name, so the base version has to be called
    // explicitly or its shared set-up would not run.
    static void SetUpTestSuite()
    {
        VisualizerFixture::SetUpTestSuite();
        RegisterAssetType<FringeSet>("FringeSet");
    }

    // The world takes ownership, and the returned reference is to the entity it now holds. The id
    // is given before the map is added, because the visual is later looked up by that id.
    TileMap& AddShip(std::unique_ptr<TileMap> map)
    {
        world->AssignEntityId(*map);
        return static_cast<TileMap&>(world->AddEntity(std::move(map)));
    }
    static Patchset::Decal Item(Patchset::Decal::KindType kind, const char* name, int32_t serial,
                                const fpVector2& position)
    {
        Patchset::Decal item;
        item.kind = kind;
        item.assetName = const_string_ref(name);
        // The serial number takes part in the decal's draw order; see the order check in the decal
        // test.
        item.serialId = serial;
        item.position = position;
        item.animationName = const_string_ref("Hit");
        return item;
    }
    // A second layer of the ship holding one patch layer of these items, placed at tile (1, 2).
    static TileMapLayer& AddDecalLayer(TileMap& map, std::vector<Patchset::Decal> items, bool light)
    {
        auto group = std::make_shared<Patchset::Layer>();
        group->depth = 0.0f;
        group->decals = std::move(items);
        auto layer = std::make_shared<TileMapLayer>();
        layer->light = light;
        SourceLayer source;
        source.layer = group;
        // With 120 x 60 tiles this moves the items by (120, 120) pixels.
        source.tilePosition = iVector2(1, 2);
        layer->sourceLayers.push_back(source);
        // The map shares ownership of the layer, so the returned reference stays valid after the
        // local pointer is gone.
        map.layers.push_back(layer);
        return *layer;
    }
    // Through the draw list's entry of its first layer.
    const TileMapVisual& VisualOf(const TileMap& map)
    {
        const DrawEntry* found = nullptr;
        visualizer->GatherWorld();
        for (const DrawEntry& entry : visualizer->GetDrawList())
            if (entry.kind == DrawKind::TileLayer && entry.Item<TileLayerVisual>().tileMap == &map)
                found = &entry;
        EXPECT_NE(found, nullptr);
        const TileMapVisual& visual = *found->Item<TileLayerVisual>().owner;
        // Both ways to the visual, through the draw list and by id, must lead to the same object.
        EXPECT_EQ(&visual, visualizer->FindTileMapVisual(map.Id));
        return visual;
    }
};

TEST_F(TileMapVisualTest, EachShipTakesTheLowestFreeSlotAndAnEighthLogsAndSharesSlotOne)
{
    // A tile set that names a fringe set, so that the layer is listed for drawing.
    auto tileset = std::make_shared<Tileset>(
        "Tilesets/fringed.xml", "<Tileset><FringeSet>none</FringeSet><TileSize>120 60</TileSize><Tiles>"
                                "<Tile Name=\"floor\"/></Tiles></Tileset>");
    std::vector<int32_t> slots;
    test::LogCapture log;
    // Earlier ships stay in the world and keep their slots, so seven fill the range and the eighth
    // finds none free.
    for (int i = 0; i < 8; ++i)
        slots.push_back(VisualOf(AddShip(test::GridTileMap({"..."}, tileset))).slot);
    EXPECT_EQ(slots, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 1}));
    EXPECT_TRUE(log.Contains("slot"));
}

TEST_F(TileMapVisualTest, DecalsOfTheShipsLayersGoIntoTheDrawListByTheirTrees)
{
    auto map = test::GridTileMap(std::vector<std::string>(6, "......"));
    using Kind = Patchset::Decal::KindType;
    // Serials 4 and 6 belong to the items expected to load. Serial 5 names a texture that does not
    // exist and must vanish without disturbing the other two.
    AddDecalLayer(*map,
                  {Item(Kind::Texture, "Textures/Conversations/readmore", 4, fpVector2(10, 20)),
                   Item(Kind::RigidCharacter, "Characters/Objects/crate", 6, fpVector2(60, 60)),
                   Item(Kind::Texture, "Textures/none", 5, fpVector2(0, 0))},
                  false);
    AddDecalLayer(*map, {Item(Kind::RigidCharacter, "Characters/Objects/crate", 1, fpVector2())}, true);
    map->layers.back()->cells.clear();
    test::LogCapture log;
    TileMap& ship = AddShip(std::move(map));
    // The missing texture is already logged when the ship is added, before TileMapBuilt is
    // emitted.
    EXPECT_TRUE(log.Has({"Textures/none"}));
    // The build, one frame and a new gathering come in this order, so that the list read below
    // reflects the built ship.
    world->TileMapBuilt.Emit(ship);
    Frame(0.0f);
    visualizer->GatherWorld();

    std::vector<DrawEntry> decals;
    for (const DrawEntry& entry : visualizer->GetDrawList())
        if (entry.kind == DrawKind::SpriteDecal || entry.kind == DrawKind::Character)
            decals.push_back(entry);
    ASSERT_EQ(decals.size(), 2u) << "one sprite and one character; the light layer's character is left out";
    const SpriteDecal& sprite =
        *static_cast<const SpriteDecal*>(std::find_if(decals.begin(), decals.end(), [](const DrawEntry& e) {
                                             return e.kind == DrawKind::SpriteDecal;
                                         })->item);
    // 120 + 10 across and 2 * 60 + 20 = 140 down.
    EXPECT_EQ(sprite.quad.vertices[0].x, 130.0f) << "the patch's tile offset and the item's position";
    EXPECT_EQ(sprite.quad.vertices[0].y, 140.0f);
    // This is -21000. With the 2 and the serials added, the sprite gets -20994 and the crate
    // -20992, so the higher serial has the higher order.
    const int32_t layerOrder = -1000 + 20000 * (0 - 1);
    for (const DrawEntry& entry : decals)
        EXPECT_EQ(entry.order, layerOrder + 2 + (entry.kind == DrawKind::SpriteDecal ? 4 : 6));
    const RigidCharacter& crate = *static_cast<const RigidCharacter*>(
        std::find_if(decals.begin(), decals.end(), [](const DrawEntry& e) {
            return e.kind == DrawKind::Character;
        })->item);
    // The draw list gives const items while the animation player needs a non-const object, hence
    // the cast. Layer 0 not being done shows that the clip "Hit" was started.
    EXPECT_FALSE(const_cast<RigidCharacter&>(crate).GetAnimationPlayer().IsLayerDone(0))
        << "a character of two clips plays the named one";
}

TEST_F(TileMapVisualTest, ALightLayerOfCharactersOnlyGetsNoTrees)
{
    auto map = test::GridTileMap({"..."});
    // The two added layers hold the same item and differ in the light flag alone, so a difference
    // in their trees comes from that flag.
    AddDecalLayer(
        *map, {Item(Patchset::Decal::KindType::RigidCharacter, "Characters/Hats/cap", 1, fpVector2())}, true);
    AddDecalLayer(*map,
                  {Item(Patchset::Decal::KindType::RigidCharacter, "Characters/Hats/cap", 1, fpVector2())},
                  false);
    TileMap& ship = AddShip(std::move(map));
    world->TileMapBuilt.Emit(ship);
    Frame(0.0f);
    visualizer->GatherWorld();
    const RigidCharacter* cap = nullptr;
    for (const DrawEntry& entry : visualizer->GetDrawList())
        if (entry.kind == DrawKind::Character)
            cap = &entry.Item<RigidCharacter>();
    ASSERT_NE(cap, nullptr);
    // Index 0 is the grid's own layer, 1 the light layer and 2 the ordinary one.
    const TileMapVisual& visual = *visualizer->FindTileMapVisual(ship.Id);
    EXPECT_EQ(visual.layers[1].spriteDecalTree, nullptr);
    EXPECT_EQ(visual.layers[1].characterDecalTree, nullptr);
    EXPECT_NE(visual.layers[2].characterDecalTree, nullptr);
    EXPECT_TRUE(const_cast<RigidCharacter*>(cap)->GetAnimationPlayer().IsLayerDone(0))
        << "a single clip is not started by name";
}

TEST_F(TileMapVisualTest, ASecondBuildOfTheShipStartsFromEmptySpansAndFindsItsLadderAgain)
{
    // Empty cells of the sample tile set, whose ladder pieces have pictures.
    auto map = test::GridTileMap(std::vector<std::string>(4, "...."),
                                 std::make_shared<Tileset>("Tilesets/drifter.xml"));
    // Four columns of 120 by four rows of 60.
    map->Body.BoxSize = fpVector2(480, 240);
    TileMap& ship = AddShip(std::move(map));
    auto made = std::make_unique<Ladder>(Random::GetGlobal());
    made->Length = 2;
    // The ship gets its id inside AddShip, so the ladder can be tied to it only after that call.
    made->ParentMapId = int32_t(ship.Id);
    world->AssignEntityId(*made);
    Ladder& ladder = static_cast<Ladder&>(world->AddEntity(std::move(made)));
    test::GiveBoxBody(world->Physics, ladder, fpRect(120, 60, 120, 120), 8, b2_staticBody);
    ladder.Body.SetPosition(fpVector2(180, 180));
    // The reference is held across both builds, so a rebuild has to refill this same visual rather
    // than replace it.
    const TileMapVisual& visual = *visualizer->FindTileMapVisual(ship.Id);
    // The lambda reads the layer's spans afresh on each call, so the same expression counts them
    // before and after the rebuild.
    const auto ladderSpans = [&] {
        return std::count_if(visual.layers[0].spans.begin(), visual.layers[0].spans.end(),
                             [](const TextureSpan& span) { return span.isLadder; });
    };
    world->TileMapBuilt.Emit(ship);
    const auto built = ladderSpans();
    // At least one ladder span must exist, or the equality below would also hold for two empty
    // results. Had the second build appended to the first, the count would have doubled.
    EXPECT_GE(built, 1);
    world->TileMapBuilt.Emit(ship);
    EXPECT_EQ(ladderSpans(), built) << "the rebuild made the spans anew";
    EXPECT_NE(visual.layers[0].spanTree, nullptr);
    EXPECT_TRUE(visual.seeded);
}

} // namespace
} // namespace vek
