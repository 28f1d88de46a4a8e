#pragma once

#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/textures/PngWriter.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "game/visual/Visualizer.h"

#include "FrameFolder.h"
#include "ScreenFrame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

namespace vek::test {

// The visualizer's world passes, then its overlay drawn on a target cleared to the colour; the frame is
// kept in the frame folder under the name.
inline RgbaImage DrawVisualizerFrame(Visualizer& visualizer, AssetHandler& assets, uint32_t clear,
                                     const char* name)
{
    assets.UploadPending();
    QuadBatch quads(2047);
    PrimitiveBatch primitives;
    DrawContext context;
    context.quadBatch = &quads;
    context.primitiveBatch = &primitives;
    visualizer.Render(context);
    const RgbaImage frame =
        DrawTargetFrame(clear, [&](DrawContext& drawn) { visualizer.RenderOverlay(drawn); });
    std::filesystem::create_directories(FrameFolder());
    EXPECT_TRUE(WritePng((FrameFolder() / name).string(), frame));
    return frame;
}

} // namespace vek::test
