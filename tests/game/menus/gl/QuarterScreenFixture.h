#pragma once

#include "../../../engine/graphics/gl/GLTestContext.h"

#include "engine/graphics/view/Camera.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/device/Framebuffer.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/RenderTarget.h"
#include "game/session/game/ScreenResolution.h"

#include "../popups/PopupFixture.h"

#include <functional>

namespace vek::test {

// A quarter of the 1920 x 1080 layout: one pixel per four virtual units.
constexpr int kQuarterWidth = 480;
constexpr int kQuarterHeight = 270;

// The popup fixture on a screen of a quarter of the layout's size, unless a test asks for another.
class QuarterScreenFixture : public PopupFixture
{
protected:
    void SetUp() override
    {
        PopupFixture::SetUp();
        UseScreen(iVector2(kQuarterWidth, kQuarterHeight));
    }

    // One screen of that many pixels, laid out as the game lays out its main screen.
    static void UseScreen(const iVector2& pixels)
    {
        Screen::SetScreens({Screen(pixels)});
        ScreenResolution::Apply(0.0f);
    }

    // The frame cleared to the packed colour, then drawn by draw through the screen's camera.
    static RgbaImage DrawFrame(uint32_t clearColor, const std::function<void(DrawContext&)>& draw)
    {
        RenderTarget target(Screen::Get(0).pixelSize, kTextureFormatRgba8, 0, false);
        RenderTarget::Bind(target, true);
        ClearFramebuffer(&target, true, clearColor, false);
        const Camera camera =
            Camera::CreateOrthoForScreen(fpMatrix4::Identity(), Screen::Get(0), true, -1024.0f, 1024.0f);
        QuadBatch quads(1024);
        quads.GetCamera() = camera;
        PrimitiveBatch primitives;
        primitives.SetCamera(camera);
        DrawContext context;
        context.quadBatch = &quads;
        context.primitiveBatch = &primitives;
        draw(context);
        return CaptureFrame(target.GetSize());
    }
};

} // namespace vek::test
