/*
 * Brings the front-end state up on a real GL screen for tests that compare pixels. MakeEntered
 * pumps the work queues until the menus are ready, Run advances them frame by frame with asset
 * uploads, and Draw returns the picture.
 */
#pragma once

#include "engine/runtime/system/SystemMessage.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/work/WorkQueues.h"
#include "engine/ui/menus/BlurScreen.h"
#include "game/menus/frontend/Menus.h"

#include "QuarterScreenFixture.h"

#include <memory>

namespace vek::test {

// The front-end state on the quarter screen, entered past its loading overlay, with frames to run and draw.
class FrontEndGLFixture : public QuarterScreenFixture
{
protected:
    void SetUp() override
    {
        QuarterScreenFixture::SetUp();
        CreateWorkQueues();
        BlurScreen::Create();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order.
        BlurScreen::Destroy();
        System::StopWorkQueues();
        QuarterScreenFixture::TearDown();
    }

    // Entered, past the loading overlay and the entry fade.
    std::unique_ptr<Menus> MakeEntered()
    {
        auto menus = std::make_unique<Menus>([](const System::SystemMessage&) { return 0; }, m_components);
        // Pumped work may queue more threaded work, hence the rounds; the limit turns a stuck load
        // into a failure instead of a hang.
        for (int i = 0; i < 100 && !menus->IsReady(); ++i) {
            GetThreadedWorkQueue()->WaitUntilIdle();
            GetPumpedWorkQueue()->Pump();
        }
        EXPECT_TRUE(menus->IsReady());
        // Sixty frames of 1/30 s make two seconds.
        Run(*menus, 60);
        return menus;
    }

    void Run(Menus& menus, int frames, float dt = 1.0f / 30.0f)
    {
        for (int i = 0; i < frames; ++i) {
            GetThreadedWorkQueue()->WaitUntilIdle();
            GetPumpedWorkQueue()->Pump();
            // Uploads come before the update, so finished assets are usable in the same frame.
            m_assets.UploadPending();
            UpdateInfo info;
            info.dt = dt;
            menus.Update(info);
        }
    }

    static RgbaImage Draw(Menus& menus)
    {
        return DrawFrame(0xFF000000u, [&menus](DrawContext& context) { menus.Draw(context); });
    }
};

} // namespace vek::test
