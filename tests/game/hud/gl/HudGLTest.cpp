#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/hud/BannerQueue.h"
#include "game/menus/mission/PauseMenu.h"
#include "game/session/game/ScreenResolution.h"

#include "../../../engine/graphics/gl/GLTestContext.h"
#include "../../../support/Contrast.h"
#include "../../../support/ScreenFrame.h"
#include "../HudFixture.h"

#include <cstdlib>
#include <functional>

namespace vek {
namespace {

using test::PixelNear;

// A quarter of the layout: one pixel per four virtual units.
constexpr int kWidth = 480;
constexpr int kHeight = 270;
// The battle behind the HUD: cleared to packed 0xFF606060.
constexpr uint8_t kBattle[4] = {96, 96, 96, 255};
// The battle under the blur: 220/255 of it darkened away.
constexpr uint8_t kBlurred[4] = {13, 13, 13, 255};
constexpr uint8_t kCard[4] = {48, 48, 48, 255};
constexpr uint8_t kAlarmBanner[4] = {128, 32, 32, 255};

// White text on a darker face; nothing else this frame draws is a light grey.
bool IsText(const uint8_t* pixel)
{
    return pixel[0] > 150 && std::abs(pixel[0] - pixel[1]) <= 8 && std::abs(pixel[1] - pixel[2]) <= 8;
}

// The sparks are orange and add to what lies beneath.
bool IsSpark(const uint8_t* pixel)
{
    return pixel[0] > kBattle[0] + 40 && pixel[0] > pixel[2] + 40;
}

// The reinforcement pips' red (#e04030) over the battle's grey.
bool IsWave(const uint8_t* pixel)
{
    return pixel[0] > 180 && pixel[1] < 100 && pixel[2] < 90;
}

// A layout rectangle in the frame's pixels, one pixel of filtering around it.
bool Inside(int x, int y, float left, float top, float width, float height)
{
    return x >= left / 4 - 1 && x <= (left + width) / 4 + 1 && y >= top / 4 - 1 &&
           y <= (top + height) / 4 + 1;
}

class HudGL : public test::HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        Screen::SetScreens({Screen(iVector2(kWidth, kHeight))});
        ScreenResolution::Apply(0.0f);
        Rebuild();
    }

    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            m_assets.UploadPending();
        }
    }

    // The HUD over the battle's grey, as the game draws screen 0.
    RgbaImage Draw()
    {
        return test::DrawTargetFrame(0xFF606060u, [this](DrawContext& context) {
            ui->RequestBlur(context);
            ui->Draw(context);
        });
    }
};

TEST_F(HudGL, TheAlarmBannerShowsItsTextsInTheirBoxesWithSparksAtTheTopMiddle)
{
    ui->ShowBanner("banner_alarm_activated", "ALARM", "Hostiles aboard");
    Run(20);
    const RgbaImage frame = Draw();
    EXPECT_TRUE(PixelNear(frame, 4, 4, kBattle));
    EXPECT_TRUE(PixelNear(frame, 145, 24, kAlarmBanner, 4)) << "the banner's face";
    int header = 0, text = 0, sparks = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* pixel = frame.At(x, y);
            if (IsText(pixel)) {
                const bool inHeader = Inside(x, y, 580, 70, 760, 60);
                const bool inText = Inside(x, y, 580, 140, 760, 60);
                ASSERT_TRUE(inHeader || inText) << "text at " << x << "," << y;
                ++(inHeader ? header : text);
            } else if (y < 14 && IsSpark(pixel)) {
                EXPECT_TRUE(std::abs(x - kWidth / 2) < 50) << "a spark at " << x << "," << y;
                ++sparks;
            }
        }
    EXPECT_GT(header, 10);
    EXPECT_GT(text, 10);
    EXPECT_GT(sparks, 0) << "above the banner, round the top middle";
}

TEST_F(HudGL, ThePauseCardStandsOverTheDarkenedBattle)
{
    ui->OpenPauseMenu();
    Run(2);
    const RgbaImage frame = Draw();
    for (const auto& [x, y] : {std::pair{4, 4}, std::pair{kWidth - 5, kHeight - 5}, std::pair{150, 135}})
        EXPECT_TRUE(PixelNear(frame, x, y, kBlurred, 2)) << "darkened at " << x << "," << y;
    EXPECT_TRUE(PixelNear(frame, 162, 118, kCard, 2)) << "the card above the blur";
    const test::TextContrast contrast = test::MeasureTextContrast(frame, {165, 120, 150, 30});
    EXPECT_GT(contrast.textPixels, 40) << "it names its menu: " << contrast;
    EXPECT_GE(contrast.ratio, 4.5) << contrast;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (IsText(frame.At(x, y))) {
                ASSERT_TRUE(Inside(x, y, 660, 480, 600, 120)) << "text at " << x << "," << y;
            }
        }
}

TEST_F(HudGL, TheCountdownsPipsArePackedFromThePanelsRightEdge)
{
    auto encounter = std::make_shared<EncounterDefinition>();
    for (int32_t number : {2, 3}) {
        ReinforcementTier tier;
        tier.tier = number;
        tier.displayTier = number;
        encounter->reinforcementTiers.push_back(tier);
    }
    encounter->alarmActions = {{AlarmAction::kReinforcements, "", 3}, {AlarmAction::kTimer, "", 4}};
    world->CurrentEncounter = encounter;
    world->ReinforcementTier = 2;
    world->AlarmActivated = true;
    world->AlarmTimer = 3;
    session->SetGameState(GameState::Combat);
    Run(3);
    const RgbaImage frame =
        test::DrawTargetFrame(0xFF606060u, [this](DrawContext& context) { ui->Draw(context); });
    // The panel spans 1360..1744 at y 72..104; each pip is 32 wide, the first added the rightmost.
    const int y = 88 / 4;
    for (int pip = 0; pip < 3; ++pip) {
        SCOPED_TRACE(pip);
        EXPECT_TRUE(IsWave(frame.At((1744 - 16 - 32 * pip) / 4, y)));
    }
    EXPECT_FALSE(IsWave(frame.At((1744 - 16 - 32 * 3) / 4, y))) << "three pips, no more";
    EXPECT_FALSE(IsWave(frame.At(1400 / 4, y)));
}

} // namespace
} // namespace vek
