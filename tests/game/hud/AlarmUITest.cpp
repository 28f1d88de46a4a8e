/*
 * Drives an AlarmUI frame by frame and checks its countdown label, tick sound, glow and row of
 * pips. The tests write the alarm's fields in the world, call Step() so that the panel takes them
 * in, and then look at the panel and at the session's sound requests. A value has to be written
 * before the Step() whose outcome is checked.
 */
#include "game/hud/AlarmUI.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/encounters/EncounterDefinition.h"

#include "HudFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace vek::test {
namespace {

// A tier shown as that many waves.
ReinforcementTier Tier(int32_t number, int32_t display)
{
    ReinforcementTier tier;
    tier.tier = number;
    tier.displayTier = display;
    return tier;
}

class AlarmScreen : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        alarm = ui->GetAlarmUI();
        ASSERT_NE(alarm, nullptr);
        label = alarm->FindChild<Label>("label_alarm");
        glow = alarm->FindChildByName("panel_alarm_glow").get();
        ASSERT_NE(label, nullptr);
        ASSERT_NE(glow, nullptr);
        auto encounter = std::make_shared<EncounterDefinition>();
        encounter->reinforcementTiers = {Tier(1, 1), Tier(2, 2), Tier(3, 3)};
        encounter->alarmActions = {{AlarmAction::kReinforcements, "", 3}, {AlarmAction::kTimer, "", 4}};
        world->CurrentEncounter = encounter;
        // Two waves are at work, and with the step at -1 the tier 3 step is next: one more wave,
        // then the timer ends what is to come.
        world->ReinforcementTier = 2;
        world->AlarmStep = -1;
    }

    void Step(float seconds = kHudFrame) { alarm->Update(UpdateInfo{seconds, 0.0, false}); }

    // The requests pile up over a test, so this is a running total and not the ticks of one frame.
    long Ticks() const
    {
        return std::count_if(session->soundRequests.begin(), session->soundRequests.end(),
                             [](const SoundRequest& request) { return request.cue == "alarm_tick"; });
    }

    // Gives each row as a sign and its layout's name, + while its animation plays and - when it
    // does not, so one string compare covers count, order, art and activity. A row without a
    // layout node prints ?.
    std::string PipSprites() const
    {
        std::string out;
        for (const std::shared_ptr<MenuItem>& row : alarm->GetRows())
            out += std::string(row->IsAnimationPlaying() ? "+" : "-") +
                   (row->GetLayoutNode() ? row->GetLayoutNode()->GetName() : std::string("?")) + " ";
        return out;
    }

    AlarmUI* alarm = nullptr;
    Label* label = nullptr;
    MenuItem* glow = nullptr;
};

TEST_F(AlarmScreen, ACountdownTicksOncePerStepGlowsAndShowsItsPips)
{
    world->AlarmActivated = true;
    world->AlarmTimer = 3;
    Step();
    EXPECT_EQ(Ticks(), 1);
    EXPECT_FALSE(label->hidden);
    EXPECT_EQ(label->GetDisplayText(), "3");
    EXPECT_NEAR(alarm->GetGlow(), 0.2f + 3.0f * kHudFrame, 1e-4f)
        << "a tick starts the glow at 0.2 and boosts it";
    EXPECT_FALSE(glow->hidden);
    EXPECT_EQ(PipSprites(), "+ui_alarm_reinforcements +ui_alarm_reinforcements -ui_alarm_reinforcements ")
        << "two waves at work, a third before the timer";

    // At 3 per second the boost needs about 0.27 s from 0.2 to 1; with frames of 1/60 s the 21
    // steps so far cover 0.35 s.
    for (int i = 0; i < 20; ++i)
        Step();
    EXPECT_EQ(Ticks(), 1) << "an unchanged countdown does not tick again";
    EXPECT_FLOAT_EQ(alarm->GetGlow(), 1.0f) << "the boost climbs to full";
    for (int i = 0; i < 80; ++i)
        Step();
    EXPECT_FLOAT_EQ(alarm->GetGlow(), 0.0f) << "then fades within a second";
    EXPECT_TRUE(glow->hidden);

    world->AlarmTimer = 2;
    Step();
    world->AlarmTimer = 1;
    Step();
    EXPECT_EQ(Ticks(), 3);
    EXPECT_EQ(label->GetDisplayText(), "1");

    // The alarm stays activated, so it is the countdown at 0 that hides the label and drops the
    // pip to come.
    world->AlarmTimer = 0;
    Step();
    EXPECT_EQ(Ticks(), 3) << "reaching 0 does not tick";
    EXPECT_TRUE(label->hidden);
    EXPECT_EQ(PipSprites(), "+ui_alarm_reinforcements +ui_alarm_reinforcements ") << "nothing more to come";
}

TEST_F(AlarmScreen, SwitchingTheAlarmOnAtTheSameCountdownRebuildsWithoutATick)
{
    // The countdown is set before the alarm goes on, so the second step finds the same 3 and only
    // the switch has changed.
    world->AlarmTimer = 3;
    Step();
    EXPECT_TRUE(label->hidden);
    EXPECT_EQ(alarm->GetRows().size(), 2u);
    world->AlarmActivated = true;
    Step();
    EXPECT_EQ(Ticks(), 0);
    EXPECT_FALSE(label->hidden);
    EXPECT_EQ(alarm->GetRows().size(), 3u);

    // The tier is still 2, so the rows go because the encounter is gone.
    world->CurrentEncounter.reset();
    world->AlarmStep = 0;
    Step();
    EXPECT_TRUE(alarm->GetRows().empty()) << "without an encounter the row panel stays empty";
}

} // namespace
} // namespace vek::test
