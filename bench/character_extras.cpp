// One frame of the per-character steps that follow an actor's animation (talk, blink, foot planting with
// its ground probes, frame-marker ageing) for 8 sample gunners, beside the bare RigidCharacter::Update of
// the frame's 8 gunners and 30 crates that they ride on. The whole first pass, these steps included, aims
// at 0.3 ms.
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/math/Random.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/battle/ships/NodeKind.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/visual/RigidCharacterFactory.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/Graph.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Ids 1 to 8 are the gunners and 9 to 38 the crates, so comparing an id with kActors tells the two
// apart.
constexpr uint32_t kActors = 8;
constexpr uint32_t kObjects = 30;
constexpr float kDt = 1.0f / 60.0f;

struct BundleFiles
{
    // A base is constructed before the members of the class derived from it, so the file handler
    // and the asset types are set up before Scene builds its assets and factory.
    BundleFiles()
    {
        vek::FileHandler::Init(VEK_BUNDLE_DIR, "");
        vek::RegisterEngineAssetTypes();
        vek::Random::InitGlobal(3);
    }
};

// Gunners walking over floor tiles, one tile each, the first talking; crates between them.
struct Scene : BundleFiles
{
    Scene() : factory(assets), random(5)
    {
        assets.LoadDefinitions();
        auto definition = std::make_shared<vek::ActorDefinition>();
        // Sized once, before the loop: the actors keep pointers to these elements, and growing the
        // vector later would leave them dangling.
        nodes.resize(kActors);
        for (uint32_t id = 1; id <= kActors + kObjects; ++id) {
            const bool actor = id <= kActors;
            std::shared_ptr<vek::RigidCharacter> character =
                factory.Create(actor ? "Characters/Crew/gunner" : "Characters/Objects/crate");
            character->position = {float(id) * 120.0f + 60.0f, 180.0f};
            vek::AnimationPlayRequest request;
            request.clipName = actor ? "Walk" : "Idle";
            request.playMode = vek::kPlayLoop;
            character->GetAnimationPlayer().Play(request);
            character->Update(0.0f);
            // The record is kept under the character's id, which the actor carries too, and that
            // is how ActorExtraSteps finds it. The character is moved into it, so later steps go
            // through record.
            vek::RigidCharacterSimulator::CharacterRecord& record = characters.Registry[id];
            record.character = std::move(character);
            if (!actor)
                continue;
            vek::GraphNode& node = nodes[id - 1];
            node.kindBits = vek::NodeKind::kFloor;
            node.worldTile = {int32_t(id), 2};
            // walker refers to the vector's slot, which the next emplace_back may move; the Actor
            // itself stays put behind its unique_ptr.
            auto& walker = actors.emplace_back(std::make_unique<vek::Actor>(definition, random));
            walker->Id = id;
            walker->Node = &node;
            record.flags = vek::RigidCharacterSimulator::CharacterRecord::kFootPlantingAllowed;
            vek::RigidCharacterSimulator::MeasureIdleFeet(record);
            vek::RigidCharacterSimulator::StartBlinking(record);
        }
    }

    vek::AssetHandler assets;
    vek::RigidCharacterFactory factory;
    vek::Random random;
    vek::RigidCharacterSimulator characters;
    std::vector<vek::GraphNode> nodes;
    std::vector<std::unique_ptr<vek::Actor>> actors;
    // Runs on from one benchmark run to the next, as the scene outlives them.
    double clock = 0.0;
};

Scene& GetScene()
{
    // Built on the first call and shared by both benchmarks, so loading happens once and outside
    // their timed loops. Poses carry over: ActorExtraSteps does not call the characters' Update,
    // so it starts from the pose that earlier frames left.
    static Scene scene;
    return scene;
}

void BareCharacterUpdate(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
        for (auto& [id, record] : scene.characters.Registry)
            record.character->Update(kDt);
    state.SetItemsProcessed(state.iterations() * (kActors + kObjects));
}
BENCHMARK(BareCharacterUpdate)->Unit(benchmark::kMicrosecond);

void ActorExtraSteps(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state) {
        scene.clock += kDt;
        for (const auto& actor : scene.actors) {
            vek::RigidCharacterSimulator::CharacterRecord& record = scene.characters.Registry[actor->Id];
            vek::RigidCharacterSimulator::UpdateTalk(record, actor->Id == 1, scene.clock, kDt);
            vek::RigidCharacterSimulator::UpdateFrameMarkers(record, kDt);
            vek::RigidCharacterSimulator::PlantFeet(record, *actor, {}, kDt);
            vek::RigidCharacterSimulator::UpdateBlink(record, kDt);
        }
    }
    // Counts 8 gunners per iteration where BareCharacterUpdate counts 38 characters, so compare
    // the time per iteration, not the items per second.
    state.SetItemsProcessed(state.iterations() * kActors);
}
BENCHMARK(ActorExtraSteps)->Unit(benchmark::kMicrosecond);

} // namespace
