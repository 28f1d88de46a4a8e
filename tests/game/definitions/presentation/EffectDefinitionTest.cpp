/*
 * Checks effect rows, first the flags and drawing order of each particle element, then what a row
 * takes from its template. Particles are gathered in document order behind the template's, while
 * sounds and other single values stay until a row gives its own. Flags are packed into one byte,
 * so the tests compare sums of bits.
 */
#include "game/definitions/presentation/EffectDefinition.h"

#include "../RowTable.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(EffectDefinition, ParticleFlagsAndOrderingPerElement)
{
    const test::RowTable<EffectDefinition> table("EffectDefinitions", "Effect", R"(
<Effect><Name>muzzle</Name>
  <ParticleEffect IsLight="true" UseSmokeOverlay="1">flash</ParticleEffect>
  <ParticleEffect Ordering="behind_tiles" IsLit="t" DontMirror="yes">smoke</ParticleEffect>
  <ParticleEffect Ordering="sideways">sparks</ParticleEffect>
  <ParticleEffect Ordering="behind" HideOnDisable="True" ForceRestart="1" IgnoreRotation="1" ScaleToParent="1">ring</ParticleEffect>
</Effect>
)");
    // The flags add up by attribute: "flash" sets two and holds 128 + 2 = 130, and "ring" sets
    // four and holds 4 + 8 + 16 + 64 = 92. "smoke" has two attributes but ends with a single bit,
    // so one of its words is not taken as true. An Ordering that is missing or unknown, like
    // "sideways", means kInFront.
    const struct
    {
        const char* name;
        uint8_t flags;
        int32_t ordering;
    } expected[] = {
        {"flash", 130, EffectParticle::kInFront},
        {"smoke", 1, EffectParticle::kBehindTiles},
        {"sparks", 0, EffectParticle::kInFront},
        {"ring", 4 | 8 | 16 | 64, EffectParticle::kBehind},
    };
    const std::vector<EffectParticle>& particles = table["muzzle"].particleEffects;
    // The sizes must match before the loop, which uses the same index for both lists.
    ASSERT_EQ(particles.size(), std::size(expected));
    for (size_t i = 0; i < particles.size(); ++i) {
        EXPECT_EQ(particles[i].name.str(), expected[i].name);
        EXPECT_EQ(particles[i].flags, expected[i].flags) << expected[i].name;
        EXPECT_EQ(particles[i].ordering, expected[i].ordering) << expected[i].name;
    }
}

TEST(EffectDefinition, RowsAddToTheTemplateAndKeepItsSound)
{
    const test::RowTable<EffectDefinition> table("EffectDefinitions", "Effect", R"(
<Effect Abstract="true"><Name>base</Name><SpawnSound>shot</SpawnSound><Center>true</Center>
  <ConstantSound Volume="0.5">hum</ConstantSound><ParticleEffect>glow</ParticleEffect></Effect>
<Effect><Name>loud</Name><Template>base</Template><FilterGroup>weapons</FilterGroup>
  <ParticleEffect>flash</ParticleEffect><ParticleEffect>smoke</ParticleEffect></Effect>
<Effect><Name>silent</Name></Effect>
)");
    const EffectDefinition& loud = table["loud"];
    // One particle from "base" and two from the row make 3, with the inherited "glow" first.
    ASSERT_EQ(loud.particleEffects.size(), 3u);
    EXPECT_EQ(loud.particleEffects[0].name.str(), "glow");
    EXPECT_EQ(loud.spawnSound.str(), "shot");
    EXPECT_EQ(loud.filterGroup.str(), "weapons");
    EXPECT_TRUE(loud.center);
    // The row has no ConstantSound, so both the name and the volume of 0.5 stay from the template.
    EXPECT_EQ(loud.constantSound.sound.str(), "hum");
    EXPECT_FLOAT_EQ(loud.constantSound.volume, 0.5f);

    const EffectDefinition& silent = table["silent"];
    // Without a template the sound is unnamed, yet its volume and range already hold usable
    // defaults of 1 and 1500.
    EXPECT_EQ(silent.constantSound.sound.str(), "");
    EXPECT_FLOAT_EQ(silent.constantSound.volume, 1.0f);
    EXPECT_FLOAT_EQ(silent.constantSound.range, 1500.0f);
    EXPECT_FALSE(silent.requireBone);
}

} // namespace
} // namespace vek
