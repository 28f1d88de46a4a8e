#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/session/game/ScreenResolution.h"

#include "../../../engine/graphics/gl/GLTestContext.h"
#include "../../../support/ScreenFrame.h"
#include "../HudFixture.h"

namespace vek {
namespace {

// A quarter of the layout: one pixel per four virtual units.
constexpr int kWidth = 480;
constexpr int kHeight = 270;

// The reinforcement pips' red (#e04030) over the battle's grey.
bool IsWave(const uint8_t* pixel)
{
    return pixel[0] > 180 && pixel[1] < 100 && pixel[2] < 90;
}

class AlarmGL : public test::HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        Screen::SetScreens({Screen(iVector2(kWidth, kHeight))});
        ScreenResolution::Apply(0.0f);
        Rebuild();
    }
};

TEST_F(AlarmGL, TheCountdownsPipsArePackedFromThePanelsRightEdge)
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
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        m_assets.UploadPending();
    }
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
