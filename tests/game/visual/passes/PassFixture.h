/*
 * Sets up a visualizer that draws into a recording device, so pass tests can inspect draws without
 * a real one. The base fixture supplies the world and assets, and graphics start before the
 * visualizer and stop after it.
 */
#pragma once

#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "game/session/game/GameGraphics.h"

#include "../VisualizerFixture.h"

#include <vector>

namespace vek::test {

// A visualizer with its light target and batches on a recording device, and the frame's batches.
class PassFixture : public VisualizerFixture
{
protected:
    void SetUp() override
    {
        VisualizerFixture::SetUp();
        GameGraphics::Init(m_components);
        visualizer = Visualizer::Create(&m_assets, *world);
        visualizer->RecreateRenderTargets();
        context.quadBatch = &quads;
        context.primitiveBatch = &primitives;
    }
    void TearDown() override
    {
        // Released first, while the graphics it was created under are still up.
        visualizer.reset();
        GameGraphics::Shutdown();
        VisualizerFixture::TearDown();
    }

    // The draws into the light target.
    std::vector<const RecordingDevice::RecordedDraw*> LightTargetDraws() const
    {
        std::vector<const RecordingDevice::RecordedDraw*> draws;
        // Framebuffer 0 is the screen. The pointers lead into the device's own records, so use
        // them before those are cleared.
        for (const RecordingDevice::RecordedDraw& draw : device.GetDraws())
            if (draw.framebuffer != 0)
                draws.push_back(&draw);
        return draws;
    }

    // Declared before the scope that refers to it, and so destroyed after it.
    RecordingDevice device;
    ScopedGraphicsDevice scope{device};
    QuadBatch quads{2047};
    PrimitiveBatch primitives;
    DrawContext context;
};

} // namespace vek::test
