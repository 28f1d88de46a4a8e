// Updating and drawing 100 rigid characters of 30 bones (a shape on each, one looping clip moving every
// bone) into a quad batch, per frame; the yardstick is a plain loop composing as many transforms and
// writing as many quads.
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/graphics/characters/RigidCharacterDefinition.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Both benchmarks take their loop counts, batch capacity and item counts from these two, 100 * 30
// = 3,000 quads a frame, so changing one keeps them comparable.
constexpr int kCharacters = 100;
constexpr int kBones = 30;

// Bone i, shape i and track i share the index i, so each shape sits on its own bone and each bone
// is moved by its own track.
std::shared_ptr<vek::RigidCharacterDefinition> ThirtyBoneDefinition()
{
    vek::RigidCharacterData data;
    vek::CharacterClip clip;
    clip.name = "Idle";
    clip.duration = 1.0f;
    // Bones 0 and 1 are roots with parent -1; bone 2 hangs from 0, bone 3 from 1, which gives two
    // chains of 15. A parent's index is below its child's.
    for (int i = 0; i < kBones; ++i) {
        // A tree: every bone hangs from the one two before it.
        data.bones.push_back({"b" + std::to_string(i), static_cast<int16_t>(i < 2 ? -1 : i - 2), {4, 2, 0.1f, 1, 1}});
        vek::CharacterShape shape;
        shape.name = "s" + std::to_string(i);
        shape.bone = static_cast<uint16_t>(i);
        shape.size = {8, 8};
        shape.pivot = {4, 4};
        data.shapes.push_back(shape);
        clip.boneTracks.push_back({static_cast<uint16_t>(i),
                                   {{0.0f, vek::kCharacterKeyLinear, {4, 2, 0.0f, 1, 1}},
                                    {1.0f, vek::kCharacterKeyLinear, {4, 2, 0.5f, 1, 1}}}});
    }
    data.clips.push_back(clip);
    auto definition = std::make_shared<vek::RigidCharacterDefinition>();
    definition->SetData(std::move(data), "bench");
    return definition;
}

void UpdateAndDrawCharacters(benchmark::State& state)
{
    const auto definition = ThirtyBoneDefinition();
    vek::Texture texture;
    texture.physical = std::make_shared<vek::PhysicalTexture>("", 16, 16);
    texture.region = {0, 0, 16, 16};
    std::vector<std::unique_ptr<vek::RigidCharacter>> characters;
    for (int i = 0; i < kCharacters; ++i) {
        auto& character = characters.emplace_back(std::make_unique<vek::RigidCharacter>(definition));
        character->position = {static_cast<float>(i * 10), 100.0f};
        for (int s = 0; s < kBones; ++s)
            character->SetShapeTexture(s, texture);
        vek::AnimationPlayRequest request;
        request.clipName = "Idle";
        request.playMode = vek::kPlayLoop;
        // Spreads the characters over the one-second clip: character 25 starts at 0.25, character
        // 50 at 0.5. The cast matters, since integer division would give 0 for every one of them.
        request.startTime = static_cast<float>(i) / kCharacters;
        character->GetAnimationPlayer().Play(request);
    }
    vek::QuadBatch batch(kCharacters * kBones);
    for (auto _ : state) {
        // The capacity covers a single frame, so the batch is reset before the next 3,000 quads go
        // in.
        batch.Reset();
        for (const auto& character : characters) {
            // A fixed step, not the measured time, keeps the animation's progress per iteration
            // independent of how fast the machine is.
            character->Update(1.0f / 60.0f);
            character->Draw(batch);
        }
        benchmark::DoNotOptimize(batch.GetQuadCount());
    }
    // Items are bones, not characters, as in PlainTransformLoop, so the two rates can be compared
    // directly.
    state.SetItemsProcessed(state.iterations() * kCharacters * kBones);
}
BENCHMARK(UpdateAndDrawCharacters)->Unit(benchmark::kMicrosecond);

void PlainTransformLoop(benchmark::State& state)
{
    std::vector<vek::AffineTransform> world(kBones);
    vek::AffineTransform local;
    // A turn of about a tenth of a radian, the same for every bone, so no clip sampling enters the
    // yardstick.
    local.linear = {0.99f, 0.1f, 0, -0.1f, 0.99f, 0, 0, 0, 1};
    local.translation = {4, 2, 0};
    vek::QuadBatch batch(kCharacters * kBones);
    const vek::Texture none;
    for (auto _ : state) {
        batch.Reset();
        for (int c = 0; c < kCharacters; ++c) {
            for (int i = 0; i < kBones; ++i) {
                // world[i - 2] was written earlier in this same inner loop, so the bones must be
                // visited in rising order. The first two have no parent and take the local
                // transform as it is.
                world[i] = i < 2 ? local : vek::ComposeTransform(local, world[i - 2]);
                const vek::fpVector2 p = world[i].Apply({0, 0});
                batch.AddTexture(none, vek::fpRect(0, 0, 8, 8), p, 0xffffffffu, vek::fpVector2(4, 4),
                                 vek::fpVector2(1, 1), 0.1f, 0.0f);
            }
        }
        benchmark::DoNotOptimize(batch.GetQuadCount());
    }
    state.SetItemsProcessed(state.iterations() * kCharacters * kBones);
}
BENCHMARK(PlainTransformLoop)->Unit(benchmark::kMicrosecond);

} // namespace
