// The world's rectangle queries and traces beside the same Box2D calls made with bare callbacks, over 500
// boxes and 10,000 queries per run.
#include "engine/foundation/math/Random.h"
#include "game/world/entities/Entity.h"
#include "game/world/physics/PhysicsWorld.h"
#include "game/world/tilemap/WorldUnits.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

namespace {

using vek::fpRect;
using vek::fpVector2;
using vek::kPixelsToMetres;

// One shared field of boxes, rectangles and segments is built on first use and then only queried,
// so the four benchmarks see the same world and the same inputs. Two of them go through
// PhysicsWorld, and the other two make the Box2D calls directly with small callbacks that collect
// what is hit. Inputs are kept in pixels and turned into metres at the Box2D calls, inside the
// timed loops. One iteration runs the whole list of kQueries inputs, so the reported time is for
// 10,000 queries, not one.
constexpr int kBoxes = 500;
constexpr int kQueries = 10000;
constexpr uint32_t kMask = 0xffff;

// The least entity a body can point back to; it draws on the global Random, which must be
// initialised before one is made.
class BoxEntity : public vek::Entity
{
public:
    BoxEntity() : Entity(vek::EntityType::PhysicalObject, vek::Random::GetGlobal()) {}
};

// 500 boxes of 60 by 60 pixels scattered over a ship-sized field, and the queries' rectangles and segments.
struct Field
{
    std::unique_ptr<vek::PhysicsWorld> world;
    std::vector<std::unique_ptr<BoxEntity>> entities;
    std::vector<fpRect> rects;
    std::vector<std::pair<fpVector2, fpVector2>> segments;

    Field()
    {
        // Must come before the first BoxEntity, whose constructor takes the global Random. The
        // layout itself comes from the separate local generator below, whose fixed seeds repeat
        // the same field in each run.
        vek::Random::InitGlobal(5);
        world = std::make_unique<vek::PhysicsWorld>();
        vek::Random random(11, 13);
        const auto coordinate = [&random](float range) { return random.NextFloat() * range; };
        for (int i = 0; i < kBoxes; ++i) {
            auto entity = std::make_unique<BoxEntity>();
            b2BodyDef definition;
            definition.position = {coordinate(4000.0f) * kPixelsToMetres,
                                   coordinate(2000.0f) * kPixelsToMetres};
            // The body keeps the bare address of its entity. The entity is held by unique_ptr, so
            // that address stays valid when the vector grows.
            definition.userData.pointer = reinterpret_cast<uintptr_t>(entity.get());
            b2Body* body = world->GetBox2DWorld().CreateBody(&definition);
            b2PolygonShape shape;
            // SetAsBox takes half extents, so 30 makes a box 60 pixels wide. The body definition
            // keeps Box2D's default static type, which is why a density of 0 is enough.
            shape.SetAsBox(30.0f * kPixelsToMetres, 30.0f * kPixelsToMetres);
            body->CreateFixture(&shape, 0.0f);
            entity->Body.BoxBody = body;
            // The same box in pixels, relative to the body's centre: from -30 to 30 on both axes.
            // It has to match the fixture's shape above.
            entity->Body.BoxOrigin = {-30.0f, -30.0f};
            entity->Body.BoxSize = {60.0f, 60.0f};
            entities.push_back(std::move(entity));
        }
        for (int i = 0; i < kQueries; ++i) {
            rects.push_back({coordinate(4000.0f), coordinate(2000.0f), 120.0f, 60.0f});
            const fpVector2 from(coordinate(4000.0f), coordinate(2000.0f));
            // Subtracting half the range lets a segment run either way from its start: a draw of
            // 0.25 gives 300 - 600 = -300 pixels across.
            segments.emplace_back(
                from, from + fpVector2(coordinate(1200.0f) - 600.0f, coordinate(600.0f) - 300.0f));
        }
    }
};

Field& SharedField()
{
    static Field field;
    return field;
}

void WorldRectangleQueries(benchmark::State& state)
{
    Field& field = SharedField();
    for (auto _ : state) {
        for (const fpRect& rect : field.rects) {
            // A reference to the world's own list, where the bare query below starts each time
            // with an empty vector of its own.
            std::vector<vek::Entity*>& found = field.world->ScratchObjectList();
            field.world->GetObjectsInRect(rect, kMask, found);
            benchmark::DoNotOptimize(found.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(WorldRectangleQueries);

// Collects the fixtures that truly overlap a box. It keeps only a reference to the shape, so the
// shape must outlive the query.
class BareOverlap : public b2QueryCallback
{
public:
    explicit BareOverlap(const b2PolygonShape& box) : m_box(box) {}
    bool ReportFixture(b2Fixture* fixture) override
    {
        // QueryAABB reports candidates by their slightly enlarged bounds, so the exact shape test
        // is still needed. The query box already holds its world position, hence the identity
        // transform.
        if ((fixture->GetFilterData().categoryBits & kMask) != 0 &&
            b2TestOverlap(fixture->GetShape(), 0, &m_box, 0, fixture->GetBody()->GetTransform(),
                          b2Transform({0, 0}, b2Rot(0))))
            found.push_back(fixture);
        // True asks Box2D to go on; false would stop at the first candidate.
        return true;
    }
    std::vector<b2Fixture*> found;

private:
    const b2PolygonShape& m_box;
};

void Box2DRectangleQueries(benchmark::State& state)
{
    Field& field = SharedField();
    for (auto _ : state) {
        for (const fpRect& rect : field.rects) {
            b2PolygonShape box;
            // The centre is built into the shape: a rectangle at x 100, 120 wide, gets half width
            // 60 and centre 160, all scaled to metres.
            box.SetAsBox(
                rect.width / 2 * kPixelsToMetres, rect.height / 2 * kPixelsToMetres,
                {(rect.x + rect.width / 2) * kPixelsToMetres, (rect.y + rect.height / 2) * kPixelsToMetres},
                0);
            BareOverlap query(box);
            b2AABB bounds;
            bounds.lowerBound = {rect.x * kPixelsToMetres, rect.y * kPixelsToMetres};
            bounds.upperBound = {rect.Right() * kPixelsToMetres, rect.Bottom() * kPixelsToMetres};
            field.world->GetBox2DWorld().QueryAABB(&query, bounds);
            benchmark::DoNotOptimize(query.found.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(Box2DRectangleQueries);

void WorldTraces(benchmark::State& state)
{
    Field& field = SharedField();
    for (auto _ : state) {
        for (const auto& [from, to] : field.segments) {
            vek::TraceHit hit;
            benchmark::DoNotOptimize(field.world->TraceFirst(from, to, kMask, hit));
        }
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(WorldTraces);

class BareRay : public b2RayCastCallback
{
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override
    {
        hits.push_back({fixture, fraction});
        // Returning 1 leaves the ray at full length, so fixtures farther along are reported too.
        // Box2D gives them in no order of distance, and the hits are not sorted here.
        return 1.0f;
    }
    std::vector<std::pair<b2Fixture*, float>> hits;
};

// The Box2D side of a trace: the start point's query, then the ray.
void Box2DTraces(benchmark::State& state)
{
    Field& field = SharedField();
    for (auto _ : state) {
        for (const auto& [from, to] : field.segments) {
            b2PolygonShape point;
            // A Box2D ray does not report a polygon that contains its start, so a box of zero size
            // finds those fixtures first.
            point.SetAsBox(0, 0, {from.x * kPixelsToMetres, from.y * kPixelsToMetres}, 0);
            BareOverlap inside(point);
            b2AABB bounds;
            bounds.lowerBound = bounds.upperBound = {from.x * kPixelsToMetres, from.y * kPixelsToMetres};
            field.world->GetBox2DWorld().QueryAABB(&inside, bounds);
            BareRay ray;
            field.world->GetBox2DWorld().RayCast(&ray, {from.x * kPixelsToMetres, from.y * kPixelsToMetres},
                                                 {to.x * kPixelsToMetres, to.y * kPixelsToMetres});
            benchmark::DoNotOptimize(ray.hits.data());
            benchmark::DoNotOptimize(inside.found.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(Box2DTraces);

} // namespace
