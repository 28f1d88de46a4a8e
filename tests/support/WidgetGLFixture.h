#pragma once

#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/Framebuffer.h"
#include "engine/graphics/PrimitiveBatch.h"
#include "engine/graphics/QuadBatch.h"
#include "engine/graphics/Screen.h"

#include "../../../support/TempFolder.h"

#include <filesystem>

namespace vek::test {

// One draw pass over screen 0, cleared to a colour: both batches under the screen's camera, in a context.
struct ScreenPass
{
    QuadBatch quads{64};
    PrimitiveBatch primitives;
    DrawContext context;

    explicit ScreenPass(uint32_t clearColour)
    {
        BindDefaultFramebuffer(Screen::Get(0));
        ClearFramebuffer(nullptr, true, clearColour, false);
        const Camera camera =
            Camera::CreateOrthoForScreen(fpMatrix4::Identity(), Screen::Get(0), true, -1.0f, 1.0f);
        quads.GetCamera() = camera;
        primitives.SetCamera(camera);
        context.quadBatch = &quads;
        context.primitiveBatch = &primitives;
    }
};

// The built bundle's debug font, copied into a test bundle.
inline void CopyDebugFont(const TempFolder& bundle)
{
    std::filesystem::create_directories(bundle.Path() / "Bundle/Fonts");
    for (const char* file : {"mono_16.fnt", "mono_16_0.png"})
        std::filesystem::copy_file(std::filesystem::path(VEK_BUNDLE_DIR) / "Fonts" / file,
                                   bundle.Path() / "Bundle/Fonts" / file);
}

} // namespace vek::test
