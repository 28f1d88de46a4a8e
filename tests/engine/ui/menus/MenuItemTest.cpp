/*
 * Checks how a menu item places its children, passes input, updates and drawing down its tree, and
 * plays segments of its layout sprite. The first tests build trees by hand: a child is constructed
 * with its parent's pointer and then enters the parent's list through AddChild. Counting widgets
 * derived from Panel show which calls got through to them. The later tests build the tree from a
 * small XML layout, where widgets are paired with sprite nodes, and compare rectangles, node
 * positions and frames after Update and Draw.
 */
#include "engine/ui/menus/MenuItem.h"

#include "engine/graphics/batches/DrawContext.h"
#include "engine/runtime/input/UserInput.h"

#include "../LayoutFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vek {
namespace {

// The comparisons are non-fatal, so a wrong rectangle reports each field that is off, and the
// label tells the cases of a table apart.
void ExpectRect(const fpRect& actual, const fpRect& expected, const std::string& label)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x) << label;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << label;
    EXPECT_FLOAT_EQ(actual.width, expected.width) << label;
    EXPECT_FLOAT_EQ(actual.height, expected.height) << label;
}

// Splits a part name as a layout would give it: in panel_x__align$se the name ends at the double
// underscore and the attributes follow.
MenuItemDesc Desc(const std::string& part)
{
    MenuItemDesc desc;
    MenuItemDesc::Parse(part, desc);
    return desc;
}

// The constructor only stores the parent, so AddChild has to follow before the parent knows the
// child. The list then shares ownership with the returned pointer, which lets a test look at a
// child after its removal.
std::shared_ptr<MenuItem> AddPanel(MenuItem& parent, const std::string& part, const fpRect& rect)
{
    auto child = std::make_shared<Panel>(nullptr, &parent, Desc(part), nullptr, 0, rect);
    parent.AddChild(child);
    return child;
}

TEST(MenuItemTest, ChildrenFollowTheAlignmentAndResizeOfAGrownParent)
{
    // The parent was designed at 100 x 50 and is shown at (10, 20) grown by (40, 20).
    const auto parent = std::make_shared<MenuItem>(fpRect(0, 0, 100, 50));
    // Only the shown rectangle changes. The reference stays at 100 x 50, and the growth to hand
    // out is 140 - 100 = 40 by 70 - 50 = 20.
    parent->SetScreenRect(fpRect(10, 20, 140, 70));
    struct Case
    {
        const char* attributes;
        fpRect offset; // relative to the parent's screen origin
    };
    // A centred axis takes half the growth, the far side all of it and the near side none: c gives
    // (20, 10), se (40, 20), nw (0, 0). Each resized side moves outwards by half the growth, so
    // resize$w gives x -20 and width 20. Both parts add up: se with ew starts at 40 - 20 = 20 and
    // is 40 wider. A missing or unknown alignment counts as centred.
    const Case cases[] = {
        {"", {20, 10, 0, 0}},
        {"__align$c", {20, 10, 0, 0}},
        {"__align$n", {20, 0, 0, 0}},
        {"__align$ne", {40, 0, 0, 0}},
        {"__align$e", {40, 10, 0, 0}},
        {"__align$se", {40, 20, 0, 0}},
        {"__align$s", {20, 20, 0, 0}},
        {"__align$sw", {0, 20, 0, 0}},
        {"__align$w", {0, 10, 0, 0}},
        {"__align$nw", {0, 0, 0, 0}},
        {"__align$nw__resize$e", {0, 0, 20, 0}},
        {"__align$nw__resize$n", {0, -10, 0, 10}},
        {"__align$nw__resize$w", {-20, 0, 20, 0}},
        {"__align$nw__resize$s", {0, 0, 0, 10}},
        {"__align$nw__resize$all", {-20, -10, 40, 20}},
        {"__align$c__resize$all", {0, 0, 40, 20}},
        {"__align$se__resize$ew", {20, 20, 40, 0}},
        {"__align$bogus__resize$none", {20, 10, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::string part = std::string("panel_x") + c.attributes;
        const auto child = AddPanel(*parent, part, fpRect(5, 6, 20, 10));
        // The alignment offset already contains the parent's screen origin. For se it is (10 + 40,
        // 20 + 20) = (50, 40), and the child's own (5, 6) then puts it at (55, 46).
        ExpectRect(child->GetAlignmentOffset(),
                   fpRect(10 + c.offset.x, 20 + c.offset.y, c.offset.width, c.offset.height), part);
        ExpectRect(child->GetScreenRect(),
                   fpRect(15 + c.offset.x, 26 + c.offset.y, 20 + c.offset.width, 10 + c.offset.height), part);
        // Removal clears the back pointer, and without a parent the offset falls back to zero. It
        // also leaves the shared parent empty for the next case.
        parent->RemoveChild(child);
        EXPECT_EQ(child->GetParent(), nullptr);
        ExpectRect(child->GetAlignmentOffset(), fpRect(), part + " without a parent");
    }
}

TEST(MenuItemTest, AParentAtItsDesignSizeMovesEveryChildByItsPlaceOnly)
{
    const auto parent = std::make_shared<MenuItem>(fpRect(0, 0, 100, 50));
    parent->SetScreenRect(fpRect(30, 40, 100, 50));
    // Without growth the attributes have nothing to hand out, so each child lands at (30 + 5, 40 +
    // 6) in its own size.
    for (const char* attributes : {"", "__align$se__resize$all", "__align$w__resize$ns", "__align$n__resize$e"}) {
        const auto child = AddPanel(*parent, std::string("p") + attributes, fpRect(5, 6, 20, 10));
        ExpectRect(child->GetScreenRect(), fpRect(35, 46, 20, 10), attributes);
    }
}

TEST(MenuItemTest, RectanglesWithinTheToleranceChangeNothing)
{
    const auto item = std::make_shared<MenuItem>(fpRect(1, 2, 3, 4));
    // Differences of 5e-6 are dropped rather than stored, so the old values must still be there
    // exactly, hence EXPECT_EQ.
    item->SetRect(fpRect(1 + 5e-6f, 2, 3, 4 - 5e-6f));
    EXPECT_EQ(item->GetRect().x, 1.0f);
    EXPECT_EQ(item->GetRect().height, 4.0f);
    item->SetScreenRect(fpRect(1, 2 + 5e-6f, 3, 4));
    EXPECT_EQ(item->GetScreenRect().y, 2.0f);
    // SetRect redefines the design rectangle that growth is measured from, while SetScreenRect
    // changes only what is shown. If the latter touched the reference, the growth would always be
    // zero and aligned children would never move.
    item->SetRect(fpRect(1, 2, 3, 5));
    ExpectRect(item->GetReferenceRect(), fpRect(1, 2, 3, 5), "a real change sets the reference too");
    item->SetScreenRect(fpRect(0, 0, 9, 9));
    ExpectRect(item->GetReferenceRect(), fpRect(1, 2, 3, 5), "the screen rectangle leaves the reference");
}

// Counts what reaches it.
class Probe : public Panel
{
public:
    Probe(MenuItem* parent, std::string name, bool consumes)
        : Panel(nullptr, parent, Desc(std::move(name)), nullptr, 0, fpRect()), m_consumes(consumes)
    {
    }
    // The base call hands the input to the children, but its result is dropped: a probe answers
    // with m_consumes alone, whatever its children did.
    bool HandleInput(UserInput& input) override
    {
        ++inputs;
        MenuItem::HandleInput(input);
        return m_consumes;
    }
    void Update(const UpdateInfo& info) override
    {
        ++updates;
        MenuItem::Update(info);
    }
    // The call is counted before the base decides whether the children are drawn, so a clipped
    // probe still counts its own draw.
    void Draw(DrawContext& context) override
    {
        ++draws;
        MenuItem::Draw(context);
    }
    int inputs = 0, updates = 0, draws = 0;

private:
    bool m_consumes;
};

TEST(MenuItemTest, HiddenSubtreesGetNothingAndClippedOnesOnlySkipTheDraw)
{
    const auto root = std::make_shared<MenuItem>(fpRect(0, 0, 10, 10));
    const auto branch = std::make_shared<Probe>(root.get(), "branch", false);
    root->AddChild(branch);
    const auto leaf = std::make_shared<Probe>(branch.get(), "leaf", false);
    branch->AddChild(leaf);
    UserInput input;
    DrawContext context;

    branch->hidden = true;
    EXPECT_FALSE(root->HandleInput(input));
    // The qualified calls go past the probe's counters straight into the base code. They show that
    // a hidden item holds back its children even when it is updated or drawn directly, not through
    // its parent.
    branch->MenuItem::Update(test::Tick(0.1f));
    branch->MenuItem::Draw(context);
    EXPECT_EQ(branch->inputs + leaf->inputs + leaf->updates + leaf->draws, 0);

    branch->hidden = false;
    // Clipping affects drawing alone: the leaf still gets its input and update, and the branch
    // gets its Draw call but doesn't pass it on.
    branch->clipped = true;
    root->HandleInput(input);
    root->Update(test::Tick(0.1f));
    root->Draw(context);
    EXPECT_EQ(leaf->inputs, 1);
    EXPECT_EQ(leaf->updates, 1);
    EXPECT_EQ(branch->draws, 1);
    EXPECT_EQ(leaf->draws, 0);
}

TEST(MenuItemTest, InputGoesFromTheLastChildToTheFirstUntilOneTakesIt)
{
    const auto root = std::make_shared<MenuItem>(fpRect(0, 0, 10, 10));
    const auto first = std::make_shared<Probe>(root.get(), "first", true);
    const auto second = std::make_shared<Probe>(root.get(), "second", true);
    root->AddChild(first);
    root->AddChild(second);
    UserInput input;
    // Both probes would take the input, so the counts reveal the order: the child added last is
    // asked first and ends the walk.
    EXPECT_TRUE(root->HandleInput(input));
    EXPECT_EQ(second->inputs, 1);
    EXPECT_EQ(first->inputs, 0);
}

// Runs a change to its parent's children once, on its next update or input.
class Meddler : public Probe
{
public:
    using Probe::Probe;
    // The function is moved out before it runs, so it can't run twice. The change may drop this
    // item from its parent's list, and the base call after it still uses the item, so the walk has
    // to keep it alive until it returns.
    void Update(const UpdateInfo& info) override
    {
        std::exchange(change, nullptr)();
        Probe::Update(info);
    }
    bool HandleInput(UserInput& input) override
    {
        std::exchange(change, nullptr)();
        return Probe::HandleInput(input);
    }
    // The empty default lets a meddler without a change pass its first call. After that the
    // function is null, and a further call would throw std::bad_function_call.
    std::function<void()> change = [] {};
};

// The walk has to go over its own copy of the list. Removing children from the live one would
// invalidate the position, and a copy that holds shared pointers keeps a removed child valid until
// its turn is over.
TEST(MenuItemTest, AWalkOverChildrenThatChangeThemGoesOverTheListAsItWas)
{
    for (const bool byInput : {false, true}) {
        const auto root = std::make_shared<MenuItem>(fpRect(0, 0, 10, 10));
        const auto first = std::make_shared<Probe>(root.get(), "first", false);
        root->AddChild(first);
        auto meddler = std::make_shared<Meddler>(root.get(), "meddler", false);
        root->AddChild(meddler);
        const auto last = std::make_shared<Probe>(root.get(), "last", false);
        root->AddChild(last);
        const auto added = std::make_shared<Probe>(root.get(), "added", false);
        // The walk goes last, meddler, first; the meddler is owned by the list alone when it removes itself.
        meddler->change = [&root, &first, &added, self = meddler.get()] {
            self->RemoveFromParent();
            first->RemoveFromParent();
            root->AddChild(added);
        };
        // The weak pointer watches the meddler without owning it. After the reset it must live
        // through its own removal and be gone once the walk has ended.
        const std::weak_ptr<Meddler> watched = meddler;
        meddler.reset();
        UserInput input;
        if (byInput)
            root->HandleInput(input);
        else
            root->Update(test::Tick(0.1f));
        const auto reached = [byInput](const Probe& probe) { return byInput ? probe.inputs : probe.updates; };
        EXPECT_EQ(reached(*last), 1) << byInput;
        // The first child is removed before its turn and is still reached, while the one added
        // during the walk has to wait for the next.
        EXPECT_EQ(reached(*first), 1) << byInput;
        EXPECT_EQ(reached(*added), 0) << byInput;
        EXPECT_TRUE(watched.expired()) << byInput;
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ(root->GetChildren(), (std::vector<std::shared_ptr<MenuItem>>{last, added})) << byInput;
    }
}

TEST(MenuItemTest, FindingChildrenByNameTakesTheLastAndChecksTheType)
{
    const auto root = std::make_shared<MenuItem>(fpRect(0, 0, 10, 10));
    const auto early = AddPanel(*root, "twin", fpRect());
    // Both children are called twin, but only the later one is a Probe, so the typed lookup has to
    // return that one.
    const auto late = std::make_shared<Probe>(root.get(), "twin", false);
    root->AddChild(late);
    AddPanel(*root, "plain", fpRect());
    EXPECT_EQ(root->FindChildByName("twin"), late);
    EXPECT_EQ(root->FindChild<Probe>("twin"), late.get());
    EXPECT_EQ(root->FindChild<MenuItem>("plain")->GetName(), "plain");
    // The name exists but belongs to a plain Panel, so a lookup with the wrong type gives null
    // just like a missing name.
    EXPECT_EQ(root->FindChild<Probe>("plain"), nullptr);
    EXPECT_EQ(root->FindChild<Panel>("missing"), nullptr);

    late->RemoveFromParent();
    EXPECT_EQ(root->FindChildByName("twin"), early);
    // Clearing the list also resets the children's parent pointers. The local pointer keeps the
    // early child alive to show it.
    root->ClearChildren();
    EXPECT_TRUE(root->GetChildren().empty());
    EXPECT_EQ(early->GetParent(), nullptr);
}

TEST(MenuItemTest, FocusHooksFollowTheStateAndCreationFlags)
{
    const auto root = std::make_shared<MenuItem>(fpRect(0, 0, 10, 10));
    const auto item = AddPanel(*root, "item", fpRect());
    EXPECT_TRUE(item->IsFocusable());
    // Each flag is set back before the next is tried, so every one of them has to block the focus
    // on its own.
    for (bool MenuItem::*flag : {&MenuItem::hidden, &MenuItem::frozen, &MenuItem::disabled}) {
        (*item).*flag = true;
        EXPECT_FALSE(item->IsFocusable());
        (*item).*flag = false;
    }
    // Here the creation flag refuses the focus while the three state flags are left alone.
    const auto never =
        std::make_shared<Panel>(nullptr, root.get(), MenuItemDesc::Empty(), nullptr, MenuItem::kNeverFocusable);
    EXPECT_FALSE(never->IsFocusable());
}

// At 10 frames per second a tick of 0.1 seconds is one frame. The parts cover a bounds shape, a
// nested one, a polygon with moving keys and a node without a shape.
constexpr const char* kLayout = R"(<SpriteSet><Sprite Name="screen" Frames="20" FrameRate="10">
    <Animation Name="intro" Range="0-4"/><Animation Name="idle" Range="5-9"/>
    <Node Name="panel_a__align$nw"><Key Frame="0" X="100" Y="50"/><Shape Name="bounds" Rect="0,0,200,100" Color="1,0,0,1"/>
      <Node Name="inner"><Shape Name="bounds" Rect="10,10,20,20"/></Node>
    </Node>
    <Node Name="slider_part" Frames="20"><Key Frame="0" X="100"/><Key Frame="10" X="200"/>
      <Shape Name="outline" Points="0,0 40,0 40,30"/></Node>
    <Node Name="empty"/>
  </Sprite></SpriteSet>)";

class LayoutTest : public ::testing::Test
{
protected:
    // The tree has to be declared before the root widget, which takes a plain pointer to its root
    // node. Destruction runs the other way round, so the widgets go before the nodes they point
    // to.
    test::LayoutTree m_tree{kLayout, "screen"};
    std::shared_ptr<MenuItem> m_root = std::make_shared<MenuItem>(
        nullptr, nullptr, MenuItemDesc::Empty(), m_tree.root.get(), 0, fpRect(0, 0, 1920, 1080));
};

TEST_F(LayoutTest, PartsBecomePanelsTakingTheirRectangleFromTheirBoundsOrFirstPolygon)
{
    ASSERT_EQ(m_root->GetChildren().size(), 3u);
    const auto panel = m_root->FindChildByName("panel_a");
    ASSERT_TRUE(panel);
    ExpectRect(panel->GetScreenRect(), fpRect(100, 50, 200, 100), "bounds");
    EXPECT_EQ(panel->GetAlignment(), kAlignNorthWest);
    EXPECT_FALSE(panel->IsFocusable()) << "a Panel is never focusable";
    EXPECT_FLOAT_EQ(panel->GetBoundsColor(true).g, 0.0f);
    const auto inner = panel->FindChildByName("inner");
    ASSERT_TRUE(inner);
    // Nested bounds add up: the panel's node is at (100, 50), and the inner shape starts 10
    // further on each axis.
    ExpectRect(inner->GetScreenRect(), fpRect(110, 60, 20, 20), "nested bounds");
    // The points (0,0), (40,0) and (40,30) span 40 x 30, placed at the first key's X of 100.
    ExpectRect(m_root->FindChildByName("slider_part")->GetScreenRect(), fpRect(100, 0, 40, 30), "polygon");
    ExpectRect(m_root->FindChildByName("empty")->GetScreenRect(), fpRect(), "no shape");
    EXPECT_FLOAT_EQ(m_root->FindChildByName("empty")->GetBoundsColor(false).r, 1.0f);
}

TEST_F(LayoutTest, NodesFollowTheirWidgetsWhenMoved)
{
    const auto panel = m_root->FindChildByName("panel_a");
    const auto inner = panel->FindChildByName("inner");
    panel->SetScreenRect(fpRect(300, 80, 200, 100));
    DrawContext context;
    m_root->Draw(context);
    EXPECT_FLOAT_EQ(panel->GetLayoutNode()->worldPosition.x, 300.0f);
    EXPECT_FLOAT_EQ(panel->GetLayoutNode()->worldPosition.y, 80.0f);
    ExpectRect(inner->GetScreenRect(), fpRect(310, 90, 20, 20), "the subtree moves along");
    // The inner node has no key of its own, so it sits at the panel's 300. The 10 that the widget
    // has on top comes from its shape.
    EXPECT_FLOAT_EQ(inner->GetLayoutNode()->worldPosition.x, 300.0f);
}

TEST_F(LayoutTest, AnAnimatedPartMovesItsWidgetByItsKeyframes)
{
    const auto part = m_root->FindChildByName("slider_part");
    DrawContext context;
    // Half a second is 5 frames, midway between the key at frame 0 (X 100) and the one at frame 10
    // (X 200), hence 150. The node must show the same 150: the shift of 50 may count only once.
    part->Update(test::Tick(0.5f));
    m_root->Draw(context);
    ExpectRect(part->GetScreenRect(), fpRect(150, 0, 40, 30), "halfway between the keys");
    EXPECT_FLOAT_EQ(part->GetLayoutNode()->worldPosition.x, 150.0f) << "the node draws where its key puts it";
}

TEST_F(LayoutTest, SegmentsEndOnceOrLoopAndUnknownOnesChangeNothing)
{
    std::vector<std::string> finished;
    m_root->onAnimationFinished = [&](const std::string& name) { finished.push_back(name); };
    Sprite& node = *m_root->GetLayoutNode();

    m_root->PlayAnimation("nope", true);
    EXPECT_FALSE(m_root->IsAnimationPlaying());
    EXPECT_EQ(node.currentFrame, 0);

    m_root->PlayAnimation("intro", false);
    EXPECT_TRUE(m_root->IsAnimationPlaying());
    // The intro covers frames 0 to 4, so three ticks reach frame 3, and the fourth reaches the end
    // and reports it.
    for (int i = 0; i < 3; ++i)
        m_root->Update(test::Tick(0.1f));
    EXPECT_TRUE(finished.empty());
    m_root->Update(test::Tick(0.1f));
    EXPECT_EQ(finished, std::vector<std::string>{"intro"});
    EXPECT_EQ(node.currentFrame, 4);
    EXPECT_FALSE(node.playing);
    EXPECT_FALSE(m_root->IsAnimationPlaying());

    // The idle segment starts at frame 5. The fourth tick would reach its last frame, 9, and goes
    // back to 5 instead, without calling the finish callback.
    m_root->PlayAnimation("idle", true);
    for (int i = 0; i < 4; ++i)
        m_root->Update(test::Tick(0.1f));
    EXPECT_EQ(node.currentFrame, 5) << "a looping segment starts over at its end";
    EXPECT_TRUE(m_root->IsAnimationPlaying());
    EXPECT_EQ(m_root->GetAnimationName(), "idle");
    EXPECT_EQ(finished.size(), 1u);

    // SetAnimation switches the segment and its name without counting as playing. The node still
    // runs on, and ten ticks are more than the four it needs to reach its end.
    m_root->SetAnimation("intro");
    EXPECT_FALSE(m_root->IsAnimationPlaying());
    EXPECT_EQ(m_root->GetAnimationName(), "intro");
    for (int i = 0; i < 10; ++i)
        m_root->Update(test::Tick(0.1f));
    EXPECT_EQ(node.currentFrame, 4) << "a switched-to segment plays through and holds its last frame";
    EXPECT_FALSE(node.playing);
    EXPECT_EQ(finished.size(), 1u) << "without a finish callback";
    EXPECT_TRUE(m_root->HasAnimation("idle"));
    EXPECT_FALSE(m_root->HasAnimation("outro"));
}

} // namespace
} // namespace vek
