#include "../../../engine/graphics/gl/GLTestContext.h"

#include "engine/foundation/FileHandler.h"
#include "engine/foundation/PackedColor.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/Framebuffer.h"
#include "engine/graphics/PrimitiveBatch.h"
#include "engine/graphics/QuadBatch.h"
#include "engine/graphics/Screen.h"
#include "engine/runtime/AssetHandler.h"
#include "engine/runtime/EngineAssetTypes.h"
#include "engine/runtime/MainThread.h"
#include "engine/runtime/SystemComponents.h"
#include "engine/runtime/SystemStates.h"
#include "engine/runtime/WorkQueues.h"
#include "game/menus/LoadingMenu.h"

#include "../../../support/LogCapture.h"
#include "../../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <thread>

namespace vek {
namespace {

using test::GLTestContext;
using test::PixelNear;

constexpr int kSize = GLTestContext::kWindowSize;

// Clears to red, so that the overlay's black shows as its own, then draws it as the engine's frame does.
RgbaImage DrawFrame(LoadingMenu& menu)
{
    const Screen& screen = Screen::Get(0);
    BindDefaultFramebuffer(screen);
    ClearFramebuffer(nullptr, true, ColorRed(), false);
    QuadBatch quads(64);
    PrimitiveBatch primitives;
    quads.GetCamera() = Camera::CreateOrthoForScreen(fpMatrix4::Identity(), screen, true, -1024.0f, 1024.0f);
    primitives.SetOrthoCamera(screen);
    DrawContext context;
    context.quadBatch = &quads;
    context.primitiveBatch = &primitives;
    menu.Draw(context);
    return CaptureFrame(iVector2(kSize, kSize));
}

TEST(LoadingMenuGL, BlackFromTheFirstFrameThenTheLoaderInTheMiddle)
{
    test::LogCapture log;
    const test::TempFolder user;
    FileHandler::Init(VEK_BUNDLE_DIR, user / "user");
    FileHandler::ScanBundle();
    RecordMainThreadAndCpuCount();
    RegisterEngineAssetTypes();
    Screen::SetScreens({Screen(iVector2(kSize, kSize))});
    Screen::SetVirtualResolution(0, fpVector2(1920.0f, 1080.0f), 1, 1.0f);
    CreateWorkQueues();
    {
        AssetHandler assets;
        assets.LoadDefinitions();
        SystemComponents components;
        components.assetHandler = &assets;
        const auto menu = MakeLoadingMenu(components);
        menu->StartLoading();

        const uint8_t black[4] = {0, 0, 0, 255};
        const RgbaImage first = DrawFrame(*menu);
        for (const auto& [x, y] :
             {std::pair{0, 0}, std::pair{kSize / 2, kSize / 2}, std::pair{kSize - 1, kSize - 1}})
            EXPECT_TRUE(PixelNear(first, x, y, black)) << "before the sprite arrives";

        while (GetThreadedWorkQueue()->IsBusy())
            std::this_thread::yield();
        GetPumpedWorkQueue()->Pump();
        assets.UploadPending();
        ASSERT_TRUE(menu->HasSprite());
        for (int i = 0; i < 30; ++i)
            menu->Update(1.0f / 60.0f);
        const RgbaImage shown = DrawFrame(*menu);
        // The sample spinner's colour, #e0e0ff.
        const uint8_t spinner[4] = {224, 224, 255, 255};
        EXPECT_TRUE(PixelNear(shown, kSize / 2, kSize / 2, spinner, 8));
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{kSize - 1, 0}, std::pair{kSize / 2, 4}})
            EXPECT_TRUE(PixelNear(shown, x, y, black));
    }
    System::StopWorkQueues();
    Screen::SetScreens({});
}

} // namespace
} // namespace vek
