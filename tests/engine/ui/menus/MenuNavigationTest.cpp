/*
 * Checks how keyboard or pad style menu actions move a focus among the children of one owner, and
 * how the helpers in MenuInput read and consume those actions. Each navigation test builds a row
 * or grid of selectable children, attaches a MenuNavigation to the owner and drives it through
 * HandleInput, Update or direct calls. The results are read from two places that must agree: the
 * focused index and the selected flag of the children.
 */
#include "engine/ui/menus/MenuNavigation.h"

#include "engine/runtime/input/UserInput.h"
#include "engine/ui/menus/MenuInput.h"
#include "engine/ui/menus/MenuItem.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// A focusable child that remembers its selection and activations.
class Target : public MenuItem
{
public:
    Target(MenuItem* parent, const fpRect& rect)
        : MenuItem(nullptr, parent, MenuItemDesc::Empty(), nullptr, 0, rect)
    {
    }
    // The selection is a plain public flag, so a test can set it from outside as a touch would,
    // without telling the navigation.
    bool IsSelected() const override { return selected; }
    void Select() override { selected = true; }
    void Deselect() override { selected = false; }
    void Activate() override { ++activations; }
    bool selected = false;
    int activations = 0;
};

enum class Shape
{
    kRow,
    kGrid,
};

// Indices follow the order of adding: 0 to 2 are the upper row at x 0, 100 and 200, and 3 to 6 the
// lower row, whose last child at x 300 has nothing above it.
std::shared_ptr<MenuItem> Build(Shape shape)
{
    auto owner = std::make_shared<MenuItem>(fpRect(0, 0, 1000, 1000));
    auto add = [&](float x, float y) { owner->AddChild(std::make_shared<Target>(owner.get(), fpRect(x, y, 50, 30))); };
    for (float x : {0.0f, 100.0f, 200.0f})
        add(x, 0);
    // A second row reaching further right.
    if (shape == Shape::kGrid)
        for (float x : {0.0f, 100.0f, 200.0f, 300.0f})
            add(x, 100);
    return owner;
}

// All three flags are set, so the same input serves readers that look for a fresh press and those
// that look for a repeat.
UserInput Press(const char* action)
{
    UserInput input;
    input.GetAction(action).flags = kActionDown | kActionPressed | kActionRepeat;
    return input;
}

// The cast is unchecked and holds only for owners from Build, whose children are all Targets. The
// index must be in range.
Target& At(const MenuItem& owner, int32_t index)
{
    return static_cast<Target&>(*owner.GetChildren()[static_cast<size_t>(index)]);
}

TEST(MenuNavigationTest, DirectionsMoveTheFocusByTheGeometryAndTheWrapFlags)
{
    struct Case
    {
        Shape shape;
        int32_t flags;
        int32_t from;
        const char* key;
        int32_t focus;
        bool handled;
    };
    // From child 2 at the end of the upper grid row, flags 31 wrap to child 0 in the same row,
    // while flags 7 go on to child 6, further right in the row below. In the single row, flags 7
    // wrap at both ends; flags 1 and 0 stop there, and the press is left unhandled. Accept is
    // handled without moving the focus.
    const Case cases[] = {
        {Shape::kRow, 7, 2, "menu_right", 0, true},  {Shape::kRow, 1, 2, "menu_right", 2, false},
        {Shape::kRow, 7, 0, "menu_right", 1, true},  {Shape::kRow, 7, 1, "menu_left", 0, true},
        {Shape::kRow, 7, 0, "menu_left", 2, true},   {Shape::kRow, 0, 0, "menu_left", 0, false},
        {Shape::kRow, 7, 0, "menu_up", 0, false},    {Shape::kGrid, 31, 2, "menu_right", 0, true},
        {Shape::kGrid, 7, 2, "menu_right", 6, true}, {Shape::kGrid, 7, 0, "menu_down", 3, true},
        {Shape::kGrid, 7, 3, "menu_up", 0, true},    {Shape::kGrid, 7, 6, "menu_down", 6, false},
        {Shape::kGrid, 7, 4, "menu_accept", 4, true},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.shape == Shape::kRow ? "row" : "grid") + " flags " +
                                  std::to_string(c.flags) + " from " + std::to_string(c.from) + " " + c.key;
        const auto owner = Build(c.shape);
        MenuNavigation navigation(owner.get());
        navigation.flags = c.flags;
        ASSERT_TRUE(navigation.SetFocus(owner->GetChildren()[static_cast<size_t>(c.from)]));
        UserInput input = Press(c.key);
        EXPECT_EQ(navigation.HandleInput(input), c.handled) << label;
        EXPECT_EQ(navigation.GetFocusedIndex(), c.focus) << label;
        // Exactly one child may be selected, so the one left behind must have been deselected.
        for (int32_t i = 0; i < static_cast<int32_t>(owner->GetChildren().size()); ++i)
            EXPECT_EQ(At(*owner, i).selected, i == c.focus) << label << ", child " << i;
    }
}

TEST(MenuNavigationTest, AcceptWithoutFocusActivatesNothingAndADirectionThenFocusesTheFirst)
{
    const auto owner = Build(Shape::kRow);
    // A frozen child can't take the focus, which makes child 1 the first candidate. The direction
    // press only lands there and doesn't move on to child 2.
    At(*owner, 0).frozen = true;
    MenuNavigation navigation(owner.get());
    UserInput accept = Press("menu_accept");
    EXPECT_FALSE(navigation.HandleInput(accept));
    UserInput right = Press("menu_right");
    EXPECT_TRUE(navigation.HandleInput(right));
    EXPECT_EQ(navigation.GetFocusedIndex(), 1);
    UserInput again = Press("menu_accept");
    EXPECT_TRUE(navigation.HandleInput(again));
    EXPECT_EQ(At(*owner, 1).activations, 1);
}

TEST(MenuNavigationTest, UpdateAdoptsTouchSelectionsAndReplacesALostFocus)
{
    const auto owner = Build(Shape::kRow);
    MenuNavigation navigation(owner.get());
    navigation.Update();
    EXPECT_EQ(navigation.GetFocusedIndex(), 0) << "flag 1 keeps a focus";

    // Two children are selected at this point. The one that isn't the current focus is the
    // newcomer, so Update moves the focus there and deselects the old one.
    At(*owner, 2).selected = true;
    navigation.Update();
    EXPECT_EQ(navigation.GetFocusedIndex(), 2);
    EXPECT_FALSE(At(*owner, 0).selected);

    navigation.SetFocus(owner->GetChildren()[0]);
    // The focus is lost by freezing the focused child. Update passes it to child 1 next to it and
    // not to child 2, which held it before.
    At(*owner, 0).frozen = true;
    navigation.Update();
    EXPECT_EQ(navigation.GetFocusedIndex(), 1) << "the right-hand neighbour takes over";
    EXPECT_FALSE(At(*owner, 0).selected);

    navigation.ClearFocus();
    EXPECT_EQ(navigation.GetFocusedIndex(), -1);
    // Reselect returns to child 1, which had the focus before it was cleared; child 0 is still
    // frozen.
    navigation.Reselect();
    EXPECT_EQ(navigation.GetFocusedIndex(), 1);
}

TEST(MenuNavigationTest, NoFocusableChildKeepsNoFocus)
{
    const auto owner = Build(Shape::kRow);
    for (const auto& child : owner->GetChildren())
        child->disabled = true;
    MenuNavigation navigation(owner.get());
    navigation.Update();
    EXPECT_EQ(navigation.GetFocusedIndex(), -1);
    EXPECT_FALSE(navigation.Move(fpVector2(1, 0)));
    // An item that isn't among the owner's children is refused.
    EXPECT_FALSE(navigation.SetFocus(std::make_shared<Target>(nullptr, fpRect())));
    EXPECT_EQ(navigation.GetFocused(), nullptr);
}

TEST(MenuInputTest, TheMenuActionsAreReadHeldAndConsumed)
{
    UserInput input = Press("menu_cancel");
    EXPECT_TRUE(IsMenuCancelPressed(input));
    EXPECT_FALSE(IsMenuAcceptPressed(input));
    EXPECT_TRUE(InputHasAnyPress(input));
    EXPECT_TRUE(IsAnyMenuActionHeld(input));
    // With the repeat flag alone the action reads as repeated without having been pressed, as for
    // a key that is held.
    input.GetAction("menu_down").flags = kActionRepeat;
    EXPECT_TRUE(IsMenuDownRepeated(input));
    EXPECT_FALSE(IsMenuUpRepeated(input));
    // Consuming clears both the cancel press and the down repeat, so whoever reads the input next
    // finds nothing left.
    ConsumeMenuActions(input);
    EXPECT_FALSE(IsMenuCancelPressed(input));
    EXPECT_FALSE(IsMenuDownRepeated(input));
    EXPECT_FALSE(InputHasAnyPress(input));
}

} // namespace
} // namespace vek
