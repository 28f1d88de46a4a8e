/*
 * Checks a ScrollArea over a column of button rows: dragging, the wheel, following the focus,
 * clipping and the spring that moves the content. Input changes the target and sometimes the
 * velocity, and Update then moves the position towards the target. ResetScroll skips that movement
 * by placing the position on the target at once, which the tests use to start from a known state.
 * Rows count their updates and clicks to show what still reaches them.
 */
#include "engine/ui/widgets/ScrollArea.h"

#include "engine/runtime/input/UserInput.h"
#include "engine/ui/widgets/Button.h"

#include "../LayoutFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace vek {
namespace {

// Counts its updates.
class Row : public Button
{
public:
    explicit Row(MenuItem* parent) : Button(nullptr, parent, MenuItemDesc::Empty(), nullptr) {}
    void Update(const UpdateInfo& info) override
    {
        // Counted before passing on, so the count shows that the area reached this row even while
        // it is clipped.
        ++updates;
        Button::Update(info);
    }
    int updates = 0;
};

// One frame of pointer input.
struct Touch
{
    float x, y;
    bool down, pressed, released, slide;
    // Pointer movement during this frame, independent of x and y; a drag can thus be described
    // without changing the position.
    float dx, dy;
};

class ScrollAreaTest : public ::testing::Test
{
protected:
    // A 100 x 100 area over ten rows 40 high: 300 units to scroll.
    ScrollAreaTest()
    {
        for (int i = 0; i < 10; ++i) {
            auto row = std::make_shared<Row>(area.get());
            // Rows start at 0, 40 and so on up to 360. The content is 400 high, which leaves 300
            // beyond the 100 high view.
            row->SetRect(fpRect(0.0f, 40.0f * static_cast<float>(i), 100.0f, 40.0f));
            row->callback = [this] { ++clicks; };
            area->AddChild(row);
            rows.push_back(row);
        }
    }

    void Frame(const Touch& t, float dt = 1.0f / 60.0f)
    {
        UserInput input;
        input.pointer.position = fpVector2(t.x, t.y);
        // The centre of the first row while the list is at the top, where the drag and tap tests
        // press.
        input.pointer.pressPosition = fpVector2(50.0f, 20.0f);
        input.pointer.down = t.down;
        input.pointer.pressed = t.pressed;
        input.pointer.released = t.released;
        // Derived here so that a press and release in one frame is also flagged as a tap.
        input.pointer.tap = t.pressed && t.released;
        input.pointer.slide = t.slide;
        input.pointer.delta = fpVector2(t.dx, t.dy);
        area->HandleInput(input);
        area->Update(test::Tick(dt));
    }
    void Key(const char* action)
    {
        UserInput input;
        input.GetAction(action).flags = kActionPressed | kActionRepeat;
        area->HandleInput(input);
        area->Update(test::Tick(1.0f / 60.0f));
    }
    void Wheel(float steps)
    {
        UserInput input;
        input.pointer.position = fpVector2(50.0f, 50.0f);
        input.pointer.wheel = steps;
        // No Update follows, so tests can read the target and velocity before the spring changes
        // them.
        area->HandleInput(input);
    }

    // Declared before the rows, which are created in the constructor with this area as their
    // parent.
    std::shared_ptr<ScrollArea> area = std::make_shared<ScrollArea>(fpRect(0.0f, 0.0f, 100.0f, 100.0f));
    std::vector<std::shared_ptr<Row>> rows;
    int clicks = 0;
};

TEST_F(ScrollAreaTest, DragsScrollAlongTheAxisOnly)
{
    const struct
    {
        const char* name;
        // Three sliding frames of -30 give 60 and not 90, because the first one starts the drag
        // without scrolling. Moving the pointer up raises the target.
        float dx, dy, targetAfter;
    } cases[] = {{"horizontal", -30.0f, 0.0f, 0.0f}, {"vertical", 0.0f, -30.0f, 60.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        area->target = fpVector2();
        area->ResetScroll();
        Frame({50, 20, true, true, false, false, 0, 0});
        for (int i = 0; i < 3; ++i)
            Frame({50, 20, true, false, false, true, c.dx, c.dy});
        EXPECT_TRUE(area->IsDragging());
        EXPECT_FLOAT_EQ(area->target.x, 0.0f);
        EXPECT_FLOAT_EQ(area->target.y, c.targetAfter) << "the first sliding frame only starts the drag";
        Frame({50, 20, false, false, true, false, 0, 0});
        EXPECT_FALSE(area->IsDragging());
    }
}

TEST_F(ScrollAreaTest, AShortListCannotScroll)
{
    ScrollArea shortList(fpRect(0.0f, 0.0f, 100.0f, 100.0f));
    auto row = std::make_shared<Row>(&shortList);
    // The row ends at 50, inside the 100 high view, so both scroll limits are zero and clamping
    // brings the target back to zero.
    row->SetRect(fpRect(0.0f, 10.0f, 100.0f, 40.0f));
    shortList.AddChild(row);
    const auto [lo, hi] = shortList.GetContentBounds();
    EXPECT_EQ(lo, fpVector2());
    EXPECT_EQ(hi, fpVector2());
    shortList.target = fpVector2(0.0f, 50.0f);
    shortList.ClampScroll();
    EXPECT_EQ(shortList.target, fpVector2());
    EXPECT_EQ(area->GetContentBounds().second, fpVector2(0.0f, 300.0f));
}

TEST_F(ScrollAreaTest, TheFocusIsFollowedUntilTheWheelTurns)
{
    area->navigation->FocusFirst();
    // Three steps from row 0 reach row 3, whose bottom is at 160; 160 - 100 = 60 is the least
    // scroll that shows it whole.
    for (int i = 0; i < 3; ++i)
        Key("menu_down");
    EXPECT_EQ(area->navigation->GetFocusedIndex(), 3);
    EXPECT_FLOAT_EQ(area->target.y, 60.0f) << "the fourth row's bottom meets the area's";

    // The spring is already moving at this point, so the wheel's kick of 150 has to be compared
    // with the present velocity and not with zero.
    const float velocity = area->GetVelocity().y;
    Wheel(-1.0f);
    EXPECT_FLOAT_EQ(area->target.y, 160.0f);
    EXPECT_FLOAT_EQ(area->GetVelocity().y, velocity + 150.0f);
    // Half a second of updates would pull the target back to 60 if the area were still following
    // the focus.
    for (int i = 0; i < 30; ++i)
        area->Update(test::Tick(1.0f / 60.0f));
    EXPECT_FLOAT_EQ(area->target.y, 160.0f) << "no longer following the focus";
    EXPECT_TRUE(area->IsScrolledByHand());
    // The next navigation step hands control back to the focus.
    Key("menu_down");
    EXPECT_FALSE(area->IsScrolledByHand());
}

TEST_F(ScrollAreaTest, OneWheelStepMovesTheTargetAndKicksTheVelocity)
{
    // Starting at 200 leaves room for the full step of 100 without hitting the upper limit at
    // zero.
    area->target = fpVector2(0.0f, 200.0f);
    area->ResetScroll();
    Wheel(1.0f);
    EXPECT_FLOAT_EQ(area->target.y, 100.0f);
    EXPECT_FLOAT_EQ(area->GetVelocity().y, -150.0f);
    EXPECT_FLOAT_EQ(area->target.x, 0.0f);
}

TEST_F(ScrollAreaTest, ADragTakesThePressFromTheButtonUnderItWhileATapReachesIt)
{
    Frame({50, 20, true, true, false, false, 0, 0});
    EXPECT_TRUE(rows[0]->IsPressed());
    // The first sliding frame starts the drag and by the second the row has lost its press, so the
    // release that follows does not click.
    Frame({50, 20, true, false, false, true, 0, -5});
    Frame({50, 20, true, false, false, true, 0, -5});
    EXPECT_FALSE(rows[0]->IsPressed());
    Frame({50, 20, false, false, true, true, 0, 0});
    EXPECT_EQ(clicks, 0);

    // Puts the list back at the top, so the tap is tested without leftover scroll or velocity.
    area->target = fpVector2();
    area->ResetScroll();
    Frame({50, 20, false, true, true, false, 0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollAreaTest, LockedInputIgnoresDragAndWheelButNotNavigation)
{
    area->inputLocked = true;
    Wheel(-1.0f);
    Frame({50, 20, true, true, false, false, 0, 0});
    // The same gesture that scrolls an unlocked area to 60, so a target of zero shows that the
    // lock stopped it.
    for (int i = 0; i < 3; ++i)
        Frame({50, 20, true, false, false, true, 0, -30});
    EXPECT_FALSE(area->IsDragging());
    EXPECT_FLOAT_EQ(area->target.y, 0.0f);
    area->navigation->FocusFirst();
    Key("menu_down");
    EXPECT_EQ(area->navigation->GetFocusedIndex(), 1);
}

TEST_F(ScrollAreaTest, ChildrenOutOfViewAreClippedButStillUpdate)
{
    // A zero tick places and clips the rows without moving the scroll. Row 2 spans 80 to 120 and
    // crosses the edge at 100, while row 3 begins at 120.
    area->Update(test::Tick(0.0f));
    EXPECT_FALSE(rows[2]->clipped) << "partly in view";
    EXPECT_TRUE(rows[3]->clipped) << "its top touches the area's bottom";
    EXPECT_TRUE(rows[9]->clipped);
    EXPECT_EQ(rows[9]->updates, 1);
    area->target = fpVector2(0.0f, 300.0f);
    area->ResetScroll();
    // Repositions and clips the rows directly, with no Update. Scrolled by 300, row 9 moves from
    // 360 to 60.
    area->ApplyScroll();
    EXPECT_TRUE(rows[0]->clipped);
    EXPECT_FALSE(rows[9]->clipped);
    EXPECT_FLOAT_EQ(rows[9]->GetScreenRect().y, 60.0f);
}

TEST_F(ScrollAreaTest, TheSpringComesToRestOnTheTargetAtEitherFrameRate)
{
    // No focus to follow.
    area->navigation->flags = 0;
    area->navigation->ClearFocus();
    for (const float dt : {1.0f / 60.0f, 1.0f / 30.0f}) {
        SCOPED_TRACE(dt);
        area->target = fpVector2();
        area->ResetScroll();
        // Set after ResetScroll, so the position stays at zero and the spring has the full 250 to
        // travel.
        area->target = fpVector2(0.0f, 250.0f);
        int frames = 0;
        // The exact comparison demands that the spring finally settles on the target instead of
        // creeping ever closer. The frame limit keeps a spring that never rests from hanging the
        // test.
        while ((area->position.y != 250.0f || area->GetVelocity().y != 0.0f) && frames < 600) {
            area->Update(test::Tick(dt));
            ++frames;
        }
        EXPECT_LT(frames, 600) << "at rest within ten seconds";
        EXPECT_FLOAT_EQ(rows[9]->GetScreenRect().y, 360.0f - 250.0f);
    }
}

} // namespace
} // namespace vek
