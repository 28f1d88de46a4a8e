#pragma once

#include "engine/foundation/color/PackedColor.h"
#include "engine/graphics/view/Camera.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/device/Framebuffer.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/textures/RgbaImage.h"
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

} // namespace vek::test
