/*
 * Checks two parts of the tile map visual without a world: the choice of a slot number from those
 * in use, and the drawing of a layer's texture spans into a batch. The drawing fixture fills a
 * layer with four spans, indexes them in a tree by rectangle, and calls DrawSpans with a view.
 * Each quad carries its span's number in u, so the batch can be read back as a list of span
 * numbers in drawing order.
 */
#include "game/visual/TileMapVisual.h"

#include "engine/graphics/batches/LightOverlayBatch.h"
#include "game/visual/tiles/TileSpans.h"

#include "../../../support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace vek {
namespace {

TEST(TileMapVisualSlot, ANewVisualTakesTheLowestFreeSlotAndAnEighthSharesSlotOne)
{
    struct Case
    {
        std::vector<int32_t> used;
        int32_t slot;
    };
    // The used slots come in no particular order, and gaps are filled first: with 2, 1 and 4 taken
    // the answer is 3.
    const Case cases[] = {{{}, 1}, {{1}, 2}, {{2, 1, 4}, 3}, {{1, 2, 3, 4, 5, 6}, 7}, {{7, 6, 5, 3, 2}, 1}};
    for (const Case& each : cases)
        EXPECT_EQ(TileMapVisual::PickSlot(each.used), each.slot) << each.used.size();
    test::LogCapture log;
    EXPECT_EQ(TileMapVisual::PickSlot({1, 2, 3, 4, 5, 6, 7}), 1);
    EXPECT_TRUE(log.Contains("slot"));
}

// Spans of three textures, one a ladder, each one 120 x 60 quad whose u names the span.
class TileLayerDrawTest : public ::testing::Test
{
protected:
    TileLayerDrawTest()
    {
        for (int i = 0; i < 3; ++i)
            m_textures.push_back(std::make_shared<PhysicalTexture>());
        AddSpan(0, fpRect(0, 0, 120, 60), false);
        AddSpan(1, fpRect(120, 0, 120, 60), true);
        AddSpan(2, fpRect(5000, 0, 120, 60), false);
        AddSpan(0, fpRect(240, 0, 120, 60), false);
        // The tree keeps pointers into the spans vector, so it is filled after the last AddSpan. A
        // later emplace_back could move the spans and leave those pointers dangling.
        m_layer.spanTree = std::make_shared<TileLayerVisual::SpanTree>(fpRect(0, 0, 5120, 60), 60.0f);
        for (const TextureSpan& span : m_layer.spans)
            m_layer.spanTree->Insert(&span, span.rect);
    }
    void AddSpan(int texture, const fpRect& rect, bool ladder)
    {
        TextureSpan& span = m_layer.spans.emplace_back();
        span.rect = rect;
        span.texture.physical = m_textures[static_cast<size_t>(texture)];
        span.isLadder = ladder;
        TextureRef ref;
        // Numbers count from 1, as the new span is already in the vector.
        ref.left = ref.right = static_cast<float>(m_layer.spans.size());
        WriteTileQuad(span.quads.emplace_back(), ref, fpVector2(rect.x, rect.y),
                      fpVector2(rect.Right(), rect.Bottom()), 0.0f);
    }
    std::vector<int> Drawn(const fpRect& view, int32_t capacity = 16)
    {
        LightOverlayBatch batch(capacity);
        // The scratch list starts with a stale null entry, so DrawSpans must drop old contents
        // before using it.
        std::vector<const TextureSpan*> scratch{nullptr};
        m_layer.DrawSpans(batch, view, scratch);
        std::vector<int> spans;
        for (int32_t i = 0; i < batch.GetQuadCount(); ++i)
            spans.push_back(static_cast<int>(batch.GetQuad(i).vertices[0].u));
        return spans;
    }

    std::vector<std::shared_ptr<PhysicalTexture>> m_textures;
    TileLayerVisual m_layer;
};

TEST_F(TileLayerDrawTest, LaddersComeFirstThenSpansOfOneTextureTogether)
{
    std::vector<int> drawn = Drawn(fpRect(0, 0, 1920, 1080));
    // Span 3 starts at x = 5000, right of the view. Spans 1 and 4 share texture 0 and may come in
    // either order, but both after the ladder.
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0], 2) << "the ladder";
    EXPECT_EQ(std::min(drawn[1], drawn[2]), 1);
    EXPECT_EQ(std::max(drawn[1], drawn[2]), 4);
}

TEST_F(TileLayerDrawTest, ASpanOutsideTheViewIsLeftOutEvenWhenTheTreeGivesIt)
{
    // The root holds every span: its bounds reach across the whole row.
    EXPECT_EQ(Drawn(fpRect(130, 10, 20, 20)), std::vector<int>{2});
    // The view begins at y = 60, just where the spans end, and a shared edge is no overlap.
    EXPECT_TRUE(Drawn(fpRect(0, 60, 1920, 10)).empty()) << "touching the bottom edge";
    // Three spans are visible, but the batch has room for two quads.
    EXPECT_EQ(Drawn(fpRect(0, 0, 1920, 1080), 2).size(), 2u) << "a full batch drops the rest";
}

TEST_F(TileLayerDrawTest, ALayerWithoutATreeDrawsNothing)
{
    m_layer.spanTree.reset();
    EXPECT_TRUE(Drawn(fpRect(0, 0, 1920, 1080)).empty());
}

} // namespace
} // namespace vek
