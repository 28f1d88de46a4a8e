#pragma once

#include "engine/foundation/files/FileHandler.h"
#include "engine/graphics/view/Camera.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/text/FontDirectory.h"
#include "engine/graphics/device/Framebuffer.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/ui/menus/MenuItemFactory.h"

#include "LogCapture.h"
#include "TempFolder.h"

#include <cstdint>
#include <filesystem>

namespace vek::test {

// The built bundle's debug font, copied into a test bundle.
inline void CopyDebugFont(const TempFolder& bundle)
{
    std::filesystem::create_directories(bundle.Path() / "Bundle/Fonts");
    for (const char* file : {"mono_16.fnt", "mono_16_0.png"})
        std::filesystem::copy_file(std::filesystem::path(VEK_BUNDLE_DIR) / "Fonts" / file,
                                   bundle.Path() / "Bundle/Fonts" / file);
}

// The debug font draws in grey; art in the widget tests never is.
inline bool IsGrey(const uint8_t* pixel)
{
    return pixel[0] > 0 && pixel[0] == pixel[1] && pixel[1] == pixel[2];
}

// Opaque colours as a captured frame holds them.
inline constexpr uint8_t kRed[4] = {255, 0, 0, 255}, kGreen[4] = {0, 255, 0, 255}, kBlue[4] = {0, 0, 255, 255};
inline constexpr uint8_t kYellow[4] = {255, 255, 0, 255}, kMagenta[4] = {255, 0, 255, 255};
inline constexpr uint8_t kCyan[4] = {0, 255, 255, 255}, kBlack[4] = {0, 0, 0, 255};

// One pixel a test expects of a frame, and why.
struct PixelProbe
{
    int x, y;
    const uint8_t (&colour)[4];
    const char* what;
};

// A test bundle holding the debug font as "debug_small", with the built-in widgets and screen 0 square at one
// pixel per virtual unit. Write the test's own files into `bundle`, then Open().
struct WidgetBundle
{
    TempFolder bundle;
    LogCapture log;

    WidgetBundle() { CopyDebugFont(bundle); }

    void Open(int size)
    {
        FileHandler::Init(bundle / "Bundle", bundle / "user");
        FileHandler::ScanBundle();
        RecordMainThreadAndCpuCount();
        RegisterEngineAssetTypes();
        RegisterFontFile("debug_small", "Fonts/mono_16.fnt");
        MenuItemFactory::RegisterBuiltins();
        Screen::SetScreens({Screen(iVector2(size, size))});
        Screen::SetVirtualResolution(0, fpVector2(size, size), 1, 1.0f);
    }
};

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

} // namespace vek::test
