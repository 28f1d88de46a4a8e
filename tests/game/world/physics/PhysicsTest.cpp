/*
 * Tests the pixel-based physics layer that sits on Box2D: body accessors, rectangle queries and
 * ray traces. A fixture sets up the global random source and the gravity setting, then the world,
 * and hands out entities with box bodies. A second fixture adds three boxes in a row for the trace
 * tests. Positions and sizes are given in pixels, while calls made directly on a Box2D object use
 * metres.
 */
#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "game/world/physics/PhysicsWorld.h"

#include "../../../support/PhysicsBodies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace vek {
namespace {

using test::GiveBoxBody;
using test::PlainEntity;

// Each category is a bit of its own, so a query mask can combine them with |.
constexpr uint16_t kWall = 1;
constexpr uint16_t kCrate = 2;
constexpr uint16_t kActor = 4;

// Owns the world and the entities for one test. GoogleTest makes a new fixture for each test, so
// no bodies carry over.
class PhysicsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Random::InitGlobal(3);
        // The gravity setting has to be registered before the world below is made, as the world's
        // gravity is expected to follow it.
        SettingsHandler::Create().Register("Game.Gravity", "gravity", Variant(1200.0f),
                                           SettingsHandler::kTemporary, SettingsHandler::kInternal);
        m_world = std::make_unique<PhysicsWorld>();
    }
    void TearDown() override
    {
        // The world goes first, while the settings and the random source still exist. The entities
        // stay until the fixture itself is destroyed.
        m_world.reset();
        SettingsHandler::Destroy();
        Random::ShutdownGlobal();
    }

    // Entities are held by pointer, so the returned reference stays valid when later calls make
    // the vector grow.
    PlainEntity& AddBox(const fpRect& box, uint16_t category, b2BodyType type = b2_dynamicBody)
    {
        m_entities.push_back(std::make_unique<PlainEntity>());
        GiveBoxBody(*m_world, *m_entities.back(), box, category, type);
        return *m_entities.back();
    }

    std::unique_ptr<PhysicsWorld> m_world;
    std::vector<std::unique_ptr<PlainEntity>> m_entities;
};

TEST_F(PhysicsTest, GravityIsTheSettingInMetres)
{
    EXPECT_EQ(m_world->GetBox2DWorld().GetGravity().x, 0.0f);
    // 1200 pixels at 120 to the metre give 10. The last digit is float rounding, and EXPECT_EQ
    // pins it exactly.
    EXPECT_EQ(m_world->GetBox2DWorld().GetGravity().y, 10.000001f);
    EXPECT_EQ(m_world->GetStaticBody()->GetType(), b2_staticBody);
}

TEST_F(PhysicsTest, BodyAccessorsFollowBox2DUnlessDetached)
{
    PlainEntity& crate = AddBox({120.0f, 60.0f, 30.0f, 30.0f}, kCrate);
    PhysicsBody& body = crate.Body;
    EXPECT_FLOAT_EQ(body.GetPosition().x, 120.0f);
    body.SetPosition({240.0f, 90.0f});
    EXPECT_FLOAT_EQ(body.BoxBody->GetPosition().x, 240.0f * kPixelsToMetres);
    // Setting the position also moves the previous position, so the jump leaves no difference
    // between the two.
    EXPECT_EQ(body.PreviousPosition, fpVector2(240.0f, 90.0f));
    body.SetAngle(0.5f);
    EXPECT_FLOAT_EQ(body.BoxBody->GetAngle(), 0.5f);
    // The body is put to sleep first to show that setting a velocity wakes it.
    body.BoxBody->SetAwake(false);
    body.SetVelocity({60.0f, 0.0f});
    EXPECT_TRUE(body.BoxBody->IsAwake());
    EXPECT_FLOAT_EQ(body.GetVelocity().x, 60.0f);

    body.SetDetached(true);
    // Moves the Box2D body behind the accessors' back. The change must stay hidden while detached
    // and show up once the body is attached again.
    body.BoxBody->SetTransform({0.0f, 0.0f}, 1.5f);
    // Detached: the position and angle copied when it detached, but still the Box2D velocity.
    EXPECT_TRUE(body.GetPosition().EqualsWithin({240.0f, 90.0f}, 1e-3f));
    EXPECT_FLOAT_EQ(body.GetAngle(), 0.5f);
    // Writing the stored velocity must not affect the getter, which still reads 60 from Box2D.
    body.Velocity = {1.0f, 1.0f};
    EXPECT_FLOAT_EQ(body.GetVelocity().x, 60.0f);
    body.SetDetached(false);
    EXPECT_EQ(body.GetPosition(), fpVector2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(body.GetAngle(), 1.5f);

    body.BoxMargin = {2.0f, 3.0f};
    body.BoxOrigin = {-15.0f, -30.0f};
    // The body is at (0, 0), so the corner is origin minus margin: -15 - 2 = -17 and -30 - 3 =
    // -33. The 30 pixel box grows by the margin on both sides, to 34 by 36. The angle of 1.5 does
    // not turn or widen the bounds.
    const fpRect bounds = body.GetBounds();
    EXPECT_EQ(bounds, fpRect(-17.0f, -33.0f, 34.0f, 36.0f));
}

TEST_F(PhysicsTest, StaticAndMissingBodiesKeepTheStoredValues)
{
    PlainEntity& wall = AddBox({0.0f, 0.0f, 120.0f, 60.0f}, kWall, b2_staticBody);
    // Box2D ignores velocities set on a static body. The value lands in the stored field, while
    // the getter reads zero from Box2D.
    wall.Body.SetVelocity({5.0f, 0.0f});
    wall.Body.SetAngularVelocity(2.0f);
    EXPECT_EQ(wall.Body.Velocity, fpVector2(5.0f, 0.0f));
    EXPECT_EQ(wall.Body.GetVelocity(), fpVector2(0.0f, 0.0f));
    EXPECT_EQ(wall.Body.GetAngularVelocity(), 0.0f);

    // With no Box2D body at all, setters and getters both work on the stored fields, and detaching
    // changes nothing.
    PlainEntity loose;
    loose.Body.SetPosition({7.0f, 8.0f});
    loose.Body.SetVelocity({1.0f, 2.0f});
    loose.Body.SetDetached(true);
    EXPECT_EQ(loose.Body.GetPosition(), fpVector2(7.0f, 8.0f));
    EXPECT_EQ(loose.Body.GetVelocity(), fpVector2(1.0f, 2.0f));
}

TEST_F(PhysicsTest, RectangleQueries)
{
    PlainEntity& wall = AddBox({0.0f, 0.0f, 100.0f, 100.0f}, kWall, b2_staticBody);
    PlainEntity& crate = AddBox({200.0f, 0.0f, 50.0f, 50.0f}, kCrate);
    // A second fixture on the crate lists it twice.
    b2PolygonShape extra;
    // SetAsBox takes half sizes and a centre in metres, relative to the body.
    extra.SetAsBox(0.1f, 0.1f, {0.3f, 0.45f}, 0.0f);
    // A fixture gets category 1 by default in Box2D, which is kWall here, so the extra one needs
    // its own filter to count as a crate.
    crate.Body.BoxBody->CreateFixture(&extra, 1.0f)->SetFilterData([] {
        b2Filter filter;
        filter.categoryBits = kCrate;
        return filter;
    }());

    struct Case
    {
        fpRect rect;
        uint32_t mask;
        std::vector<Entity*> expected;
    };
    // The wide rectangle spans x 50 to 250 and meets both boxes; the one from 120 to 160 fits in
    // the gap between them. A rectangle of no size still finds the box around it.
    const Case cases[] = {
        {{50.0f, 50.0f, 200.0f, 10.0f}, kWall | kCrate, {&wall, &crate, &crate}},
        {{50.0f, 50.0f, 200.0f, 10.0f}, kCrate, {&crate, &crate}},
        {{50.0f, 50.0f, 200.0f, 10.0f}, 0, {}},
        // A bit above the 16 category bits matches nothing.
        {{50.0f, 50.0f, 200.0f, 10.0f}, 0x10000, {}},
        {{120.0f, 10.0f, 40.0f, 40.0f}, kWall | kCrate, {}},
        {{10.0f, 10.0f, 0.0f, 0.0f}, kWall, {&wall}},
    };
    for (const Case& test : cases) {
        // The list belongs to the world and is used again for each case, so hits of an earlier
        // case must not remain in it.
        std::vector<Entity*>& found = m_world->ScratchObjectList();
        m_world->GetObjectsInRect(test.rect, test.mask, found);
        std::vector<Entity*> sorted = found;
        std::vector<Entity*> expected = test.expected;
        // Hits come in no promised order, so both lists are sorted by address. Duplicates stay,
        // which keeps the crate's double entry under test.
        std::sort(sorted.begin(), sorted.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected) << test.rect.x << " mask " << test.mask;
        EXPECT_EQ(m_world->OverlapsObjects(test.rect, test.mask), !test.expected.empty());
    }
}

// Places three boxes 100 pixels wide at x 0, 200 and 400, each with its own category. The default
// ray starts inside the first and ends 100 pixels past the last.
class TraceTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        // The base has to run first, because AddBox needs the world.
        PhysicsTest::SetUp();
        m_start = &AddBox({0.0f, 0.0f, 100.0f, 100.0f}, kWall, b2_staticBody);
        m_middle = &AddBox({200.0f, 0.0f, 100.0f, 100.0f}, kCrate, b2_staticBody);
        m_far = &AddBox({400.0f, 0.0f, 100.0f, 100.0f}, kActor, b2_staticBody);
    }

    std::vector<TraceHit> Trace(uint32_t mask, bool firstOnly, fpVector2 from = {50.0f, 50.0f},
                                fpVector2 to = {600.0f, 50.0f})
    {
        std::vector<TraceHit> hits;
        m_world->TraceObjects(from, to, mask, hits, firstOnly);
        return hits;
    }

    static std::vector<Entity*> EntitiesOf(const std::vector<TraceHit>& hits)
    {
        std::vector<Entity*> entities;
        for (const TraceHit& hit : hits)
            entities.push_back(hit.entity);
        return entities;
    }

    // These point into m_entities, which owns the boxes.
    PlainEntity* m_start = nullptr;
    PlainEntity* m_middle = nullptr;
    PlainEntity* m_far = nullptr;
};

TEST_F(TraceTest, StartInsideThenAlongTheRaySortedByFraction)
{
    const std::vector<TraceHit> hits = Trace(kWall | kCrate | kActor, false);
    ASSERT_EQ(EntitiesOf(hits), (std::vector<Entity*>{m_start, m_middle, m_far}));
    // The box around the start is reported at the start point itself, with the whole ray still
    // ahead.
    EXPECT_EQ(hits[0].fraction, 0.0f);
    EXPECT_EQ(hits[0].point, fpVector2(50.0f, 50.0f));
    EXPECT_EQ(hits[0].remainder, 1.0f);
    EXPECT_NEAR(hits[1].point.x, 200.0f, 0.7f);
    // The ray is 550 pixels long and meets the second box after 150, a fraction of about 0.273.
    EXPECT_NEAR(hits[1].fraction, 150.0f / 550.0f, 0.002f);
    EXPECT_FLOAT_EQ(hits[1].remainder, 1.0f - hits[1].fraction);
    EXPECT_EQ(hits[1].normal, fpVector2(-1.0f, 0.0f));
    EXPECT_LT(hits[1].fraction, hits[2].fraction);
}

TEST_F(TraceTest, MasksFirstOnlyAndDegenerateSegments)
{
    // The ray passes through the crate it does not look for.
    EXPECT_EQ(EntitiesOf(Trace(kWall | kActor, false)), (std::vector<Entity*>{m_start, m_far}));
    EXPECT_EQ(EntitiesOf(Trace(kWall | kCrate | kActor, true)), (std::vector<Entity*>{m_start}));
    // Starting in the gap at x 150 gives no start-inside hit, so the front entry has to be the
    // nearest box along the ray.
    const std::vector<TraceHit> outside = Trace(kCrate | kActor, true, {150.0f, 50.0f});
    ASSERT_FALSE(outside.empty());
    EXPECT_EQ(outside.front().entity, m_middle);
    EXPECT_TRUE(Trace(0, false).empty());

    // No length: the start-inside hits only, no ray.
    EXPECT_EQ(EntitiesOf(Trace(kWall | kCrate, false, {50.0f, 50.0f}, {50.0f, 50.0f})),
              (std::vector<Entity*>{m_start}));
    TraceHit hit;
    // Floats near 50 are about 0.000004 apart, so 50.000001f rounds to 50 and the segment has no
    // length. TraceFirst then finds nothing, although the start lies in the wall.
    EXPECT_FALSE(m_world->TraceFirst({50.0f, 50.0f}, {50.000001f, 50.0f}, kWall, hit));
    EXPECT_TRUE(m_world->TraceFirst({150.0f, 50.0f}, {600.0f, 50.0f}, kCrate | kActor, hit));
    EXPECT_EQ(hit.entity, m_middle);
    EXPECT_FALSE(m_world->TraceFirst({150.0f, 150.0f}, {600.0f, 150.0f}, kCrate | kActor, hit));
}

TEST_F(TraceTest, StartInsideUsesTheGrownBoundsAndTheNearestEdge)
{
    // Just inside the box's right edge, within the 0.0025 px slack of the bounds.
    const std::vector<TraceHit> hits = Trace(kWall, true, {99.9f, 50.0f}, {99.9f, 300.0f});
    ASSERT_EQ(hits.size(), 1u);
    // The start is 0.1 pixels from the right edge and 50 from the top and bottom. The normal comes
    // from that nearest edge, not from the ray, which runs down.
    EXPECT_EQ(hits[0].normal, fpVector2(1.0f, 0.0f));
    EXPECT_EQ(hits[0].fraction, 0.0f);
}

} // namespace
} // namespace vek
