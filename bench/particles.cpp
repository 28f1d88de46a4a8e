// Updating and drawing 10,000 live particles (ten looping emitters of 1,000) into a quad batch, per frame;
// the yardstick is a plain loop moving and writing as many quads.
#include "engine/graphics/particles/ParticleEffect.h"
#include "engine/graphics/particles/ParticleSetReader.h"
#include "engine/graphics/batches/QuadBatch.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// An effect built from XML is filled to kParticles before timing starts, then each timed frame
// advances it by 1/60 s, empties the batch and draws into it. The plain loop does the same number
// of quads from two arrays, with no emitters, curves or gradients. Both report items as iterations
// times kParticles, so their rates compare particle for particle.
constexpr int kParticles = 10000;

void UpdateAndDrawParticles(benchmark::State& state)
{
    std::string emitters;
    for (int i = 0; i < 10; ++i)
        emitters += "<Emitter Duration=\"1\" Loop=\"true\" MaxParticles=\"1000\" Shape=\"box\" Width=\"1000\" "
                    "Height=\"700\"><Rate Base=\"10000\"/><Life Base=\"100\"/><Speed Base=\"50\" Spread=\"20\"/>"
                    "<Direction Spread=\"180\"/><Gravity Base=\"30\"/><Spin Base=\"45\"/>"
                    "<Size Base=\"8\"><Curve><Key X=\"0\" Y=\"1\"/><Key X=\"1\" Y=\"0\"/></Curve></Size>"
                    "<Gradient><Key X=\"0\" Color=\"1,1,1,1\"/><Key X=\"1\" Color=\"1,0,0,0\"/></Gradient></Emitter>";
    // Static because the effect is given a pointer into this data, and because the benchmark
    // library may call the function several times; the XML is parsed on the first call only.
    static const vek::ParticleSetData set = vek::ReadParticleSet(
        "<ParticleSet><Effect Name=\"many\">" + emitters + "</Effect></ParticleSet>", "bench");
    vek::ParticleEffect effect(&set.effects[0], nullptr, nullptr, 5u);
    // Ends only once the ten emitters are full: 10 times MaxParticles 1000 is exactly kParticles,
    // so raising one number without the other breaks the warm-up.
    while (effect.GetLiveParticleCount() < static_cast<size_t>(kParticles))
        effect.Update(0.1f);
    vek::QuadBatch batch(kParticles);
    for (auto _ : state) {
        effect.Update(1.0f / 60.0f);
        batch.Reset();
        effect.Draw(batch);
        benchmark::DoNotOptimize(batch.GetQuadCount());
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(UpdateAndDrawParticles)->Unit(benchmark::kMicrosecond);

void PlainParticleLoop(benchmark::State& state)
{
    std::vector<vek::fpVector2> positions(kParticles), velocities(kParticles, vek::fpVector2(1, 2));
    vek::QuadBatch batch(kParticles);
    const vek::Texture none;
    for (auto _ : state) {
        batch.Reset();
        for (int i = 0; i < kParticles; ++i) {
            // Velocity changes before position, so the first frame moves a particle by (1, 2.5).
            velocities[i].y += 0.5f;
            positions[i] = positions[i] + velocities[i];
            batch.AddTexture(none, vek::fpRect(0, 0, 8, 8), positions[i], 0xffffffffu, vek::fpVector2(4, 4),
                             vek::fpVector2(1, 1), 0.1f, 0.0f);
        }
        benchmark::DoNotOptimize(batch.GetQuadCount());
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(PlainParticleLoop)->Unit(benchmark::kMicrosecond);

} // namespace
