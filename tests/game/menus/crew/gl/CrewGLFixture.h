#pragma once

#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/textures/PngWriter.h"
#include "engine/runtime/work/WorkQueues.h"

#include "../../gl/QuarterScreenFixture.h"
#include "../CrewFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace vek::test {

// Half the 1920 x 1080 layout: one pixel per two virtual units.
constexpr int kHalfWidth = 960;
constexpr int kHalfHeight = 540;

// A layout rectangle in pixels of the half-size screen.
struct PixelBox
{
    int left, top, right, bottom; // inclusive

    static PixelBox Of(const fpRect& layout, int margin = 1)
    {
        return {static_cast<int>(layout.x / 2) - margin, static_cast<int>(layout.y / 2) - margin,
                static_cast<int>(layout.Right() / 2) + margin,
                static_cast<int>(layout.Bottom() / 2) + margin};
    }
    bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The crew fixture drawing for real on a screen of half the layout's size, with the worker thread running
// for background loads.
class CrewGLFixture : public CrewFixtureOn<QuarterScreenFixture>
{
protected:
    // Cleared to packed 0xFFA00000: a blue nothing drawn here is.
    static constexpr uint32_t kClear = 0xFFA00000u;

    void SetUp() override
    {
        CrewFixtureOn<QuarterScreenFixture>::SetUp();
        UseScreen(iVector2(kHalfWidth, kHalfHeight));
        CreateWorkQueues();
    }
    void TearDown() override
    {
        System::StopWorkQueues();
        CrewFixtureOn<QuarterScreenFixture>::TearDown();
    }

    // Frames of the item with the loads of the worker delivered before each, as a fixed-frame run does.
    void RunFrames(MenuItem& item, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            WaitForWorker();
            GetPumpedWorkQueue()->Pump();
            m_assets.UploadPending();
            Run(item, 1);
        }
        m_assets.UploadPending();
    }

    // The item drawn over the clear colour; the frame is also written where a screenshot of a run goes.
    static RgbaImage DrawItem(MenuItem& item, const std::string& name)
    {
        const RgbaImage frame = DrawFrame(kClear, [&item](DrawContext& context) {
            context.quadBatch->Begin(kBlendAlpha, fpMatrix4::Identity());
            item.Draw(context);
            context.quadBatch->End();
        });
        const std::filesystem::path folder =
            std::filesystem::path(VEK_BUNDLE_DIR).parent_path().parent_path() / "test-home/screens";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(WritePng((folder / (name + ".png")).string(), frame)) << name;
        return frame;
    }

    // Counts the pixels that pass the test inside each box, and fails for any outside every allowed box.
    static std::vector<int> CountInside(const RgbaImage& frame, const PixelBox& region,
                                        const std::vector<PixelBox>& boxes,
                                        const std::vector<PixelBox>& allowed,
                                        const std::function<bool(const uint8_t*)>& is)
    {
        std::vector<int> counts(boxes.size(), 0);
        for (int y = region.top; y <= region.bottom; ++y)
            for (int x = region.left; x <= region.right; ++x) {
                if (!is(frame.At(x, y)))
                    continue;
                bool placed = false;
                for (size_t i = 0; i < boxes.size(); ++i)
                    if (boxes[i].Holds(x, y)) {
                        ++counts[i];
                        placed = true;
                    }
                for (const PixelBox& box : allowed)
                    placed = placed || box.Holds(x, y);
                EXPECT_TRUE(placed) << "at " << x << "," << y;
                if (!placed)
                    return counts;
            }
        return counts;
    }

    static bool IsWhiteText(const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
    static bool IsBlackText(const uint8_t* p) { return p[0] < 40 && p[1] < 40 && p[2] < 40; }
};

} // namespace vek::test
