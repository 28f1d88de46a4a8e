/*
 * Checks how the primitive batch turns points, lines and rectangles into draws, read back from a
 * recording device. Neighbouring shapes of one kind share a draw, and a change of kind or a full
 * buffer starts another. End draws whatever is still waiting, so the tests look at the device only
 * after it.
 */
#include "engine/graphics/batches/CommonPrimitiveBatch.h"
#include "engine/graphics/device/RecordingDevice.h"

#include "../../../support/RecordedShapes.h"

#include <gtest/gtest.h>

#include <limits>

namespace vek {
namespace {

class PrimitiveBatchTest : public ::testing::Test
{
protected:
    RecordingDevice m_device;
    ScopedGraphicsDevice m_installed{m_device};
};

TEST_F(PrimitiveBatchTest, ShapesKeepTheirOrderAcrossKinds)
{
    CommonPrimitiveBatch batch(64);
    batch.Begin(kBlendAlpha, 0, fpMatrix4::Identity());
    batch.AddFilledRect(fpRect(0.0f, 0.0f, 4.0f, 4.0f), 1u);
    batch.AddFilledRect(fpRect(4.0f, 0.0f, 4.0f, 4.0f), 2u);
    batch.AddLine2D(0.0f, 0.0f, 1.0f, 1.0f, 3u);
    // This rectangle must not join the first two, or it would be drawn before the line.
    batch.AddFilledRect(fpRect(8.0f, 0.0f, 4.0f, 4.0f), 4u);
    batch.AddPoint(fpVector2(1.0f, 2.0f), 5u);
    batch.End();
    const auto& draws = m_device.GetDraws();
    ASSERT_EQ(draws.size(), 4u);
    const PrimitiveType kinds[] = {PrimitiveType::Quads, PrimitiveType::Lines, PrimitiveType::Quads,
                                   PrimitiveType::Points};
    // Four vertices for each rectangle: the first two share a draw of 8.
    const int32_t counts[] = {8, 2, 4, 1};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(draws[i].command.primitive, kinds[i]) << i;
        EXPECT_EQ(draws[i].command.vertexCount, counts[i]) << i;
        EXPECT_EQ(draws[i].command.program, ShaderProgramType::Primitive);
    }
}

TEST_F(PrimitiveBatchTest, AFullBatchDrawsAndGoesOnWithoutLosingShapes)
{
    // Eight vertices hold two rectangles, so five need three draws, of 2, 2 and 1.
    CommonPrimitiveBatch batch(8);
    for (int i = 0; i < 5; ++i)
        batch.AddFilledRect(fpRect(static_cast<float>(i), 0.0f, 1.0f, 1.0f), 0xFFu);
    batch.End();
    EXPECT_EQ(m_device.GetDraws().size(), 3u);
    const auto fills = test::RecordedFills(m_device);
    ASSERT_EQ(fills.size(), 5u);
    EXPECT_EQ(fills[4].position, fpVector2(4.0f, 0.0f));
    for (const auto& draw : m_device.GetDraws())
        EXPECT_LE(draw.command.vertexCount, 8);
}

TEST_F(PrimitiveBatchTest, AnOutlineIsFourClosedLinesAndNonFiniteShapesAreDropped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CommonPrimitiveBatch batch(64);
    // The right edge is 1 + 3 = 4 and the bottom 2 + 4 = 6; the last line returns to the starting
    // corner.
    batch.AddRectOutline(fpRect(1.0f, 2.0f, 3.0f, 4.0f), 7u);
    batch.AddLine2D(nan, 0.0f, 1.0f, 1.0f, 7u);
    batch.AddFilledRect(fpRect(0.0f, 0.0f, nan, 1.0f), 7u);
    batch.AddPoint(fpVector2(0.0f, nan), 7u);
    batch.End();
    const auto lines = test::RecordedLines(m_device);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].from, fpVector2(1.0f, 2.0f));
    EXPECT_EQ(lines[1].from, fpVector2(4.0f, 2.0f));
    EXPECT_EQ(lines[2].from, fpVector2(4.0f, 6.0f));
    EXPECT_EQ(lines[3].to, fpVector2(1.0f, 2.0f));
    // A surviving rectangle or point would have needed a draw of its own kind.
    EXPECT_EQ(m_device.GetDraws().size(), 1u);
}

} // namespace
} // namespace vek
