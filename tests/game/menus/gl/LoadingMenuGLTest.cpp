/*
 * Draws the loading menu on a real GL context before and after its sprite arrives. Loading is
 * asynchronous, so the test controls the moment: nothing is pumped until the first frame has been
 * checked. It sets up files, screen and queues itself, without a fixture, and takes them down at
 * the end.
 */
#include "../../../engine/graphics/gl/GLTestContext.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/runtime/system/SystemComponents.h"
#include "engine/runtime/system/SystemStates.h"
#include "engine/runtime/work/WorkQueues.h"
#include "game/menus/frontend/LoadingMenu.h"

#include "../../../support/LogCapture.h"
#include "../../../support/ScreenFrame.h"
#include "../../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <thread>

namespace vek {
namespace {

using test::GLTestContext;
using test::PixelNear;

constexpr int kSize = GLTestContext::kWindowSize;

RgbaImage DrawFrame(LoadingMenu& menu)
{
    return test::DrawScreenFrame(iVector2(kSize, kSize), [&](DrawContext& context) { menu.Draw(context); });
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
        // The inner scope destroys the menu and the assets before the queues are stopped.
        AssetHandler assets;
        assets.LoadDefinitions();
        SystemComponents components;
        components.assetHandler = &assets;
        const auto menu = MakeLoadingMenu(components);
        menu->StartLoading();

        const uint8_t black[4] = {0, 0, 0, 255};
        // The sprite cannot be there yet, as neither the pumped queue nor the uploads have run.
        const RgbaImage first = DrawFrame(*menu);
        for (const auto& [x, y] :
             {std::pair{0, 0}, std::pair{kSize / 2, kSize / 2}, std::pair{kSize - 1, kSize - 1}})
            EXPECT_TRUE(PixelNear(first, x, y, black)) << "before the sprite arrives";

        // The order matters: background loading ends first, the pump then runs what it handed
        // over, and the upload puts the textures on the GPU.
        while (GetThreadedWorkQueue()->IsBusy())
            std::this_thread::yield();
        GetPumpedWorkQueue()->Pump();
        assets.UploadPending();
        ASSERT_TRUE(menu->HasSprite());
        // Half a second of updates before the second picture.
        for (int i = 0; i < 30; ++i)
            menu->Update(1.0f / 60.0f);
        const RgbaImage shown = DrawFrame(*menu);
        // The sample spinner's colour, #e0e0ff.
        const uint8_t spinner[4] = {224, 224, 255, 255};
        EXPECT_TRUE(PixelNear(shown, kSize / 2, kSize / 2, spinner, 8));
        // Corners and top edge stay black, so the sprite is not stretched over the screen.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{kSize - 1, 0}, std::pair{kSize / 2, 4}})
            EXPECT_TRUE(PixelNear(shown, x, y, black));
    }
    System::StopWorkQueues();
    // The screen list is global and is emptied for later tests.
    Screen::SetScreens({});
}

} // namespace
} // namespace vek
