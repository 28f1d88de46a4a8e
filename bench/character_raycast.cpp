// 10,000 rays through the hit boxes of 8 sample gunners, as shots and the damage rules cast them; the
// yardstick is Box2D's polygon ray cast over the same polygons. The aim is 3 times the yardstick or less.
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/math/Random.h"
#include "engine/graphics/characters/RigidCharacterData.h"
#include "engine/graphics/characters/RigidCharacterDefinition.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/visual/RigidCharacterFactory.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kGunners = 8;
constexpr int kRays = 10000;
// A ray ends 100 past its own gunner's x, which is 50 short of the next gunner's.
constexpr float kSpacing = 150.0f;

// displacement is the whole way from start to end, not a direction, and entity names the one
// character the ray is tested against.
struct Ray
{
    uint32_t entity;
    vek::fpVector2 start;
    vek::fpVector2 displacement;
};

// The built bundle's files, before anything loads from them.
struct BundleFiles
{
    BundleFiles()
    {
        vek::FileHandler::Init(VEK_BUNDLE_DIR, "");
        vek::RegisterEngineAssetTypes();
    }
};

// The sample gunners in a row, standing at y 500, each with its rays from the left aimed across its body.
struct Gunners : BundleFiles
{
    Gunners() : factory(assets)
    {
        assets.LoadDefinitions();
        for (uint32_t id = 1; id <= kGunners; ++id) {
            std::shared_ptr<vek::RigidCharacter> gunner = factory.Create("Characters/Crew/gunner");
            gunner->position = {float(id) * kSpacing, 500.0f};
            // Neither benchmark updates the gunners after this, so the bone transforms behind the
            // yardstick's polygons match the pose that CharacterRaycast tests.
            gunner->Update(0.0f);
            characters.Registry[id].character = std::move(gunner);
        }
        vek::Random random(11);
        for (int i = 0; i < kRays; ++i) {
            // The rays go round the gunners in turn, 1250 to each: i = 0 gives id 1, i = 7 gives
            // id 8 and i = 8 gives id 1 again.
            const uint32_t id = uint32_t(i) % kGunners + 1;
            // For id 1, at x 150, a ray runs from x 50 to x 250, starting between y 340 and y 500
            // and drifting by up to 40 either way.
            const vek::fpVector2 start(float(id) * kSpacing - 100.0f, 500.0f - random.NextFloatTo(160.0f));
            rays.push_back({id, start, {200.0f, random.NextFloatTo(80.0f) - 40.0f}});
        }
    }

    vek::AssetHandler assets;
    vek::RigidCharacterFactory factory;
    vek::RigidCharacterSimulator characters;
    std::vector<Ray> rays;
};

Gunners& GetGunners()
{
    static Gunners gunners;
    return gunners;
}

void CharacterRaycast(benchmark::State& state)
{
    const Gunners& gunners = GetGunners();
    vek::CharacterRayHit hit;
    for (auto _ : state) {
        int hits = 0;
        for (const Ray& ray : gunners.rays)
            hits += gunners.characters.RaycastCharacters(ray.entity, ray.start, ray.displacement, hit, -1)
                        ? 1
                        : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(CharacterRaycast)->Unit(benchmark::kMicrosecond);

// Every gunner's boxes as Box2D polygons in world pixels.
std::vector<std::vector<b2PolygonShape>> GunnerPolygons(const Gunners& gunners)
{
    // One slot more than there are gunners, so that an entity id indexes it directly; slot 0 stays
    // empty.
    std::vector<std::vector<b2PolygonShape>> polygons(kGunners + 1);
    for (uint32_t id = 1; id <= kGunners; ++id) {
        const vek::RigidCharacter& gunner = *gunners.characters.FindCharacter(id)->character;
        for (const vek::CharacterHitBox& box : gunner.GetDefinition().GetData().hitBoxes) {
            std::vector<b2Vec2> points;
            for (const vek::fpVector2& point : box.points) {
                // Hit box points are relative to their bone, so the bone's transform is applied
                // here, once and outside the timed loop; the ray cast can then use an identity
                // transform.
                const vek::fpVector2 world = gunner.GetBoneTransforms()[box.BoneIndex()].Apply(point);
                points.emplace_back(world.x, world.y);
            }
            b2PolygonShape shape;
            // Box2D takes 3 to b2_maxPolygonVertices points here and builds their convex hull.
            shape.Set(points.data(), int32(points.size()));
            polygons[id].push_back(shape);
        }
    }
    return polygons;
}

void Box2DPolygonRaycast(benchmark::State& state)
{
    const Gunners& gunners = GetGunners();
    const std::vector<std::vector<b2PolygonShape>> polygons = GunnerPolygons(gunners);
    b2Transform identity;
    identity.SetIdentity();
    for (auto _ : state) {
        int hits = 0;
        for (const Ray& ray : gunners.rays) {
            b2RayCastInput input;
            input.p1.Set(ray.start.x, ray.start.y);
            input.p2.Set(ray.start.x + ray.displacement.x, ray.start.y + ray.displacement.y);
            input.maxFraction = 1.0f;
            // A hit's fraction lies between 0 and 1, so 2 stands for no hit. With hits at 0.6 and
            // 0.45, nearest ends at 0.45 and the ray counts once; with none it stays 2 and adds
            // nothing.
            float nearest = 2.0f;
            for (const b2PolygonShape& shape : polygons[ray.entity]) {
                b2RayCastOutput output;
                // output is filled in only on a hit, so the cast must come first in the condition.
                if (shape.RayCast(&output, input, identity, 0) && output.fraction < nearest)
                    nearest = output.fraction;
            }
            hits += nearest <= 1.0f ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(Box2DPolygonRaycast)->Unit(benchmark::kMicrosecond);

} // namespace
