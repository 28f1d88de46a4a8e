/*
 * Checks which Box2D bodies and fixtures entities get, how these follow later changes of state,
 * and what the physics simulator derives from them: interactable objects, occupied tiles and
 * zones, and the list of entities to keep animating. Most tests prepare an entity completely, hand
 * it to the world through the Add helpers, and then read its body back at once or after a call to
 * the simulator. Fixtures are compared as plain pixel boxes relative to the body, so expectations
 * do not depend on where an entity stands. Definitions that a test changes are copies, because the
 * tables are shared.
 */
#include "engine/runtime/system/UpdateInfo.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Door.h"
#include "game/world/entities/Ladder.h"
#include "game/world/entities/ShapeObject.h"
#include "game/world/tilemap/WorldUnits.h"

#include "../../../support/BattleFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vek {
namespace {

// Holds copied values, not pointers into Box2D, so a snapshot stays readable after a fixture has
// been replaced.
struct FixtureShape
{
    uint16_t category;
    bool sensor;
    // The fixture's box in pixels from the body.
    fpRect box;
};

// Lists the fixtures in order of creation. Box2D puts a new fixture at the head of its list, so
// inserting each visited one at the front of the vector turns the order round: index 0 is the
// oldest. The tests rely on this when they index the result.
std::vector<FixtureShape> ShapesOf(b2Body& body)
{
    std::vector<FixtureShape> shapes;
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        const b2AABB box = [&] {
            b2AABB aabb;
            // The identity transform leaves out the body's position and angle, so the bounds come
            // out relative to the body.
            f->GetShape()->ComputeAABB(&aabb, b2Transform(b2Vec2_zero, b2Rot(0.0f)), 0);
            return aabb;
        }();
        // Less the skin of the polygon, in pixels.
        const float skin = f->GetShape()->m_radius / kPixelsToMetres;
        // A polygon's bounds are wider than its vertices by the skin s on every side. A door box
        // from -60 with width 120 is reported from -60 - s with width 120 + 2s; adding s to the
        // corner and taking 2s from the size gives -60 and 120 again.
        shapes.insert(
            shapes.begin(),
            {f->GetFilterData().categoryBits, f->IsSensor(),
             fpRect(box.lowerBound.x / kPixelsToMetres + skin, box.lowerBound.y / kPixelsToMetres + skin,
                    (box.upperBound.x - box.lowerBound.x) / kPixelsToMetres - 2.0f * skin,
                    (box.upperBound.y - box.lowerBound.y) / kPixelsToMetres - 2.0f * skin)});
    }
    return shapes;
}

// The tolerance of a hundredth of a pixel absorbs the float rounding of the way from pixels to
// metres and back.
void ExpectNear(const fpRect& a, const fpRect& b)
{
    EXPECT_NEAR(a.x, b.x, 0.01f);
    EXPECT_NEAR(a.y, b.y, 0.01f);
    EXPECT_NEAR(a.width, b.width, 0.01f);
    EXPECT_NEAR(a.height, b.height, 0.01f);
}

class BodiesTest : public test::BattleFixture
{
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
    }
    PhysicsSimulator& Physics() const { return simulator->GetPhysicsSimulator(); }
    // The position and id are set before the entity is handed over, and whatever else shapes its
    // fixtures must be set by the caller before this call, since tests read the finished body
    // right after it. Ownership passes to the world, so only the returned reference may be used
    // afterwards.
    template <class T> T& Add(std::unique_ptr<T> entity, fpVector2 position)
    {
        entity->Body.SetPosition(position);
        world->AssignEntityId(*entity);
        return static_cast<T&>(world->AddEntity(std::move(entity)));
    }
    // An actor of the sample's kind with a box to stand in: 60 x 100 above its feet.
    Actor& AddActor(fpVector2 feet)
    {
        // Copies the table's definition, so the box set next does not change the entry that other
        // users of the table share.
        auto definition = std::make_shared<ActorDefinition>(*ActorDefinition::GetTable().Find("crew_gunner"));
        // The box is relative to the feet and y grows downwards: with feet at y 300 it covers y
        // 200 to 300.
        definition->collisionBox = {-30.0f, -100.0f, 60.0f, 100.0f};
        return Add(std::make_unique<Actor>(definition, Random::GetGlobal()), feet);
    }
    Door& AddDoor(fpVector2 position, std::shared_ptr<const GameObjectDefinition> definition = nullptr)
    {
        if (!definition)
            definition = GameObjectDefinition::GetTable().Find("door");
        return Add(std::make_unique<Door>(definition, Random::GetGlobal()), position);
    }
};

TEST_F(BodiesTest, EachKindOfEntityGetsItsStaticBodyAndFixtures)
{
    // A door: its box (-60, -90, 120, 120) of kinds door and interaction, and the sensor 10 px inside it.
    Door& door = AddDoor({600.0f, 300.0f});
    ASSERT_NE(door.Body.BoxBody, nullptr);
    EXPECT_EQ(door.Body.BoxBody->GetType(), b2_staticBody);
    auto shapes = ShapesOf(*door.Body.BoxBody);
    // Fatal on a mismatch, because the lines below index both entries.
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].category, 4 | 16);
    EXPECT_FALSE(shapes[0].sensor);
    ExpectNear(shapes[0].box, {-60.0f, -90.0f, 120.0f, 120.0f});
    EXPECT_EQ(shapes[1].category, 16);
    EXPECT_TRUE(shapes[1].sensor);
    // Inset by 10 px on each side: -60 + 10 = -50, -90 + 10 = -80, and 120 - 20 = 100 both ways.
    ExpectNear(shapes[1].box, {-50.0f, -80.0f, 100.0f, 100.0f});
    EXPECT_FLOAT_EQ(door.Body.MainFixture->GetFriction(), 0.2f);

    Actor& actor = AddActor({900.0f, 300.0f});
    ASSERT_NE(actor.Body.MainFixture, nullptr);
    EXPECT_FLOAT_EQ(actor.Body.MainFixture->GetFriction(), 0.3f);
    EXPECT_FLOAT_EQ(actor.Body.MainFixture->GetDensity(), 1.0f);

    // A ladder of three tiles stands on its position and reaches up.
    auto ladderOwned = std::make_unique<Ladder>(Random::GetGlobal());
    // The length decides the fixture's height, so it has to be set before the ladder is added.
    ladderOwned->Length = 3;
    Ladder& ladder = Add(std::move(ladderOwned), {1200.0f, 600.0f});
    shapes = ShapesOf(*ladder.Body.BoxBody);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_NE(shapes[0].category & 8, 0);
    // Three tiles of 60 px make 180, and the box starts at -180 so that its lower edge lies at the
    // ladder's position.
    ExpectNear(shapes[0].box, {-60.0f, -180.0f, 120.0f, 180.0f});

    auto zoneOwned = std::make_unique<ShapeObject>(ShapeObject::kRectangle, Random::GetGlobal());
    // Also set before adding. The box is centred on the position, so a width of 240 starts at -120
    // and a height of 120 at -60.
    zoneOwned->Size = {240.0f, 120.0f};
    ShapeObject& zone = Add(std::move(zoneOwned), {0.0f, 0.0f});
    shapes = ShapesOf(*zone.Body.BoxBody);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_TRUE(shapes[0].sensor);
    EXPECT_NE(shapes[0].category & 256, 0);
    ExpectNear(shapes[0].box, {-120.0f, -60.0f, 240.0f, 120.0f});
    // A point marks a place and has no fixture.
    ShapeObject& point =
        Add(std::make_unique<ShapeObject>(ShapeObject::kPoint, Random::GetGlobal()), {50.0f, 50.0f});
    ASSERT_NE(point.Body.BoxBody, nullptr);
    EXPECT_EQ(point.Body.BoxBody->GetFixtureList(), nullptr);
}

// Made on its own, a body is in the physics world in metres and moving as asked, and is the entity's.
TEST_F(BodiesTest, ABodyMadeForAnEntityIsItsBodyWhereAndHowItWasAsked)
{
    struct Case
    {
        bool dynamic;
        bool bullet;
        b2BodyType type;
    };
    for (const Case c : {Case{true, true, b2_dynamicBody}, Case{false, false, b2_staticBody}}) {
        ShapeObject shape(ShapeObject::kPoint, Random::GetGlobal());
        // The shape is a local that never joins the world, so the body comes from this call alone.
        b2Body* body = PhysicsSimulator::CreateBody(world->Physics, shape, {240.0f, -120.0f}, {60.0f, 0.0f},
                                                    c.dynamic, c.bullet, 0.5f, c.dynamic ? 2.0f : 0.0f);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(shape.Body.BoxBody, body);
        EXPECT_EQ(body->GetType(), c.type);
        EXPECT_EQ(body->IsBullet(), c.bullet);
        EXPECT_NEAR(body->GetPosition().x, 240.0f * kPixelsToMetres, 1e-5f);
        EXPECT_NEAR(body->GetPosition().y, -120.0f * kPixelsToMetres, 1e-5f);
        EXPECT_FLOAT_EQ(body->GetAngle(), 0.5f);
        // The user data is read back as the base type Entity and compared with the shape's address
        // converted to that same base.
        EXPECT_EQ(reinterpret_cast<Entity*>(body->GetUserData().pointer), &shape);
        if (c.dynamic) {
            EXPECT_NEAR(body->GetLinearVelocity().x, 60.0f * kPixelsToMetres, 1e-5f);
            EXPECT_FLOAT_EQ(body->GetAngularVelocity(), 2.0f);
        }
        // The body belongs to the Box2D world and would outlive the local shape, leaving its user
        // data pointing at a dead object. Clearing the shape's pointer next keeps it from
        // referring to the destroyed body.
        world->Physics.GetBox2DWorld().DestroyBody(body);
        shape.Body.BoxBody = nullptr;
    }
}

TEST_F(BodiesTest, AnObjectDisabledWhereThatRemovesItsCollisionIsBackground)
{
    auto definition = std::make_shared<GameObjectDefinition>(*GameObjectDefinition::GetTable().Find("door"));
    definition->disabledRemovesCollision = true;
    auto owned = std::make_unique<Door>(definition, Random::GetGlobal());
    // Cleared before the door is added, so the fixture's very first category already reflects the
    // disabled state.
    owned->Activation.Enabled = false;
    Door& door = Add(std::move(owned), {600.0f, 300.0f});
    EXPECT_EQ(door.Body.MainFixture->GetFilterData().categoryBits, 32);
    EXPECT_EQ(door.Body.CollisionCategory, 32u);
    // Enabled or disabled later, by the interaction rules, it changes its kinds with it.
    InteractionSimulator& interaction = simulator->GetInteractionSimulator();
    interaction.SetObjectEnabled(door, true, true);
    // The fixture's filter and the entity's own CollisionCategory are both checked, as the two
    // must change together.
    EXPECT_EQ(door.Body.MainFixture->GetFilterData().categoryBits, 4 | 16);
    EXPECT_EQ(door.Body.CollisionCategory, definition->collisionType);
    interaction.SetDoorState(door, false, true, false);
    EXPECT_EQ(door.Body.MainFixture->GetFilterData().categoryBits, 32) << "locked, so disabled";
    interaction.SetDoorState(door, true, false, false);
    EXPECT_EQ(door.Body.MainFixture->GetFilterData().categoryBits, 4 | 16);
}

TEST_F(BodiesTest, AReplacedMainFixtureKeepsWhatTheOldOneWasAndLeavesTheSensor)
{
    Door& door = AddDoor({600.0f, 300.0f});
    door.Activation.Active = true;
    // Turns the main fixture into a sensor, which is the state the replacement below has to carry
    // over along with category and friction.
    Physics().SetBlocking(door, false);
    Physics().ReplaceMainFixture(door, {-30.0f, -60.0f, 60.0f, 60.0f});
    EXPECT_EQ(door.Body.BoxOrigin, fpVector2(-30.0f, -60.0f));
    EXPECT_EQ(door.Body.BoxSize, fpVector2(60.0f, 60.0f));
    const auto shapes = ShapesOf(*door.Body.BoxBody);
    ASSERT_EQ(shapes.size(), 2u);
    // The interaction sensor stays as it was; the new box comes last.
    EXPECT_EQ(shapes[0].category, 16);
    ExpectNear(shapes[0].box, {-50.0f, -80.0f, 100.0f, 100.0f});
    EXPECT_EQ(shapes[1].category, 4 | 16);
    EXPECT_TRUE(shapes[1].sensor) << "the open door still lets bodies through";
    ExpectNear(shapes[1].box, {-30.0f, -60.0f, 60.0f, 60.0f});
    EXPECT_FLOAT_EQ(door.Body.MainFixture->GetFriction(), 0.2f);
    // The newest fixture heads Box2D's list, so this shows that MainFixture was moved to the
    // replacement and does not point at the destroyed one.
    EXPECT_EQ(door.Body.MainFixture, door.Body.BoxBody->GetFixtureList());
}

TEST_F(BodiesTest, AnObjectThatAsksForItIsFoundOnlyWhereItsCentreLies)
{
    const GameObjectDefinition& door = *GameObjectDefinition::GetTable().Find("door");
    auto anywhere = std::make_shared<GameObjectDefinition>(door);
    anywhere->requireCenterOverlap = false;
    auto centred = std::make_shared<GameObjectDefinition>(door);
    centred->requireCenterOverlap = true;
    // Both boxes reach from x 150 to 270: over tiles 1 and 2, their centres in tile 1.
    Door& plain = AddDoor({210.0f, 90.0f}, anywhere);
    Door& strict = AddDoor({210.0f, 90.0f}, centred);
    struct Case
    {
        iVector2 tile;
        std::vector<Door*> found;
    };
    // Tiles are 120 px wide, so the centre at x 210 falls in column 1 (210 / 120 = 1.75). Column 2
    // starts at 240, still inside the boxes' edge at 270, so only the door without the centre rule
    // is found there. Column 4 starts at 480, beyond both.
    const Case cases[] = {{{1, 1}, {&plain, &strict}}, {{2, 1}, {&plain}}, {{4, 1}, {}}};
    for (const Case& c : cases) {
        std::vector<GameObject*> found;
        Physics().FindInteractablesAtTile(c.tile, found);
        std::vector<GameObject*> expected(c.found.begin(), c.found.end());
        // The order of the results is not part of what is tested, so both lists are sorted by
        // address before they are compared.
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << c.tile.x;
    }
}

TEST_F(BodiesTest, ATileIsOccupiedByADoorOpenOrNotAndByLivingActorsButTheExcluded)
{
    // Rows are 60 px high, so y 119 is still in row 1 while 120 would begin row 2. Column 5 comes
    // from 600 / 120.
    Door& door = AddDoor({600.0f, 119.0f});
    door.Activation.Active = true;
    Physics().SetBlocking(door, false);
    Actor& actor = AddActor({900.0f, 119.0f});
    ASSERT_EQ(actor.GetTilePosition(), iVector2(7, 1));
    ASSERT_GT(actor.HitPoints, 0);
    EXPECT_TRUE(Physics().IsTileOccupied({5, 1}, nullptr));
    EXPECT_TRUE(Physics().IsTileOccupied({7, 1}, nullptr));
    EXPECT_FALSE(Physics().IsTileOccupied({7, 1}, &actor));
    EXPECT_FALSE(Physics().IsTileOccupied({3, 1}, nullptr));
    // The dead actor stays in the world at the same place; its hit points alone free the tile.
    actor.HitPoints = 0;
    EXPECT_FALSE(Physics().IsTileOccupied({7, 1}, nullptr));
    // An object of the door's kind, anchored at its feet, would stand on the door's tile.
    EXPECT_TRUE(Physics().IsTileBlockedAt({600.0f, 119.0f}, *door.Definition));
    EXPECT_FALSE(Physics().IsTileBlockedAt({360.0f, 119.0f}, *door.Definition));
}

TEST_F(BodiesTest, AShapeIsOccupiedWhileAnActorsBoxOverlapsItsRectangle)
{
    // The return type is spelled out because a deduced one would drop the reference and return a
    // copy.
    const auto addZone = [&](fpVector2 centre) -> ShapeObject& {
        auto zone = std::make_unique<ShapeObject>(ShapeObject::kRectangle, Random::GetGlobal());
        zone->Size = {240.0f, 120.0f};
        return Add(std::move(zone), centre);
    };
    ShapeObject& entered = addZone({0.0f, 0.0f});
    ShapeObject& empty = addZone({1000.0f, 0.0f});
    // The actor's box (70, -40, 60, 100) reaches into the first zone only; a door there counts for none.
    Actor& actor = AddActor({100.0f, 60.0f});
    // This door covers x 940 to 1060, well inside the second zone's 880 to 1120, so an overlap
    // does exist and is disregarded because it is not an actor's.
    AddDoor({1000.0f, 30.0f});
    double time = 0.0;
    const auto step = [&] {
        time += 1.0 / 60.0;
        Physics().Step(UpdateInfo{1.0f / 60.0f, time, false});
    };
    step();
    EXPECT_TRUE(entered.Occupied);
    EXPECT_FALSE(empty.Occupied);
    // Moving the actor does not clear the flag by itself; Occupied is read again only after
    // another step.
    actor.Body.SetPosition({3000.0f, 60.0f});
    step();
    EXPECT_FALSE(entered.Occupied);
}

TEST_F(BodiesTest, TheAlwaysAnimateListHoldsWhatIsNearTheViewTheTurnsActorAndTheBusy)
{
    // Half a view more on each side reaches x 1500 and y 750, which takes in the door at (1400,
    // 600) but not the one at x 5000. All three actors stand beyond it, so position cannot put
    // them on the list.
    world->ViewRect = {0.0f, 0.0f, 1000.0f, 500.0f};
    // Within half a view of its edges, and far beyond them.
    Door& near = AddDoor({1400.0f, 600.0f});
    Door& far = AddDoor({5000.0f, 300.0f});
    Actor& current = AddActor({9000.0f, 119.0f});
    Actor& busy = AddActor({12000.0f, 119.0f});
    Actor& idle = AddActor({15000.0f, 119.0f});
    busy.ActionState = Actor::kActionSelected;
    world->TurnActorIds = {idle.Id, current.Id};
    // An index into TurnActorIds, not an id: 1 picks current. The idle actor is in the turn too
    // but not selected, so it stays off the list.
    world->SelectedTurnActor = 1;
    Physics().Update(UpdateInfo{});
    std::vector<uint32_t> expected = {near.Id, current.Id, busy.Id};
    // Only the expected ids are sorted here, so the comparison also requires the world's list to
    // be in ascending order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(world->AlwaysAnimateIds, expected);
    (void)far;
}

} // namespace
} // namespace vek
