/*
 * Covers particle effects from their XML to drawn quads: the reader's errors and colour packing,
 * parameter evaluation, and the life of running effects. The effect tests build an effect from a
 * short emitter text, advance it with Update and look at its particles, bounds or recorded quads.
 * Time moves only through Update, so results can be worked out by hand. Drawing goes to a
 * recording device, so no GL context is needed.
 */
#include "engine/graphics/particles/ParticleEffect.h"

#include "engine/graphics/particles/ParticleSetReader.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "engine/runtime/assets/AssetLoadError.h"

#include "../../../support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vek {
namespace {

// Returns the reader's message, or an empty string when the text loads, so a case that wrongly
// loads fails the comparison.
std::string ErrorOf(const std::string& text)
{
    try {
        ReadParticleSet(text, "Effects/t.pe");
    } catch (const AssetLoadError& error) {
        return error.what();
    }
    return "";
}

std::string Set(const std::string& effects)
{
    return "<ParticleSet Version=\"1\">" + effects + "</ParticleSet>";
}

TEST(ParticleSetReader, MalformedSetsNameTheLineAndTheProblem)
{
    struct Case
    {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"<Particles/>", "Effects/t.pe:1: root element must be ParticleSet"},
        {Set("<Effect/>"), "Effects/t.pe:1: Effect without Name"},
        {Set("<Effect Name=\"x\"/>\n<Effect Name=\"x\"/>"), "Effects/t.pe:2: duplicate effect 'x'"},
        {Set("<Effect Name=\"x\"><Emitter/><Emitter Loop=\"true\"/></Effect>"),
         "Effects/t.pe:1: Emitter 2 of 'x': Loop needs Duration > 0"},
        {Set("<Effect Name=\"x\"><Emitter><Life Base=\"0\"/></Emitter></Effect>"),
         "Effects/t.pe:1: Life Base must be > 0"},
        {Set("<Effect Name=\"x\"><Emitter><Size><Curve><Key X=\"0.8\"/><Key X=\"0.5\"/></Curve></Size></Emitter>"
             "</Effect>"),
         "Effects/t.pe:1: Curve keys not ascending in X (0.5 after 0.8)"},
        {Set("<Effect Name=\"x\"><Emitter><Size><Curve><Key Interp=\"cubic\"/></Curve></Size></Emitter></Effect>"),
         "Effects/t.pe:1: bad Interp 'cubic'"},
        {Set("<Effect Name=\"x\"><Emitter><Gradient><Key Color=\"1,0\"/></Gradient></Emitter></Effect>"),
         "Effects/t.pe:1: Gradient key colour '1,0' needs 3 or 4 components"},
        {Set("<Effect Name=\"x\"><Emitter Burst=\"900\"/></Effect>"),
         "Effects/t.pe:1: Burst 900 exceeds MaxParticles 256"},
        {Set("<Effect Name=\"x\"><Emitter MaxParticles=\"4097\"/></Effect>"),
         "Effects/t.pe:1: MaxParticles 4097 is not 1..4096"},
        {Set("<Effect Name=\"x\"><Emitter><Rate Base=\"10001\"/></Emitter></Effect>"),
         "Effects/t.pe:1: Rate exceeds limit 10000"},
        {Set("<Effect Name=\"x\"><Emitter Delay=\"inf\"/></Effect>"), "Effects/t.pe:1: bad value 'inf' for Delay"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.text), c.error) << c.text;
}

TEST(ParticleParameter, ValueIsBasePlusTheDrawTimesEachCurveAtItsArgument)
{
    ParticleParameter p;
    p.base = 10.0f;
    p.spread = 4.0f;
    // The caller passes the draw r: 10 + -3 = 7. The spread of 4 plays no part in Evaluate.
    EXPECT_FLOAT_EQ(p.Evaluate(-3.0f, {0.5f, 0.2f, 7.0f}), 7.0f) << "no curve: base + r";
    // Runs from 1 at 0 to 3 at 1, so the life argument 0.5 gives 2.
    p.curves.push_back({kParticleArgLife, Curve({{0, 0, 1}, {0, 1, 3}})});
    EXPECT_FLOAT_EQ(p.Evaluate(2.0f, {0.5f, 0.2f, 7.0f}), 24.0f) << "(10 + 2) x 2";
    // Runs from 0 at 0 to 1 at 10. Time is the third argument, 7, and gives 0.7, so the result is
    // 24 x 0.7 = 16.8.
    p.curves.push_back({kParticleArgTime, Curve({{0, 0, 0}, {0, 10, 1}})});
    EXPECT_FLOAT_EQ(p.Evaluate(2.0f, {0.5f, 0.2f, 7.0f}), 24.0f * 0.7f) << "the second curve at its own argument";
}

TEST(ParticleSetReader, GradientKeysArePremultipliedByTheEffectsBlendMode)
{
    const ParticleSetData data = ReadParticleSet(
        Set("<Effect Name=\"a\" BlendMode=\"additive\"><Emitter><Gradient><Key X=\"0\" Color=\"1,0.5,0,0.5\"/>"
            "</Gradient></Emitter></Effect><Effect Name=\"b\"><Emitter><Gradient><Key X=\"0\" Color=\"1,0.5,0,0.5\"/>"
            "</Gradient></Emitter></Effect>"),
        "t");
    // PackColor truncates: 255, 127, 0, 127; then a x c / 255 with integer division.
    EXPECT_EQ(data.effects[0].emitters[0].gradient.Keys()[0].colour, 0x0000'3F7Fu) << "additive: alpha cleared";
    EXPECT_EQ(data.effects[1].emitters[0].gradient.Keys()[0].colour, 0x7F00'3F7Fu);
}

class ParticleEffectTest : public ::testing::Test
{
protected:
    // The effect is given a pointer into m_data, and each call replaces m_data. Finish with one
    // effect before making the next, as the tests here do.
    std::unique_ptr<ParticleEffect> Make(const std::string& emitter)
    {
        m_data = ReadParticleSet(Set("<Effect Name=\"e\">" + emitter + "</Effect>"), "t");
        return std::make_unique<ParticleEffect>(&m_data.effects[0], nullptr, nullptr, 7u);
    }
    // Advances in steps of 0.05 seconds until the time is reached. Rounding in the float sum may
    // add one more step, so tests leave a margin around the moments they check.
    static void Run(ParticleEffect& effect, float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.05f)
            effect.Update(0.05f);
    }

    ParticleSetData m_data;
};

TEST_F(ParticleEffectTest, BurstLoopingAndDelayedEmittersFinishAsTheirKindsSay)
{
    // The five particles live 0.5 seconds, so 0.01 + 0.6 seconds is past their end.
    const auto burst = Make("<Emitter Burst=\"5\"><Life Base=\"0.5\"/></Emitter>");
    burst->Update(0.01f);
    EXPECT_EQ(burst->GetLiveParticleCount(), 5u);
    EXPECT_FALSE(burst->IsFinished()) << "its particles still live";
    Run(*burst, 0.6f);
    EXPECT_TRUE(burst->IsFinished());

    const auto looping = Make("<Emitter Duration=\"0.2\" Loop=\"true\" Burst=\"1\"><Life Base=\"0.1\"/></Emitter>");
    Run(*looping, 3.0f);
    EXPECT_FALSE(looping->IsFinished()) << "an infinite emitter never finishes";
    // Stopping ends new bursts and the last particles die within 0.1 seconds, yet a looping
    // emitter still does not count as finished.
    looping->GetSettings().stopped = true;
    Run(*looping, 1.0f);
    EXPECT_EQ(looping->GetLiveParticleCount(), 0u);
    EXPECT_FALSE(looping->IsFinished());

    // Emits from 1.0 to 1.5 seconds and its last particle is gone by about 1.7. The checks fall at
    // 0.5, 1.3 and 2.3 seconds.
    const auto delayed = Make("<Emitter Delay=\"1\" Duration=\"0.5\"><Rate Base=\"20\"/><Life Base=\"0.2\"/></Emitter>");
    Run(*delayed, 0.5f);
    EXPECT_EQ(delayed->GetLiveParticleCount(), 0u);
    EXPECT_FALSE(delayed->IsFinished()) << "not yet past its delay";
    Run(*delayed, 0.8f);
    EXPECT_GT(delayed->GetLiveParticleCount(), 0u);
    Run(*delayed, 1.0f);
    EXPECT_TRUE(delayed->IsFinished());
}

TEST_F(ParticleEffectTest, RatesAndLoopsPastWhatAnIntHoldsSpawnNoMoreThanTheCap)
{
    // A curve may scale a rate past any count, and a tiny loop makes more loops than an int holds.
    const struct
    {
        const char* emitter;
        const char* what;
    } cases[] = {
        {"<Emitter Duration=\"1\" MaxParticles=\"8\"><Rate Base=\"10000\"><Curve Arg=\"time\"><Key Y=\"1e30\"/>"
         "</Curve></Rate></Emitter>",
         "a curve past the float range of a count"},
        {"<Emitter Duration=\"1\" MaxParticles=\"8\"><Rate Base=\"10000\"><Curve Arg=\"time\"><Key Y=\"1e38\"/>"
         "</Curve><Curve Arg=\"emitter\"><Key Y=\"1e38\"/></Curve></Rate></Emitter>",
         "curves overflowing to infinity"},
        {"<Emitter Duration=\"1e-30\" Loop=\"true\" Burst=\"3\" MaxParticles=\"8\"><Life Base=\"10\"/></Emitter>",
         "a loop of 1e-30 seconds"},
    };
    // The rates reach 1e34, which a float holds but an int does not, and infinity, since 1e4 x
    // 1e38 is past the float range. The short loop fits 1e29 loops into one 0.1 second step.
    // Converting such values to int is undefined in C++, so they must be limited first.
    for (const auto& c : cases) {
        const auto effect = Make(c.emitter);
        for (int frame = 0; frame < 4; ++frame)
            effect->Update(0.1f);
        // The lower bound matters as well: an overflow that turned into zero or a negative count
        // would spawn nothing.
        EXPECT_GT(effect->GetLiveParticleCount(), 0u) << c.what;
        EXPECT_LE(effect->GetLiveParticleCount(), 8u) << c.what;
    }
}

TEST_F(ParticleEffectTest, AnEmptyEffectHasInfiniteBoundsDrawsNothingAndIsFinished)
{
    // A null effect description is allowed and behaves as an effect without emitters.
    ParticleEffect empty(nullptr, nullptr, nullptr, 1u);
    empty.Update(0.1f);
    // Entry 0 is the left edge; at plus infinity it lies to the right of any finite point.
    EXPECT_EQ(empty.GetBounds()[0], std::numeric_limits<float>::infinity());
    EXPECT_TRUE(empty.IsFinished());
    RecordingDevice device;
    // The device is installed before the batch is made, and reverse destruction order removes the
    // batch first.
    ScopedGraphicsDevice installed(device);
    QuadBatch batch(4);
    empty.Draw(batch);
    EXPECT_EQ(batch.GetQuadCount(), 0);
}

TEST_F(ParticleEffectTest, ParticlesMoveByGravityAndDrawAtThePositionScaledWithTheirTint)
{
    const auto effect = Make("<Emitter Burst=\"1\"><Life Base=\"10\"/><Size Base=\"4\"/><Gravity Base=\"100\"/>"
                             "<Gradient><Key X=\"0\" Color=\"1,1,1,1\"/></Gradient></Emitter>");
    effect->position = fpVector2(100, 0);
    effect->scale = fpVector2(2, 2);
    effect->GetSettings().tint = 0x80808080u;
    // A step of zero spawns the burst without moving it, so the next step covers exactly 0.5
    // seconds.
    effect->Update(0.0f);
    effect->Update(0.5f);
    const Particle& p = effect->GetParticles(0)[0];
    EXPECT_FLOAT_EQ(p.velocity.y, 50.0f);
    // Velocity is updated before position: 100 x 0.5 = 50, then 50 x 0.5 = 25. Moving first would
    // leave the particle at 0.
    EXPECT_FLOAT_EQ(p.position.y, 25.0f);
    RecordingDevice device;
    ScopedGraphicsDevice installed(device);
    QuadBatch batch(4);
    effect->Draw(batch);
    ASSERT_EQ(batch.GetQuadCount(), 1);
    const auto& v = batch.GetQuad(0).vertices;
    // Particle positions are relative to the effect: the centre is 100 + 2 x 0 across and 0 + 2 x
    // 25 = 50 down. Size 4 doubled is 8, so the first corner is 4 less each way, at 96, 46, and
    // the right edge is at 104.
    EXPECT_FLOAT_EQ(v[0].x, 96.0f) << "centred, 8 wide after the scale";
    EXPECT_FLOAT_EQ(v[0].y, 46.0f);
    EXPECT_EQ(v[0].color, 0x80808080u);
    EXPECT_FLOAT_EQ(effect->GetBounds()[2], 104.0f);
}

TEST_F(ParticleEffectTest, MovedParticlesOfEveryEmitterCarryOnFromTheirNewPlace)
{
    const auto effect = Make("<Emitter Burst=\"1\"><Life Base=\"10\"/><Speed Base=\"10\"/></Emitter>"
                             "<Emitter Burst=\"2\"><Life Base=\"10\"/></Emitter>");
    // The particles must exist before they can be moved, and a zero step spawns them in place.
    effect->Update(0.0f);
    effect->MoveParticles(fpVector2(30, -5));
    effect->Update(0.5f);
    // Speed 10 for 0.5 seconds adds 5 along x to the moved 30.
    EXPECT_FLOAT_EQ(effect->GetParticles(0)[0].position.x, 35.0f) << "moved, then its own 5 px";
    EXPECT_FLOAT_EQ(effect->GetParticles(0)[0].position.y, -5.0f);
    // These have no speed, so they stay exactly where the move put them.
    for (const Particle& still : effect->GetParticles(1))
        EXPECT_EQ(still.position, fpVector2(30, -5));
}

} // namespace
} // namespace vek
