/*
 * Checks the light overlay batch and the colour overlay effect by the draws they cause. A
 * RecordingDevice is installed as the graphics device, so the tests can read back the program,
 * textures, uniforms and vertex bytes of each draw. Textures, matrices and offsets are set before
 * Begin, quads are added after it, and the draws are inspected after End. Other tests look at the
 * quads and runs held in the batch itself.
 */
#include "engine/graphics/batches/LightOverlayBatch.h"
#include "engine/graphics/batches/ColorTextureOverlay.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/RecordingDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vek {
namespace {

// The caller picks glName, so a texture can be recognised by that number in a recorded command.
Texture MakeTexture(uint32_t glName)
{
    auto physical = std::make_shared<PhysicalTexture>("page", 64, 64);
    physical->glName = glName;
    return {physical, fpRect(0.0f, 0.0f, 64.0f, 64.0f), const_string_ref("t")};
}

class LightOverlayBatchTest : public ::testing::Test
{
protected:
    RecordingDevice m_device;
    // Declared after the device it refers to, so it is destroyed first.
    ScopedGraphicsDevice m_installed{m_device};
    // Room for three quads, small enough to overflow in a few calls.
    LightOverlayBatch m_batch{3};
};

TEST_F(LightOverlayBatchTest, AddQuadsCopiesWholeQuadsUpToTheRoomLeft)
{
    struct Case
    {
        size_t before;
        size_t offered;
        int32_t after;
        size_t runs;
        int32_t dropped;
    };
    // With 2 quads present and 5 offered, only 1 fits and 4 are counted as dropped. A full batch
    // or an empty offer must not open a run.
    const Case cases[] = {{0, 2, 2, 1, 0}, {2, 5, 3, 1, 4}, {3, 1, 3, 0, 1}, {0, 0, 0, 0, 0}};
    const Texture texture = MakeTexture(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // All rows share one batch, so quads and the dropped count must be back at zero before
        // each.
        m_batch.Reset();
        m_batch.End();
        // A texture other than the one under test keeps the offered quads from joining an earlier
        // run, so a new run is always visible.
        for (size_t i = 0; i < c.before; ++i)
            m_batch.AddQuad(Quad<LightOverlayVertex>{}, MakeTexture(9));
        const std::vector<Quad<LightOverlayVertex>> quads(c.offered);
        const size_t runsBefore = m_batch.GetCommands().size();
        m_batch.AddQuads(texture, quads);
        EXPECT_EQ(m_batch.GetQuadCount(), c.after);
        EXPECT_EQ(m_batch.GetCommands().size() - runsBefore, c.runs) << "no run for quads that do not fit";
        EXPECT_EQ(m_batch.GetDroppedQuads(), c.dropped) << "counted, the quads that did not";
    }
}

TEST_F(LightOverlayBatchTest, RecordFormQuadsCarryTheEnvironmentAndSlotBytes)
{
    m_batch.SetEnvironment(12);
    m_batch.SetSlot(2);
    // The environment sits in the top byte and the slot in the lowest: 12 and 2 give 0x0C000002.
    // Both ways of adding a quad must put this value on every vertex.
    EXPECT_EQ(m_batch.GetColor2(), 12u << 24 | 2u);
    m_batch.AddQuad(AffineTransform(), fpRect(0.0f, 0.0f, 8.0f, 8.0f), fpVector2(), MakeTexture(1),
                    0xFFFFFFFFu, 0);
    CommonQuad sunk;
    m_batch.AddQuad(MakeTexture(1), sunk);
    ASSERT_EQ(m_batch.GetQuadCount(), 2);
    for (int q = 0; q < 2; ++q) {
        for (const LightOverlayVertex& v : m_batch.GetQuad(q).vertices)
            EXPECT_EQ(v.color2, 12u << 24 | 2u);
    }
}

TEST_F(LightOverlayBatchTest, DrawsCarryTheLightTexturesTexGenAndOffsetsWithSlotZeroAtRest)
{
    m_batch.SetOverlayTexture(MakeTexture(20));
    m_batch.SetLightSettingLut(MakeTexture(21));
    const fpMatrix4 texGen = MakeScale(1.0f / 512.0f, 1.0f / 256.0f, 1.0f);
    m_batch.SetOverlayTexGen(texGen);
    // No offset is zero here, so a zero in the recorded command can only come from the batch. Each
    // slot has four floats.
    std::array<float, 4 * kLightOverlaySlots> offsets{};
    for (size_t i = 0; i < offsets.size(); ++i)
        offsets[i] = static_cast<float>(i + 1);
    m_batch.SetOffsets(offsets);
    m_batch.Begin(kBlendAlpha, fpMatrix4::Identity());
    m_batch.AddQuad(Quad<LightOverlayVertex>{}, MakeTexture(3));
    m_batch.End();
    ASSERT_EQ(m_device.GetDraws().size(), 1u);
    const DrawCommand& command = m_device.GetDraws()[0].command;
    EXPECT_EQ(command.program, ShaderProgramType::LightOverlay);
    // Unit 0 holds the quad's own texture, unit 1 the overlay and unit 2 the lookup texture.
    EXPECT_EQ(command.textures, (std::array<uint32_t, 3>{3u, 20u, 21u}));
    EXPECT_EQ(command.uniforms.overlayGen, texGen);
    // Slot 0 is drawn with zero offsets whatever was set, while slot 1 starts at index 4 with its
    // given value, 5.
    EXPECT_EQ(command.uniforms.offsets[0], 0.0f);
    EXPECT_EQ(command.uniforms.offsets[3], 0.0f);
    EXPECT_EQ(command.uniforms.offsets[4], 5.0f);
    EXPECT_EQ(command.uniforms.offsets[31], 32.0f);
    // One quad: four vertices of 28 bytes.
    EXPECT_EQ(m_device.GetDraws()[0].vertexBytes.size(), 112u);
}

TEST(ColorTextureOverlay, AddsTheOverlayOnUnitOneToTheQuadBatchsDraws)
{
    RecordingDevice device;
    ScopedGraphicsDevice installed(device);
    ColorTextureOverlay overlay;
    overlay.SetOverlayTexture(MakeTexture(30));
    overlay.SetOverlayTexGen(MakeTranslation(0.5f, 0.25f, 0.0f));
    QuadBatch batch(8);
    batch.Begin(kBlendAdditive, &overlay, fpMatrix4::Identity());
    batch.AddTexture(MakeTexture(2), fpVector2());
    batch.End();
    // The effect lasts for one Begin and End pair, so this second pass must fall back to the plain
    // program with nothing on unit 1.
    batch.Begin(kBlendAlpha, fpMatrix4::Identity());
    batch.AddTexture(MakeTexture(2), fpVector2());
    batch.End();
    ASSERT_EQ(device.GetDraws().size(), 2u);
    const DrawCommand& withOverlay = device.GetDraws()[0].command;
    EXPECT_EQ(withOverlay.program, ShaderProgramType::ColorOverlay);
    EXPECT_EQ(withOverlay.textures[1], 30u);
    EXPECT_EQ(withOverlay.uniforms.overlayGen, MakeTranslation(0.5f, 0.25f, 0.0f));
    EXPECT_EQ(device.GetDraws()[1].command.program, ShaderProgramType::Quad) << "Begin without an effect";
    EXPECT_EQ(device.GetDraws()[1].command.textures[1], 0u);
}

} // namespace
} // namespace vek
