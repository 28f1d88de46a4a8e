/*
 * Checks the summary after a mission: its star rows, the timed sequence that reveals them,
 * skipping, and closing. Each test fills one set of values, opens the summary through the HUD and
 * fetches it from its modal slot, then moves it on with frames or input. Four rows appear first,
 * then a sub-panel with the location's best result, its newly earned stars and finally "continue".
 * Input during the sequence only speeds it up; once the menu waits at the end, input can close it.
 * Sound requests pile up in the session and serve to count the cues.
 */
#include "game/menus/mission/MissionSummaryMenu.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/menus/mission/MissionSummaryMenuSub.h"
#include "game/session/campaign/EncounterProgress.h"
#include "game/session/game/SoundRequest.h"

#include "../../hud/HudFixture.h"
#include "../ranking/RankingFixture.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

using Summary = MissionSummaryMenu;

class MissionSummaryMenuTest : public test::HudFixture
{
protected:
    // A location worth `maximum` whose best went from `previous` to `best`.
    std::shared_ptr<EncounterProgress> Location(int32_t maximum, int32_t previous, int32_t best,
                                                bool completed = true)
    {
        // The location is written into the shared values, so a test that resets them has to do so
        // before calling this. The new best is kept in the location itself and the former one
        // beside it, and their difference is the gain.
        auto location = std::make_shared<EncounterProgress>();
        location->MaxReputation = maximum;
        location->Reputation = best;
        location->Completed = completed;
        values.location = location;
        values.previousBest = previous;
        return location;
    }
    std::shared_ptr<Summary> Open()
    {
        // The summary is owned by the HUD's slots, so it is looked up there after opening. The
        // callback only counts, which also reveals a second call.
        ui->OpenMissionSummary(values, [this] { ++closedCalls; });
        return ui->GetSlots().GetAs<Summary>(ModalSlot::Summary);
    }
    void Press(const char* action)
    {
        UserInput input;
        input.GetAction(action).flags = kActionPressed;
        ui->HandleInput(input);
    }
    void Tap()
    {
        UserInput input;
        // One input carries the whole tap, press and release included, so a single HandleInput
        // call is enough.
        input.pointer.hover = input.pointer.pressed = input.pointer.released = input.pointer.tap = true;
        ui->HandleInput(input);
    }
    size_t ShowCues() const
    {
        // Counts over all requests made so far; a test interested in a single moment takes the
        // number before it and compares the difference.
        return static_cast<size_t>(
            std::ranges::count_if(session->soundRequests, [](const SoundRequest& request) {
                return request.cue.view() == Summary::kShowCue;
            }));
    }
    static bool Shown(const MenuItem& menu, const char* name)
    {
        // A part that doesn't exist counts as not shown. Only the part's own flag is read, not
        // those of its parents.
        const MenuItem* part = menu.FindChild<MenuItem>(name);
        return part != nullptr && !part->hidden;
    }
    static std::string Text(const MenuItem& menu, const char* name)
    {
        return menu.FindChild<Label>(name)->GetDisplayText();
    }
    // Frames until the menu reaches the step or the limit passes; the frames run.
    int FramesUntil(const Summary& menu, int32_t step, int limit = 600)
    {
        // A frame runs before the step is looked at, so the lowest result is 1, even when the step
        // was already reached. -1 means that the limit passed, and callers therefore test for more
        // than 0.
        for (int frame = 1; frame <= limit; ++frame) {
            Frames(1);
            if (menu.GetStep() >= step)
                return frame;
        }
        return -1;
    }

    MissionSummaryValues values;
    int closedCalls = 0;
};

// Each row shows one star per point and lights its earned ones; an empty row other than the total is dimmed.
TEST_F(MissionSummaryMenuTest, RowsCountAndLightTheirStars)
{
    struct Case
    {
        const char* label;
        int32_t possible, earned, entries, collected, casualties, maximum;
        // Expected numbers in row order: objectives, master loot, casualties, total.
        std::array<size_t, 4> counts;
        std::array<size_t, 4> lit;
    };
    // The total row has one star per point of the location's maximum and lights earned + collected
    // - casualties: 3 + 1 - 1 = 3 in the first case. With 1 earned and 3 losses the sum is -2, and
    // nothing lights. A row holds at most 32 stars, so 40 and 50 both end there.
    const Case cases[] = {
        {"three of four objectives, one of two chests, one loss",
         4,
         3,
         2,
         1,
         1,
         6,
         {4, 2, 1, 6},
         {3, 1, 0, 3}},
        {"no casualties", 2, 2, 0, 0, 0, 4, {2, 0, 0, 4}, {2, 0, 0, 2}},
        {"more losses than earned", 1, 1, 0, 0, 3, 2, {1, 0, 3, 2}, {1, 0, 0, 0}},
        {"counts beyond a row are cut", 40, 40, 0, 0, 0, 50, {32, 0, 0, 32}, {32, 0, 0, 32}},
        {"negative counts make no stars", -3, -1, -2, 0, -1, -5, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts from empty values so that nothing carries over from the case before; the location
        // is attached after the counts.
        values = {};
        values.objectivePointsPossible = c.possible;
        values.objectivePointsEarned = c.earned;
        values.masterLootEntries = c.entries;
        values.masterLootCollected = c.collected;
        values.casualties = c.casualties;
        Location(c.maximum, 0, 0);
        const auto menu = Open();
        for (size_t row = 0; row < Summary::kRowCount; ++row) {
            EXPECT_EQ(menu->GetStars(row).GetCount(), c.counts[row]) << "row " << row;
            EXPECT_EQ(menu->GetStars(row).CountLit(), c.lit[row]) << "row " << row;
        }
        // Casualty stars are never lit; each plays "outro" instead, as a star that is lost.
        for (size_t k = 0; k < menu->GetStars(Summary::kCasualties).GetCount(); ++k)
            EXPECT_EQ(menu->GetStars(Summary::kCasualties).At(k).GetAnimation(), "outro");
        const char* labels[] = {"label_objectives", "label_master_loot", "label_casualties"};
        for (size_t row = 0; row < 3; ++row)
            EXPECT_FLOAT_EQ(menu->FindChild<MenuItem>(labels[row])->GetLayoutNode()->color.a,
                            c.counts[row] == 0 ? 0.4f : 1.0f)
                << labels[row];
        // The total keeps its full opacity even in the case where it has no stars.
        EXPECT_FLOAT_EQ(menu->FindChild<MenuItem>("label_total")->GetLayoutNode()->color.a, 1.0f);
    }
}

// The stars stand the first star's "bounds" apart, right-aligned in their panel; without any star 69.
TEST_F(MissionSummaryMenuTest, StarsStandTheirWidthApartFromThePanelsRightEdge)
{
    values.casualties = 2;
    Location(0, 0, 0);
    const auto menu = Open();
    EXPECT_FLOAT_EQ(menu->GetSpacing(), 60.0f) << "the sample star is 60 wide";
    // The casualties row comes at frame 75, so 100 frames are enough for its stars to be in place.
    Frames(100);
    ASSERT_TRUE(menu->IsRowShown(Summary::kCasualties));
    const fpRect panel = menu->FindChild<MenuItem>("panel_casualties")->GetScreenRect();
    const SummaryStarRow& row = menu->GetStars(Summary::kCasualties);
    for (size_t k = 0; k < 2; ++k) {
        // The first star is centred on the panel's right edge and the next one stands 60 to its
        // left.
        EXPECT_FLOAT_EQ(row.At(k).GetPosition().x, panel.x + panel.width - 60.0f * static_cast<float>(k));
        EXPECT_FLOAT_EQ(row.At(k).GetPosition().y, panel.y + panel.height / 2.0f);
    }

    // Empty values and a maximum of 0 leave all four rows without a star to measure, which brings
    // in the default spacing.
    values = {};
    Location(0, 0, 0);
    EXPECT_FLOAT_EQ(Open()->GetSpacing(), Summary::kDefaultSpacing);
}

// Unskipped, the rows come 0.4 s apart, the panel 0.4 s after them, its new stars 0.8 s later and
// "continue" 0.4 s after those. At 60 frames a second a wait of 0.4 s counts down over 24 frames and its
// step runs in the frame after.
TEST_F(MissionSummaryMenuTest, StepsComeAtTheirTimes)
{
    values.objectivePointsPossible = 2;
    values.objectivePointsEarned = 2;
    Location(3, 1, 2);
    const auto menu = Open();
    const MissionSummaryMenuSub& sub = menu->GetSub();
    struct Event
    {
        const char* label;
        int frame;
        std::function<bool()> happened;
    };
    // The frames are counted from the opening. A wait of 0.4 s costs 24 + 1 = 25 frames and one of
    // 0.8 s costs 48 + 1 = 49, so the new stars come at 125 + 49 = 174 and "continue" at 174 + 25
    // = 199.
    const Event events[] = {
        {"objectives", 25, [&] { return menu->IsRowShown(Summary::kObjectives); }},
        {"master loot", 50, [&] { return menu->IsRowShown(Summary::kMasterLoot); }},
        {"casualties", 75, [&] { return menu->IsRowShown(Summary::kCasualties); }},
        {"total", 100, [&] { return menu->IsRowShown(Summary::kTotal) && Shown(*menu, "panel_total_line"); }},
        {"sub-panel", 125,
         [&] { return Shown(sub, "panel_mission_sum") && Shown(sub, "label_territory_sum"); }},
        {"new stars", 174, [&] { return sub.GetStars().CountLit() == 2; }},
        {"continue", 199, [&] { return sub.IsContinueShown(); }},
    };
    // The count runs on from event to event, so the events have to be listed in the order they
    // happen. The limit of 400 ends the loop when one never comes.
    int frame = 0;
    for (const Event& event : events) {
        SCOPED_TRACE(event.label);
        while (!event.happened() && frame < 400) {
            Frames(1);
            ++frame;
        }
        EXPECT_EQ(frame, event.frame);
    }
    // "Continue" appears without a cue, which is why seven steps make six.
    EXPECT_EQ(ShowCues(), 6u) << "four rows, the panel and the stars";
    EXPECT_EQ(menu->GetStep(), Summary::kWaiting);
    EXPECT_FALSE(menu->closed);
}

// One press starts the skip with one cue; the rest comes one step a frame, without cues; more presses
// change nothing.
TEST_F(MissionSummaryMenuTest, SkippingRunsOneStepAFrameAfterOneCue)
{
    Location(2, 0, 1);
    const auto menu = Open();
    // Frame 30 lies between the first row at 25 and the second at 50, so the skip starts with one
    // row shown.
    Frames(30);
    ASSERT_TRUE(menu->IsRowShown(Summary::kObjectives));
    ASSERT_FALSE(menu->IsRowShown(Summary::kMasterLoot));
    const size_t before = ShowCues();
    Press("skip");
    EXPECT_TRUE(menu->IsSkipping());
    // The cue is requested by the press itself, before any frame has run.
    EXPECT_EQ(ShowCues(), before + 1);
    Frames(1);
    EXPECT_TRUE(menu->IsRowShown(Summary::kMasterLoot));
    EXPECT_FALSE(menu->IsRowShown(Summary::kCasualties));
    Press("menu_accept");
    // Five steps are left after the loot: casualties, total, sub-panel, new stars and "continue",
    // one for each frame. The accept pressed before them neither adds a step nor closes the menu.
    Frames(5);
    EXPECT_EQ(menu->GetStep(), Summary::kWaiting);
    EXPECT_EQ(ShowCues(), before + 1);
    EXPECT_TRUE(menu->GetSub().IsContinueShown());
    EXPECT_FALSE(menu->closed);
}

// The panel starts from the reputation before the gain and counts it up when a better best lights its
// stars; without a better best nothing lights and the digits stay.
TEST_F(MissionSummaryMenuTest, TheSubPanelShowsTheGainOfABetterBest)
{
    struct Case
    {
        const char* label;
        int32_t previous, best;
        bool completed;
        size_t litAtFirst, litAtEnd;
        const char* digitsAtFirst;
        const char* digitsAtEnd;
        bool yes, no;
    };
    // The campaign's reputation of 10 already includes the gain, so the panel starts from 10 - (3
    // - 1) = 8 and counts back up to 10. With an equal best the gain is 0 and it starts at 10.
    // Either change label also needs a completed location; otherwise both stay hidden.
    const Case cases[] = {
        {"a better best", 1, 3, true, 1, 3, "8", "10", true, false},
        {"a better best, location not completed", 0, 2, false, 0, 2, "8", "10", false, false},
        {"the same best", 2, 2, true, 2, 2, "10", "10", false, true},
        {"the same best, not completed", 2, 2, false, 2, 2, "10", "10", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        persistent->Reputation = 10;
        Location(4, c.previous, c.best, c.completed);
        const auto menu = Open();
        const MissionSummaryMenuSub& sub = menu->GetSub();
        EXPECT_EQ(sub.GetStars().GetCount(), 4u);
        // Before the new stars light, the row shows the former best; its length is the location's
        // maximum of 4.
        EXPECT_EQ(sub.GetStars().CountLit(), c.litAtFirst);
        Frames(1);
        EXPECT_EQ(Text(sub, "label_territory_sum_digit"), c.digitsAtFirst);
        ASSERT_GT(FramesUntil(*menu, Summary::kContinue), 0);
        EXPECT_EQ(sub.GetStars().CountLit(), c.litAtEnd);
        EXPECT_EQ(Text(sub, "label_territory_sum_digit"), c.digitsAtEnd);
        EXPECT_EQ(Shown(sub, "label_change_yes"), c.yes);
        EXPECT_EQ(Shown(sub, "label_change_no"), c.no);
        if (c.yes) {
            // The one case that shows this label gains 3 - 1 = 2. Only the digit is searched for,
            // so the wording around it may change.
            EXPECT_NE(Text(sub, "label_change_yes").find('2'), std::string::npos);
        }
    }
}

// At the end "continue" and cancel close the summary; a tap only when the menus say so; before the end
// nothing closes it.
TEST_F(MissionSummaryMenuTest, ContinueCancelOrAnAllowedTapCloseAtTheEnd)
{
    struct Case
    {
        const char* label;
        // An action pressed; null for a tap.
        const char* action;
        bool tapContinues;
        bool closes;
    };
    const Case cases[] = {
        {"continue", "menu_accept", false, true},
        {"cancel", "menu_cancel", false, true},
        {"a tap while taps continue", nullptr, true, true},
        {"a tap otherwise", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const test::LentMenuOption option(&MenuDefinition::TapOnMissionCompleteToContinue, c.tapContinues);
        closedCalls = 0;
        Location(1, 0, 1);
        const auto menu = Open();
        // This early press only starts the skip, although the same action closes the menu at the
        // end. Seven steps at one a frame fit into the 8 frames that follow.
        Press("menu_cancel");
        Frames(8);
        ASSERT_EQ(menu->GetStep(), Summary::kWaiting);
        EXPECT_EQ(closedCalls, 0) << "the skip closed nothing";
        if (c.action)
            Press(c.action);
        else
            Tap();
        Frames(60); // the panel's outro, then the summary's
        EXPECT_EQ(closedCalls, c.closes ? 1 : 0);
        // The slot has to agree with the callback: emptied when the summary closed, still filled
        // after a tap that doesn't count.
        EXPECT_EQ(ui->GetSlots().IsFilled(ModalSlot::Summary), !c.closes);
        // Ends whatever the case left open, so that the next one starts with its own summary.
        ui->GetSlots().FinishAll();
    }
}

} // namespace
} // namespace vek
