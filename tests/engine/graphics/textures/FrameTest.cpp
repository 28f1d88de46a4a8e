/*
 * Checks frames put together from nine images, named f1 to f9 row by row from the top left. The
 * fixture writes slices of known sizes to a temporary bundle; a frame loads them through the
 * TextureHandler and adds its quads to a batch, from which the tests read rectangles, colours and
 * textures back. No drawing on the device is needed, though the textures have to be uploaded
 * before the batch can tell them apart.
 */
#include "engine/graphics/textures/Frame.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/graphics/textures/FrameCustomCorners.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "engine/graphics/textures/TextureHandler.h"

#include "../../../support/LogCapture.h"
#include "../../../support/TempFolder.h"
#include "../../../support/TestImages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

// Slice sizes chosen so that every border differs: left 4, right 5, top 3, bottom 2.
const iVector2 kSliceSizes[9] = {{4, 3}, {2, 3}, {5, 3}, {4, 2}, {2, 2}, {5, 2}, {4, 2}, {2, 2}, {5, 2}};

// Members are built in the order they are declared and destroyed in reverse, so the recording
// device is installed before the texture handler and the batch exist and outlives both.
class FrameTest : public ::testing::Test
{
protected:
    FrameTest()
    {
        // File names count from 1 while the size table counts from 0.
        for (int i = 0; i < 9; ++i)
            test::WriteImage(m_bundle.Path() / ("Bundle/frames/f" + std::to_string(i + 1) + ".png"),
                             test::SolidImage(kSliceSizes[i].x, kSliceSizes[i].y, {255, 255, 255, 255}));
        // The only alternative slice in the bundle, as large as f9 itself, so swapping it in does
        // not change the borders.
        test::WriteImage(m_bundle.Path() / "Bundle/frames/f9b.png", test::SolidImage(5, 2, {255, 0, 0, 255}));
        FileHandler::Init(m_bundle / "Bundle", m_bundle / "user");
    }

    // Position and size of each quad the batch holds.
    std::vector<fpRect> QuadRects() const
    {
        std::vector<fpRect> rects;
        for (int32_t i = 0; i < m_batch.GetQuadCount(); ++i) {
            const auto& v = m_batch.GetQuad(i).vertices;
            // Vertices 0 and 3 are opposite corners, top left and bottom right, so their
            // difference is the size.
            rects.emplace_back(v[0].x, v[0].y, v[3].x - v[0].x, v[3].y - v[0].y);
        }
        return rects;
    }

    // The physical texture quad i is drawn from.
    const PhysicalTexture* QuadTexture(int32_t index) const
    {
        const PhysicalTexture* texture = nullptr;
        // Runs are in drawing order and each notes its first quad, so the last run that starts at
        // or before the index is the one holding it. With runs starting at 0 and 8, quad 7 belongs
        // to the first and quad 8 to the second.
        for (const auto& run : m_batch.GetCommands())
            if (run.firstQuad <= index)
                texture = run.texture.get();
        return texture;
    }

    test::TempFolder m_bundle;
    test::LogCapture m_log;
    RecordingDevice m_device;
    ScopedGraphicsDevice m_installed{m_device};
    TextureHandler m_textures;
    QuadBatch m_batch{32};
};

TEST_F(FrameTest, CornersKeepTheirSizeWhileEdgesAndCentreStretch)
{
    const Frame frame(m_textures, "Frames/f", fpRect(10, 20, 100, 50), 0xff00ff00u);
    EXPECT_EQ(frame.GetLeftBorder(), 4.0f);
    EXPECT_EQ(frame.GetRightBorder(), 5.0f);
    EXPECT_EQ(frame.GetTopBorder(), 3.0f);
    EXPECT_EQ(frame.GetBottomBorder(), 2.0f);
    frame.DrawToBatch(m_batch);
    // The borders leave 100 - 4 - 5 = 91 across and 50 - 3 - 2 = 45 down for the middle. The right
    // column starts at 110 - 5 = 105 and the bottom row at 70 - 2 = 68. Quads come row by row, so
    // index 4 is the centre.
    EXPECT_EQ(QuadRects(), (std::vector<fpRect>{{10, 20, 4, 3},
                                                {14, 20, 91, 3},
                                                {105, 20, 5, 3},
                                                {10, 23, 4, 45},
                                                {14, 23, 91, 45},
                                                {105, 23, 5, 45},
                                                {10, 68, 4, 2},
                                                {14, 68, 91, 2},
                                                {105, 68, 5, 2}}));
    EXPECT_EQ(m_batch.GetQuad(4).vertices[0].color, 0xff00ff00u);
}

TEST_F(FrameTest, ARectangleSmallerThanItsBordersSqueezesTheMiddleAway)
{
    // A float as the last argument sets the depth, where the unsigned value of the other tests
    // sets the colour.
    const Frame frame(m_textures, "Frames/f", fpRect(0, 0, 6, 4), 0.5f);
    frame.DrawToBatch(m_batch);
    const std::vector<fpRect> rects = QuadRects();
    ASSERT_EQ(rects.size(), 9u);
    // The borders need 9 x 5 but the rectangle is 6 x 4. The middle shrinks to 0 instead of
    // turning negative, and the corners keep their size, so the last one reaches to 9, 5, beyond
    // the rectangle.
    EXPECT_EQ(rects[4], fpRect(4, 3, 0, 0));
    EXPECT_EQ(rects[8], fpRect(4, 3, 5, 2));
    EXPECT_EQ(m_batch.GetQuad(0).vertices[0].z, 0.5f);
}

TEST_F(FrameTest, AlternativeCornersReplaceOnlyTheCornersAskedForAndOnlyWhenTheyExist)
{
    FrameCustomCorners frame(m_textures, "frames/f", fpRect(0, 0, 20, 20), 0xffffffffu);
    // Only the bottom right corner has a "b" image. Asking for one at the top left must leave the
    // normal slice in place and still give nine quads.
    frame.SetAlternativeCorner(FrameCustomCorners::kBottomRight, true);
    frame.SetAlternativeCorner(FrameCustomCorners::kTopLeft, true);
    // Runs switch on GL names, so the slices must be on the device to tell apart.
    m_textures.UploadPending();
    frame.DrawToBatch(m_batch);
    ASSERT_EQ(m_batch.GetQuadCount(), 9);
    EXPECT_EQ(m_textures.FindTexture("frames/f9b").physical.get(), QuadTexture(8));
    EXPECT_EQ(m_textures.FindTexture("frames/f1").physical.get(), QuadTexture(0)) << "there is no f1b";
}

TEST_F(FrameTest, ADisabledFrameDrawsNothing)
{
    Frame frame(m_textures, "frames/f", fpRect(0, 0, 20, 20), 0xffffffffu);
    // The flag is looked at when drawing, so a frame that is already built can be switched off.
    frame.enabled = false;
    frame.DrawToBatch(m_batch);
    EXPECT_EQ(m_batch.GetQuadCount(), 0);
}

} // namespace
} // namespace vek
