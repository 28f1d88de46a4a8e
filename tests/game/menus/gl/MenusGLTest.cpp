#include "engine/runtime/PopupStack.h"
#include "engine/runtime/UpdateInfo.h"
#include "engine/runtime/WorkQueues.h"
#include "engine/ui/BlurScreen.h"
#include "game/menus/Menus.h"

#include "QuarterScreenFixture.h"

#include <memory>

namespace vek {
namespace {

constexpr int kWidth = test::kQuarterWidth;
constexpr int kHeight = test::kQuarterHeight;
constexpr uint8_t kCard[4] = {48, 48, 48, 255};

// The popup card, 1000 x 600 units at (460, 240), in pixels with a pixel of filtering around it.
bool OnTheCard(int x, int y)
{
    return x >= 114 && x <= 366 && y >= 59 && y <= 211;
}

class MenusGL : public test::QuarterScreenFixture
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
        BlurScreen::Destroy();
        System::StopWorkQueues();
        QuarterScreenFixture::TearDown();
    }

    // Entered, past the loading overlay and the entry fade.
    std::unique_ptr<Menus> MakeEntered()
    {
        auto menus = std::make_unique<Menus>([](const System::SystemMessage&) { return 0; }, m_components);
        for (int i = 0; i < 100 && !menus->IsReady(); ++i) {
            GetThreadedWorkQueue()->WaitUntilIdle();
            GetPumpedWorkQueue()->Pump();
        }
        EXPECT_TRUE(menus->IsReady());
        Run(*menus, 60);
        return menus;
    }

    void Run(Menus& menus, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            GetThreadedWorkQueue()->WaitUntilIdle();
            GetPumpedWorkQueue()->Pump();
            m_assets.UploadPending();
            UpdateInfo info;
            info.dt = 1.0f / 30.0f;
            menus.Update(info);
        }
    }

    static RgbaImage Draw(Menus& menus)
    {
        return DrawFrame(0xFF000000u, [&menus](DrawContext& context) { menus.Draw(context); });
    }
};

TEST_F(MenusGL, APopupDarkensTheWholeMenuByAlpha220UnderItsCard)
{
    const auto menus = MakeEntered();
    const RgbaImage plain = Draw(*menus);
    ShowPopupOk("Hull breach", "The outer hull holds for now.", -1);
    Run(*menus, 30);
    const RgbaImage popup = Draw(*menus);

    EXPECT_TRUE(test::PixelNear(popup, kWidth / 2, 165, kCard, 4)) << "the card itself stays undarkened";
    int lit = 0;
    for (int y = 0; y < kHeight; y += 3)
        for (int x = 0; x < kWidth; x += 3) {
            if (OnTheCard(x, y))
                continue;
            const uint8_t* before = plain.At(x, y);
            const uint8_t* after = popup.At(x, y);
            lit += before[0] + before[1] + before[2] > 150 ? 1 : 0;
            for (int channel = 0; channel < 3; ++channel)
                ASSERT_NEAR(after[channel], before[channel] * (255 - 220) / 255.0, 2.0)
                    << x << "," << y << " channel " << channel;
        }
    EXPECT_GT(lit, 50) << "logo, buttons and bar lie outside the card";
}

} // namespace
} // namespace vek
