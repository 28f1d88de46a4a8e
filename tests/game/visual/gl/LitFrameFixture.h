#pragma once

#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/textures/PngWriter.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "game/session/game/GameGraphics.h"
#include "game/visual/FringeSet.h"

#include "../../../support/FrameFolder.h"
#include "../../../support/ScreenFrame.h"
#include "../../../support/VisualizerFrame.h"
#include "../VisualizerFixture.h"

#include <filesystem>

namespace vek::test {

// The battle renderer over the fixture's world, drawing whole frames of the given size into the GL test
// context; each frame is kept as a PNG in the frame folder. The world camera shows exactly the screen.
class LitFrameFixture : public VisualizerFixture
{
protected:
    LitFrameFixture(int width, int height) : m_width(width), m_height(height) {}

    // The game registers the fringe set type at start-up.
    static void SetUpTestSuite()
    {
        VisualizerFixture::SetUpTestSuite();
        RegisterAssetType<FringeSet>("FringeSet");
    }
    void SetUp() override
    {
        VisualizerFixture::SetUp();
        Screen::SetScreens({Screen(iVector2(m_width, m_height))});
        world->Camera.visibleRect = fpRect(0, 0, float(m_width), float(m_height));
        GameGraphics::Init(m_components);
    }
    void TearDown() override
    {
        visualizer.reset();
        GameGraphics::Shutdown();
        Screen::SetScreens({});
        VisualizerFixture::TearDown();
    }

    // A renderer made afresh, after the world holds what it must meet on its creation.
    void RecreateVisualizer()
    {
        visualizer = Visualizer::Create(&m_assets, *world);
        visualizer->RecreateRenderTargets();
    }

    // One frame after an update of dt, written to the frame folder under the name.
    RgbaImage DrawFrame(const char* name, float dt = 0.0f)
    {
        Frame(dt);
        const RgbaImage frame = DrawVisualizerFrame(*visualizer, m_assets, 0xFF0000FFu, name);
        EXPECT_EQ(visualizer->GetDroppedQuads(), 0);
        return frame;
    }

private:
    int m_width;
    int m_height;
};

} // namespace vek::test
