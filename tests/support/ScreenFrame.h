#pragma once

#include "engine/foundation/color/PackedColor.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/Framebuffer.h"
#include "engine/graphics/device/RenderTarget.h"
#include "engine/graphics/textures/RgbaImage.h"
#include "engine/graphics/view/Camera.h"
#include "engine/graphics/view/Screen.h"

#include <functional>

namespace vek::test {

// Clears screen 0's framebuffer to red, so that a drawn black shows as drawn, then hands draw a context
// with the engine's cameras, as a frame does; the pixels read back.
inline RgbaImage DrawScreenFrame(const iVector2& size, const std::function<void(DrawContext&)>& draw)
{
    const Screen& screen = Screen::Get(0);
    BindDefaultFramebuffer(screen);
    ClearFramebuffer(nullptr, true, ColorRed(), false);
    QuadBatch quads(256);
    PrimitiveBatch primitives;
    quads.GetCamera() = Camera::CreateOrthoForScreen(fpMatrix4::Identity(), screen, true, -1024.0f, 1024.0f);
    primitives.SetOrthoCamera(screen);
    DrawContext context;
    context.quadBatch = &quads;
    context.primitiveBatch = &primitives;
    draw(context);
    return CaptureFrame(size);
}

// The same in a render target of screen 0's pixel size, cleared to the packed colour: a frame of any size,
// whatever the test window's.
inline RgbaImage DrawTargetFrame(uint32_t clearColor, const std::function<void(DrawContext&)>& draw)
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

} // namespace vek::test
