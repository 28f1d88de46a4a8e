/*
 * Checks which draw entries the visualizer gathers and the order they come in. The first tests
 * call the comparison DrawsBefore and the culling helper ExpandForDepth directly, without a world.
 * The fixture tests put ships, objects, effects, beams and projectiles into a world, run Frame so
 * that the visuals catch up, then call GatherWorld and read the draw list and the light lists
 * beside it. The environment lookup is asked directly and needs neither step.
 */
#include "game/visual/DrawEntry.h"

#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/graphics/particles/ParticleEffect.h"
#include "game/definitions/encounters/EnvironmentDefinition.h"
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/presentation/EffectDefinition.h"
#include "game/definitions/presentation/TrailDefinition.h"
#include "game/visual/Culling.h"
#include "game/visual/PhysicalObjectVisual.h"
#include "game/world/entities/Effect.h"
#include "game/world/entities/Projectile.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/TileMapLayer.h"

#include "VisualizerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vek {
namespace {

// Leaves the fields it does not take at their defaults; a test that needs smoke sets it on the
// result.
DrawEntry Entry(DrawKind kind, float depth, int32_t order, int32_t sequence, const void* item = nullptr)
{
    DrawEntry entry;
    entry.kind = kind;
    entry.depth = depth;
    entry.order = order;
    entry.sequence = sequence;
    entry.item = item;
    return entry;
}

TEST(DrawEntryOrder, FartherFirstThenOrderKindTheKindsOwnKeyAndTheOrderAdded)
{
    auto normal = std::make_shared<TrailDefinition>();
    normal->BlendMode = 1;
    auto additive = std::make_shared<TrailDefinition>();
    additive->BlendMode = 2;
    Texture one, two;
    // Two separate textures, so that entries which differ in nothing but their texture can be told
    // apart.
    one.physical = std::make_shared<PhysicalTexture>();
    two.physical = std::make_shared<PhysicalTexture>();
    VisualTrail normalTrail{one, normal}, additiveTrail{one, additive}, normalOther{two, normal};
    PhysicalObjectVisual::Part partOne, partTwo;
    partOne.texture = one;
    partTwo.texture = two;
    DrawEntry smoke = Entry(DrawKind::Particles, 0.0f, 5, 0);
    smoke.smoke = true;
    const DrawEntry clear = Entry(DrawKind::Particles, 0.0f, 5, 1);

    struct Case
    {
        const char* name;
        DrawEntry first;
        DrawEntry second;
    };
    // In the cases about an earlier key, the later keys are set against the expected result. The
    // first entry has sequence 9 and the second 0 or 1, so a comparison that skipped the key under
    // test and fell through to the order added would fail. The tile layer at depth 2 also has the
    // larger order, 999999 against -1000000, and still draws first.
    const Case cases[] = {
        {"the larger depth, whatever the order", Entry(DrawKind::TileLayer, 2.0f, 999999, 9),
         Entry(DrawKind::Character, 1.0f, -1000000, 0)},
        {"the smaller order", Entry(DrawKind::Beam, 0.0f, -1003, 9),
         Entry(DrawKind::TileLayer, 0.0f, -1000, 0)},
        {"the smaller kind", Entry(DrawKind::ObjectPart, 0.0f, 3, 9),
         Entry(DrawKind::ObjectQuad, 0.0f, 3, 0)},
        {"the smaller blend mode among trails", Entry(DrawKind::Trail, 0.0f, 7, 9, &normalTrail),
         Entry(DrawKind::Trail, 0.0f, 7, 0, &additiveTrail)},
        {"particles without smoke before smoke", Entry(DrawKind::Particles, 0.0f, 5, 9), smoke},
        {"then the order added", Entry(DrawKind::Character, 0.0f, 5, 0),
         Entry(DrawKind::Character, 0.0f, 5, 1)},
        {"trails of one texture by the order added", Entry(DrawKind::Trail, 0.0f, 7, 0, &normalTrail),
         Entry(DrawKind::Trail, 0.0f, 7, 1, &normalTrail)},
        {"clear particles by the order added", Entry(DrawKind::Particles, 0.0f, 5, 0), clear},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Both directions are checked because std::sort needs a strict order: two entries that
        // each claimed to come before the other would break it.
        EXPECT_TRUE(DrawsBefore(each.first, each.second));
        EXPECT_FALSE(DrawsBefore(each.second, each.first));
    }

    // Different textures group whatever the order added: the one texture's entries never straddle the
    // other's.
    struct Grouped
    {
        const char* name;
        DrawKind kind;
        const void* a;
        const void* b;
    };
    for (const Grouped& each : {Grouped{"trails", DrawKind::Trail, &normalTrail, &normalOther},
                                Grouped{"rope parts", DrawKind::ObjectPart, &partOne, &partTwo}}) {
        SCOPED_TRACE(each.name);
        std::vector<DrawEntry> list;
        // The two textures alternate in the order added, b, a, b, a, b, a, so that sorting by
        // sequence alone would give five changes.
        for (int32_t i = 0; i < 6; ++i)
            list.push_back(Entry(each.kind, 0.0f, 7, i, i % 2 ? each.a : each.b));
        std::sort(list.begin(), list.end(), DrawsBefore);
        int changes = 0;
        for (size_t i = 1; i < list.size(); ++i)
            changes += list[i].item != list[i - 1].item;
        // One change means two unbroken runs of three. Which texture comes first is left open.
        EXPECT_EQ(changes, 1);
    }
}

TEST(ExpandForDepth, WidensByTheDepthTimesTheScreensAspectAndNeverNarrows)
{
    const fpRect rect(100.0f, 100.0f, 50.0f, 50.0f);
    // In the first case x goes from 100 to 35 and the width from 50 to 50 + 2 * 65 = 180. Down, 65
    // / (16 / 9) is 36.5625, so y becomes 63.4375 and the height 50 + 73.125 = 123.125. A negative
    // depth returns the rectangle unchanged, and a screen of height 0 widens by 65 both ways
    // instead of dividing by zero.
    struct Case
    {
        fpRect screen;
        float depth;
        fpRect expected;
    };
    // 16:9 at depth 100: 65 units across, 65 / (16 / 9) down.
    for (const Case& each :
         {Case{fpRect(0, 0, 1920, 1080), 100.0f, fpRect(35.0f, 63.4375f, 180.0f, 123.125f)},
          Case{fpRect(0, 0, 1920, 1080), -5.0f, rect},
          Case{fpRect(0, 0, 1920, 0), 100.0f, fpRect(35.0f, 35.0f, 180.0f, 180.0f)}}) {
        SCOPED_TRACE(each.depth);
        const fpRect got = ExpandForDepth(each.screen, rect, each.depth);
        EXPECT_FLOAT_EQ(got.x, each.expected.x);
        EXPECT_FLOAT_EQ(got.y, each.expected.y);
        EXPECT_FLOAT_EQ(got.width, each.expected.width);
        EXPECT_FLOAT_EQ(got.height, each.expected.height);
    }
}

// A ship of 10 x 10 tiles at the origin; rooms 1 and 2 have the first two environments, cells are
// unexplored inside unless marked.
class VisualizerDrawListTest : public test::VisualizerFixture
{
protected:
    // The base SetUp makes the world, so it has to run first. The simulator is added because
    // AddDrawnObject writes its characters into the simulator's registry.
    void SetUp() override
    {
        VisualizerFixture::SetUp();
        world->Characters = std::make_unique<RigidCharacterSimulator>();
    }

    // The box of 1200 x 600 over 10 x 10 cells makes a tile 120 wide and 60 high, which the points
    // in the tests are worked out from. Room 0, the room of a cell with no room bits, gets no
    // environment here. The world owns the map; the reference serves for marking cells afterwards.
    TileMap& AddShip()
    {
        auto map = std::make_unique<TileMap>(Random::GetGlobal());
        auto layer = std::make_shared<TileMapLayer>();
        layer->width = layer->height = 10;
        layer->cells.assign(100, TileCell::kTileIndexMask);
        map->layers = {layer};
        map->foregroundLayerIndex = 0;
        map->Body.BoxSize = fpVector2(1200.0f, 600.0f);
        map->rooms.resize(3);
        map->rooms[1].environmentIndex = 1;
        map->rooms[2].environmentIndex = 2;
        world->AssignEntityId(*map);
        return static_cast<TileMap&>(world->AddEntity(std::move(map)));
    }
    // Cells lie row by row, so tile (2, 3) is cell 2 + 3 * 10 = 32. The whole word is replaced: a
    // caller that wants to keep the unexplored tile's index bits has to pass them along with its
    // mark. The tile must lie within 0 to 9 both ways, as nothing here checks it.
    static void SetCell(TileMap& map, iVector2 tile, uint32_t word)
    {
        map.layers[0]->cells[static_cast<size_t>(tile.x + tile.y * 10)] = word;
    }
    // The id is assigned before the entity is handed over. Ownership then moves to the world, and
    // the reference returned holds until the entity is removed.
    template <class T> T& Add(std::unique_ptr<T> made)
    {
        world->AssignEntityId(*made);
        return static_cast<T&>(world->AddEntity(std::move(made)));
    }
    // Makes an effect with a single particle entry, so its visual has one slot, which the tests
    // read with at(0). The flags and the ordering belong to the entry, the depth to the effect
    // itself.
    Effect& AddEffect(const fpVector2& at, uint8_t flags, int32_t ordering, float depth = 0.0f)
    {
        auto definition = std::make_shared<EffectDefinition>();
        definition->particleEffects.push_back({const_string_ref("spacegame_node_glow"), ordering, flags});
        auto made = std::make_unique<Effect>(definition, Random::GetGlobal());
        made->Body.SetPosition(at);
        made->Depth = depth;
        return Add(std::move(made));
    }
    // A game object drawn by a character of render priority order at depth.
    GameObject& AddDrawnObject(const fpVector2& at, int32_t order, float depth)
    {
        auto definition = std::make_shared<GameObjectDefinition>();
        definition->visuals.RenderPriority = order;
        auto made = std::make_unique<GameObject>(GameObject::kPlain, definition, Random::GetGlobal());
        made->Body.SetPosition(at);
        made->Body.BoxOrigin = fpVector2(-30.0f, -100.0f);
        made->Body.BoxSize = fpVector2(60.0f, 100.0f);
        GameObject& object = Add(std::move(made));
        // The registry is keyed by entity id, so the record can be filled in only after Add has
        // assigned one.
        RigidCharacterSimulator::CharacterRecord& record = world->Characters->Registry[object.Id];
        record.character = visualizer->GetCharacters().Create("Characters/Objects/crate");
        EXPECT_NE(record.character, nullptr);
        // The depth is set on the character, not on the object; it is the depth the sample scene
        // expects in the object's draw entry.
        record.character->depth = depth;
        // Relative to the object's position and equal to its body box, so that the drawn bounds
        // and the body agree.
        record.bounds = fpRect(-30.0f, -100.0f, 60.0f, 100.0f);
        return object;
    }
    // Copies the kinds out of the current draw list, for tests that just count entries of a kind.
    // Take it anew after each GatherWorld.
    std::vector<DrawKind> Kinds() const
    {
        std::vector<DrawKind> kinds;
        for (const DrawEntry& entry : visualizer->GetDrawList())
            kinds.push_back(entry.kind);
        return kinds;
    }
};

TEST_F(VisualizerDrawListTest, TheEnvironmentIsThatOfTheRoomUnderThePointAndNoneOffEveryShip)
{
    TileMap& ship = AddShip();
    SetCell(ship, iVector2(2, 3), 1u << TileCell::kRoomIndexShift);
    SetCell(ship, iVector2(4, 3), 2u << TileCell::kRoomIndexShift);
    SetCell(ship, iVector2(6, 3), 31u << TileCell::kRoomIndexShift); // past the rooms
    // With 32 rooms, index 31 is a valid room, so the 0 expected for its tile comes from the
    // environment's number and not from a missing room.
    ship.rooms.resize(32);
    ship.rooms[31].environmentIndex = 64; // past the light lookup's rows
    struct Case
    {
        fpVector2 point;
        int32_t environment;
    };
    // With tiles of 120 x 60, (250, 200) falls in tile (2, 3) and (490, 180) in tile (4, 3), whose
    // top edge is at 180 and counts as inside. (730, 200) is in the tile of room 31, and (100,
    // 100) is in room 0. At x = 1200 the point is already off the ship, since the right edge is
    // outside; -1 and 5000 lie clear of it.
    for (const Case& each : {Case{fpVector2(250.0f, 200.0f), 1}, Case{fpVector2(490.0f, 180.0f), 2},
                             Case{fpVector2(730.0f, 200.0f), 0}, Case{fpVector2(100.0f, 100.0f), 0},
                             Case{fpVector2(1200.0f, 200.0f), 0}, Case{fpVector2(-1.0f, 200.0f), 0},
                             Case{fpVector2(5000.0f, 200.0f), 0}}) {
        SCOPED_TRACE(each.point.x);
        EXPECT_EQ(visualizer->FindEnvironmentAt(each.point), each.environment);
    }
}

TEST_F(VisualizerDrawListTest, AnInFrontEffectAtDepthZeroShowsOnlyBesideOpenOrExploredSpace)
{
    TileMap& ship = AddShip();
    // The effect stands in tile (4, 4).
    const fpVector2 at(4 * 120.0f + 60.0f, 4 * 60.0f + 30.0f);
    // One tile is given a mark, or none is, and the effect's ordering, depth and AlwaysShown flag
    // vary. The expected result is whether its particles reach the draw list.
    struct Case
    {
        const char* name;
        iVector2 marked;
        uint32_t mark;
        int32_t ordering;
        float depth;
        bool forced;
        bool shown;
    };
    // A negative x stands for no marked tile; the loop checks it before calling SetCell, which
    // could not take it.
    const iVector2 none(-1, -1);
    const Case cases[] = {
        {"unexplored inside", none, 0, EffectParticle::kInFront, 0.0f, false, false},
        {"beside open space", iVector2(5, 4), TileCell::kOutsideHull, EffectParticle::kInFront, 0.0f, false,
         true},
        {"in an explored tile", iVector2(4, 4), TileCell::kHoleOrNoFog, EffectParticle::kInFront, 0.0f, false,
         true},
        {"two tiles from explored space", iVector2(6, 4), TileCell::kHoleOrNoFog, EffectParticle::kInFront,
         0.0f, false, false},
        {"at a depth", none, 0, EffectParticle::kInFront, 3.0f, false, true},
        {"behind", none, 0, EffectParticle::kBehind, 0.0f, false, true},
        {"always shown", none, 0, EffectParticle::kInFront, 0.0f, true, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The ship is shared by the cases, so the mark of the case before has to be wiped first.
        for (uint32_t& cell : ship.layers[0]->cells)
            cell = TileCell::kTileIndexMask;
        // The index bits are kept beside the mark, so the tile differs from its neighbours in the
        // mark alone.
        if (each.marked.x >= 0)
            SetCell(ship, each.marked, TileCell::kTileIndexMask | each.mark);
        Effect& effect = AddEffect(at, 0, each.ordering, each.depth);
        effect.AlwaysShown = each.forced;
        // Frame brings the effect's particles up to date; GatherWorld then decides whether they
        // are listed. The check needs both, in this order.
        Frame(0.5f);
        visualizer->GatherWorld();
        const auto& list = visualizer->GetDrawList();
        // Looks for this effect's own particles by address, so entries from other sources cannot
        // satisfy it.
        const bool drawn = std::any_of(list.begin(), list.end(), [&](const DrawEntry& entry) {
            return entry.kind == DrawKind::Particles &&
                   entry.item == visualizer->FindEffectVisual(effect.Id)->effects.at(0).get();
        });
        EXPECT_EQ(drawn, each.shown);
        // Removal is completed by the flush, so the next case starts without this effect.
        world->RemoveEntity(effect, false);
        world->FlushRemovals();
    }
}

TEST_F(VisualizerDrawListTest, ASampleSceneComesOutEntryByEntryInDrawingOrder)
{
    TileMap& ship = AddShip();
    SetCell(ship, iVector2(2, 3), 1u << TileCell::kRoomIndexShift);
    // Or-ing the bit in keeps the room number just given to tile (2, 3); an assignment would lose
    // the near crate's environment.
    for (uint32_t& cell : ship.layers[0]->cells)
        cell |= TileCell::kHoleOrNoFog; // all explored
    // Far back, a crate at depth 2; in front, a crate of priority 5 in room 1, a behind and a smoky effect,
    // a beam; a light effect goes to its side list.
    GameObject& far = AddDrawnObject(fpVector2(900.0f, 500.0f), 0, 2.0f);
    // The body box reaches from y 150 to 250, so its centre (250, 200) falls in tile (2, 3), which
    // belongs to room 1. The position itself, at y 250, is in the row below, which has room 0.
    GameObject& near = AddDrawnObject(fpVector2(250.0f, 250.0f), 5, 0.0f);
    Effect& behind = AddEffect(fpVector2(600.0f, 300.0f), EffectParticle::kIsLit, EffectParticle::kBehind);
    // Added before the plain effect at the same spot and order, so that the order added would put
    // it first and the smoke rule has to put it second.
    Effect& smoky =
        AddEffect(fpVector2(600.0f, 300.0f), EffectParticle::kUseSmokeOverlay, EffectParticle::kInFront);
    Effect& light = AddEffect(fpVector2(600.0f, 300.0f), EffectParticle::kIsLight, EffectParticle::kInFront);
    Effect& plain = AddEffect(fpVector2(600.0f, 300.0f), 0, EffectParticle::kInFront);
    world->BeamPairs = {{far.Id, near.Id}};
    Frame(0.5f);
    visualizer->GatherWorld();

    // Gives the address a draw entry should carry in item, as const void* so that it compares with
    // characters and beams alike.
    const auto particlesOf = [&](const Effect& effect) -> const void* {
        return visualizer->FindEffectVisual(effect.Id)->effects.at(0).get();
    };
    const std::vector<DrawEntry>& list = visualizer->GetDrawList();
    struct Expected
    {
        DrawKind kind;
        float depth;
        int32_t order;
        const void* item;
    };
    // The far crate comes first by its depth of 2, though its order 0 is larger than -1003. The
    // behind effect and the beam tie at -1003 and are split by kind. The darkness at 999997 covers
    // what was drawn before it, while the effects in front, at 1000000, come after it. The light
    // effect is missing because it goes to the light list.
    const Expected expected[] = {
        {DrawKind::Character, 2.0f, 0, world->Characters->Registry[far.Id].character.get()},
        {DrawKind::Particles, 0.0f, -1003, particlesOf(behind)},
        {DrawKind::Beam, 0.0f, -1003, &visualizer->GetBeams().at(0)},
        {DrawKind::Character, 0.0f, 5, world->Characters->Registry[near.Id].character.get()},
        {DrawKind::Darkness, 0.0f, 999997, nullptr},
        {DrawKind::Particles, 0.0f, 1000000, particlesOf(plain)},
        {DrawKind::Particles, 0.0f, 1000000, particlesOf(smoky)},
    };
    // Stops here on a wrong count, since the loop and the checks after it index both lists by the
    // same position.
    ASSERT_EQ(list.size(), std::size(expected));
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].kind, expected[i].kind);
        EXPECT_EQ(list[i].depth, expected[i].depth);
        EXPECT_EQ(list[i].order, expected[i].order);
        EXPECT_EQ(list[i].item, expected[i].item);
    }
    EXPECT_EQ(list[3].environment, 1) << "the near crate stands in room 1";
    EXPECT_TRUE(list[6].smoke);
    EXPECT_TRUE(list[1].lit);
    ASSERT_EQ(visualizer->GetLightParticles().size(), 1u);
    EXPECT_EQ(visualizer->GetLightParticles()[0], particlesOf(light));
    EXPECT_EQ(visualizer->GetVisibleObjects().size(), 2u);
    EXPECT_TRUE(visualizer->GetVisibleActors().empty());

    // The storage stays between frames, and the darkness comes once a gathering.
    const DrawEntry* storage = list.data();
    // Gathers again with no Frame between, so the scene is unchanged. A list that was added to
    // instead of refilled would hold two darkness entries.
    visualizer->GatherWorld();
    EXPECT_EQ(visualizer->GetDrawList().data(), storage);
    const std::vector<DrawKind> kinds = Kinds();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), DrawKind::Darkness), 1);
}

TEST_F(VisualizerDrawListTest, ABeamJustOutsideTheViewIsGatheredWithinHalfTheBeamTexturesHeight)
{
    GameObject& a = AddDrawnObject(fpVector2(100.0f, 100.0f), 0, 0.0f);
    GameObject& b = AddDrawnObject(fpVector2(900.0f, 100.0f), 0, 0.0f);
    // Taken from the bundle's texture rather than written as a number, so the limit follows the
    // art.
    const float reach = m_assets.FindTexture("Textures/IngameMisc/crystal_shield_beam").region.height / 2.0f;
    // Keeps reach - 1 above zero, so that in both cases the beam's middle line really runs outside
    // the view.
    ASSERT_GT(reach, 1.0f);
    world->BeamPairs = {{a.Id, b.Id}};
    struct Case
    {
        float above; // how far the beam runs above the view's top
        bool gathered;
    };
    // The view's top is at y 0 and the body centres end up at -above. With a reach of 10, a beam
    // at -9 still shows the lowest unit of its texture and is gathered; at -11 its lower edge is
    // at -1 and it is left out.
    for (const Case& each : {Case{reach - 1.0f, true}, Case{reach + 1.0f, false}}) {
        SCOPED_TRACE(each.above);
        // Body centres are 50 above the positions.
        a.Body.SetPosition(fpVector2(100.0f, 50.0f - each.above));
        b.Body.SetPosition(fpVector2(900.0f, 50.0f - each.above));
        // A frame of no length moves the beam's ends to the new body centres without ageing it.
        Frame(0.0f);
        visualizer->GatherWorld();
        const std::vector<DrawKind> kinds = Kinds();
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), DrawKind::Beam), each.gathered ? 1 : 0);
    }
}

TEST_F(VisualizerDrawListTest, TrailsGoToTheListOrTheLightListByTheirDefinition)
{
    auto definition = std::make_shared<ProjectileDefinition>();
    definition->Trails = {const_string_ref("trail_bullet")};
    auto made = std::make_unique<Projectile>(definition, Random::GetGlobal());
    made->Body.SetPosition(fpVector2(100.0f, 100.0f));
    Add(std::move(made));
    Frame(0.0f);
    // The table's own shared definition, the one the projectile's trail uses, so a change to it
    // reaches a trail that already exists.
    std::shared_ptr<TrailDefinition> trail = TrailDefinition::GetTable().Find("trail_bullet");
    for (bool light : {true, false}) {
        SCOPED_TRACE(light);
        // The definition outlives this test, so its flag is put back right after the gathering and
        // before the checks. The trail was made before the flag changed, which shows that the list
        // is chosen when gathering.
        const bool saved = trail->IsLight;
        trail->IsLight = light;
        visualizer->GatherWorld();
        trail->IsLight = saved;
        const std::vector<DrawKind> kinds = Kinds();
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), DrawKind::Trail), light ? 0 : 1);
        EXPECT_EQ(visualizer->GetLightTrails().size(), light ? 1u : 0u);
    }
}

} // namespace
} // namespace vek
