/*
 * Plays the sample cutscene in a real GL context and judges it by its pixels. The fixture prepares
 * a square screen, the bundle's files, the cutscene table and the work queues; the test then steps
 * the player until loading and fades are over, draws one frame into an image and checks that the
 * layers cover the clear colour and leave a black bottom row.
 */
#include "../../../engine/graphics/gl/GLTestContext.h"

#include "engine/graphics/batches/DrawContext.h"
#include "engine/runtime/system/SystemStates.h"
#include "engine/runtime/work/WorkQueues.h"
#include "game/definitions/presentation/CutsceneDefinition.h"
#include "game/session/states/CutscenePlayer.h"

#include "../../../support/FrontEndFixture.h"
#include "../../../support/ScreenFrame.h"

#include <thread>

namespace vek {
namespace {

constexpr int kSize = test::GLTestContext::kWindowSize;

class CutsceneGLTest : public test::FrontEndFixture
{
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        Screen::SetScreens({Screen(iVector2(kSize, kSize))});
        Screen::SetVirtualResolution(0, fpVector2(1920.0f, 1080.0f), 1, 1.0f);
        FileHandler::Init(VEK_BUNDLE_DIR, "");
        // The table is only handed out as const, so the cast is what lets the test fill it;
        // FileHandler must already know the bundle folder.
        const_cast<DefinitionTable<CutsceneDefinition>&>(CutsceneDefinition::GetTable())
            .LoadFiles("Definitions/cutscenes.xml");
        CreateWorkQueues();
    }
    void TearDown() override
    {
        System::StopWorkQueues();
        FrontEndFixture::TearDown();
    }
};

TEST_F(CutsceneGLTest, TheSampleCutsceneShowsItsLayersOverTheBlackBand)
{
    CutscenePlayer player(m_components, *CutsceneDefinition::GetTable().Find("Intro"));
    // The overlay's fade-out, then the 1 s fade-in from black.
    for (int frame = 0; frame < 80; ++frame) {
        // Each frame waits for the worker, then runs the pumped work, then uploads, so loading
        // advances by frame count and not by thread timing. The 80 frames make about 1.33 s, a
        // third of a second more than the fade-in.
        while (GetThreadedWorkQueue()->IsBusy())
            std::this_thread::yield();
        GetPumpedWorkQueue()->Pump();
        m_assets.UploadPending();
        player.Update(1.0f / 60.0f);
    }
    ASSERT_FALSE(player.IsLoading());

    const RgbaImage frame =
        test::DrawScreenFrame(iVector2(kSize, kSize), [&](DrawContext& context) { player.Draw(context); });

    int lit = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const uint8_t* p = frame.At(x, y);
            // A strongly red pixel counts as the clear colour, meaning nothing was drawn there.
            EXPECT_FALSE(p[0] > 200 && p[1] < 40 && p[2] < 40)
                << "the clear colour shows at " << x << "," << y;
            // Any channel above 24 counts as lit, so near-black pixels do not help reach the
            // required tenth of the image.
            lit += (p[0] > 24 || p[1] > 24 || p[2] > 24) ? 1 : 0;
        }
    EXPECT_GT(lit, kSize * kSize / 10) << "the layers are drawn";
    const uint8_t black[4] = {0, 0, 0, 255};
    for (int x = 0; x < kSize; x += 9)
        EXPECT_TRUE(test::PixelNear(frame, x, kSize - 1, black)) << "the band";
}

} // namespace
} // namespace vek
