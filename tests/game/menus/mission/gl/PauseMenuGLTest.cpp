/*
 * Draws the pause menu beside its objectives panel, and the status menu's objectives list, into
 * images and samples pixels at places worked out from the widgets' own rectangles. Two layout
 * units make one pixel, so coordinates are halved before a frame is read. Both tests let the menus
 * run some frames, then draw, and only then sample, because rectangles and picture must belong to
 * the same moment. Samples are compared with the sample art's flat colours or the blue backdrop,
 * and text is checked by counting pixels inside its box.
 */
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/menus/mission/MissionObjectiveItem.h"
#include "game/menus/mission/MissionObjectivesScreen.h"
#include "game/menus/mission/ObjectiveEntryItem.h"
#include "game/menus/mission/ObjectivesList.h"
#include "game/menus/mission/PauseMenu.h"
#include "game/session/campaign/ObjectiveState.h"

#include "../../crew/gl/CrewGLFixture.h"

#include <memory>
#include <vector>

namespace vek {
namespace {

using test::PixelBox;
using test::PixelNear;

// The sample art: the frozen and the idle big button, the check box on and off.
constexpr uint8_t kFrozenButton[4] = {168, 144, 112, 255};
constexpr uint8_t kIdleButton[4] = {143, 165, 187, 255};
constexpr uint8_t kCheckOn[4] = {64, 192, 64, 255};
constexpr uint8_t kCheckOff[4] = {64, 64, 72, 255};
// What a sample reads where no widget has drawn: the first test expects it in the gap beside the
// panel, the second takes any clearly different colour for the icon.
constexpr uint8_t kBlue[4] = {0, 0, 160, 255};

using PauseMenuGL = test::CrewGLFixture;

// The caller chooses the state, so the finished objective is built here too; progress and target
// supply the counter, 1 and 3 giving the "(1/3)" at the end of a row's text.
ObjectiveState Running(const char* name, int32_t progress, int32_t target, int32_t state)
{
    ObjectiveState objective;
    objective.Name = const_string_ref(name);
    objective.Progress = progress;
    objective.Target = target;
    objective.State = state;
    return objective;
}

// Outside a battle the pause menu has no encounter, so its leave button is frozen; its objectives panel is
// drawn first, as the HUD's DrawSubMenus does, with one objective running and one done.
TEST_F(PauseMenuGL, ThePauseMenuBesideItsObjectivesShowsTheFrozenButtonCountersAndADoneRow)
{
    m_persistent->Difficulty = "Regular";
    ObjectiveState deck = Running("clear_the_deck", 1, 3, ObjectiveState::kActive);
    ObjectiveState hold = Running("hold_the_line", 5, 5, ObjectiveState::kDonePresented);
    // Holds only the addresses of the two locals above, which are declared before the screen and
    // so outlive it.
    const std::vector<ObjectiveState*> states{&deck, &hold};
    MissionObjectivesScreen objectives(&m_menu, *m_session,
                                       EncounterDefinition::GetTable().Find("training_wreck"), &states);
    PauseMenu pause(&m_menu, PauseMenu::kSubPanel + 1);
    ASSERT_EQ(objectives.GetRows().size(), 2u);
    const MissionObjectiveItem& running = *objectives.GetRows()[0];
    const MissionObjectiveItem& done = *objectives.GetRows()[1];
    EXPECT_EQ(running.GetLabel()->GetDisplayText(), "Defeat three of the boarders. (1/3)");
    RunFrames(objectives, 20);
    RunFrames(pause, 20);
    const RgbaImage frame = DrawFrame(kClear, [&](DrawContext& context) {
        context.quadBatch->Begin(kBlendAlpha, fpMatrix4::Identity());
        objectives.Draw(context);
        pause.Draw(context);
        context.quadBatch->End();
    });
    // Two levels above the bundle: a bundle at a/b/c puts the image in a/test-home/screens.
    const std::filesystem::path folder =
        std::filesystem::path(VEK_BUNDLE_DIR).parent_path().parent_path() / "test-home/screens";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(WritePng((folder / "pause_menu.png").string(), frame));

    // Samples three pixels in from the rectangle's top left corner: a widget at (400, 300) is read
    // at pixel (203, 153).
    const auto corner = [&frame](const fpRect& rect, const uint8_t(&colour)[4]) {
        return PixelNear(frame, int(rect.x / 2) + 3, int(rect.y / 2) + 3, colour, 4);
    };
    ASSERT_EQ(pause.buttons.size(), 4u);
    EXPECT_TRUE(pause.GetLeaveButton()->frozen);
    EXPECT_TRUE(corner(pause.GetLeaveButton()->GetScreenRect(), kFrozenButton)) << "the leave button";
    EXPECT_TRUE(corner(pause.buttons[3]->GetScreenRect(), kIdleButton)) << "the exit button";
    EXPECT_TRUE(corner(running.GetButton()->GetScreenRect(), kCheckOff));
    EXPECT_TRUE(corner(done.GetButton()->GetScreenRect(), kCheckOn)) << "done";

    // The running row's text is white; the done one's, at alpha 0.4, nowhere near.
    const fpRect runningText = running.GetLabel()->GetScreenRect();
    const fpRect doneText = done.GetLabel()->GetScreenRect();
    const std::vector<int> white =
        CountInside(frame, PixelBox::Of(runningText, 0), {PixelBox::Of(runningText, 0)}, {}, IsWhiteText);
    EXPECT_GT(white[0], 100) << "the text and its counter";
    // Only pure greys from 91 to 169 count, which leaves out coloured art and full white. White at
    // 0.4 over a grey of 48 gives 255 * 0.4 + 48 * 0.6, about 131, well inside the range.
    const std::vector<int> dim = CountInside(
        frame, PixelBox::Of(doneText, 0), {PixelBox::Of(doneText, 0)}, {PixelBox::Of(doneText, 0)},
        [](const uint8_t* p) { return p[0] > 90 && p[0] < 170 && p[0] == p[1] && p[1] == p[2]; });
    EXPECT_GT(dim[0], 50) << "grey: white at 0.4 over the card";
    EXPECT_TRUE(PixelNear(frame, 645, 450, kBlue, 1)) << "nothing between the panel and the buttons";
}

// A row slides up from the list's base line over 0.3 s; half-way its icon stands half-way.
TEST_F(PauseMenuGL, AnObjectiveRowSlidesIntoPlaceWithItsIcon)
{
    Menu status(&m_menu, "UI/ui", "ui_status");
    ObjectivesList* list = status.FindChild<ObjectivesList>("objectives_ui_status");
    ASSERT_NE(list, nullptr);
    RunFrames(status, 20);
    ASSERT_TRUE(
        list->SetObjective(1, "deck", "objective_clear_the_deck", "Icons/Symbols/objective_door", 1, 3));
    const ObjectivesList::Entry& entry = list->GetEntries()[0];
    ASSERT_FALSE(entry.icon.IsEmpty());
    const fpVector2 icon = entry.icon.GetNaturalSize();
    // Middle of the icon's width, taking the icon to start at the list's left edge.
    const float x = list->GetScreenRect().x + icon.x / 2.0f;
    const float start = entry.from.y;
    const float end = entry.to.y;
    // y grows downwards, so the row starts one row height below its final place.
    ASSERT_FLOAT_EQ(start - end, entry.item->GetRect().height);
    const auto draw = [&](const char* name) {
        const RgbaImage frame = DrawItem(status, name);
        return frame;
    };
    const auto inIcon = [&](const RgbaImage& frame, float y) {
        return !PixelNear(frame, int(x / 2), int(y / 2), kBlue, 8);
    };

    // Nine frames are half of the 18 that 0.3 s takes at 60 frames a second.
    RunFrames(status, 9);
    const float middle = (start + end) / 2.0f;
    ASSERT_NEAR(entry.item->GetScreenRect().y, middle, 0.01f);
    const RgbaImage sliding = draw("objectives_sliding");
    // Offsets of 4 and 6 units keep the samples two or three pixels clear of the icon's edges,
    // where rounding could tip the result.
    EXPECT_TRUE(inIcon(sliding, middle + 4.0f)) << "the icon's top, half-way";
    EXPECT_FALSE(inIcon(sliding, middle - 6.0f));
    EXPECT_TRUE(inIcon(sliding, middle + icon.y - 4.0f));

    RunFrames(status, 9);
    const RgbaImage placed = draw("objectives_placed");
    EXPECT_TRUE(inIcon(placed, end + 4.0f)) << "in place";
    // An icon stopped a little more than 6 units short of its place would still cover this point.
    EXPECT_FALSE(inIcon(placed, end + icon.y + 6.0f));
    const fpRect text = entry.item->GetLabel()->GetScreenRect();
    const std::vector<int> white =
        CountInside(placed, PixelBox::Of(text, 0), {PixelBox::Of(text, 0)}, {}, IsWhiteText);
    EXPECT_GT(white[0], 50) << "the row's text beside the icon";
}

} // namespace
} // namespace vek
