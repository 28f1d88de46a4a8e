/*
 * Checks how an IndicatorBar turns a list of entries into buttons, shares its width among them and
 * passes input and time on to them. A test builds a bar from a part name whose attributes choose
 * the layout, hands it entries and updates it before reading the button rectangles. The fixture
 * reports a gamepad as the input device first, so that the hints have glyphs of known size and the
 * expected widths can be worked out by hand. Behaviour that depends on time goes through Run,
 * which keeps one clock for the whole test.
 */
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/runtime/input/InputDevice.h"
#include "engine/runtime/system/System.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/indicators/IndicatorBarButton.h"

#include "../IndicatorFixture.h"
#include "../LayoutFixtures.h"

#include <cmath>

namespace vek {
namespace {

// The horizontal part of a button's rectangle. The defaulted comparison is exact, so expected
// values must be ones that floats hold without rounding.
struct Placed
{
    float x;
    float width;
    friend bool operator==(const Placed&, const Placed&) = default;
};

// GoogleTest finds this overload by argument-dependent lookup and prints readable pairs, not raw
// bytes, when a comparison fails.
void PrintTo(const Placed& p, std::ostream* out)
{
    *out << "(" << p.x << ", " << p.width << ")";
}

class IndicatorBarTest : public test::IndicatorFixture
{
protected:
    void SetUp() override
    {
        IndicatorFixture::SetUp();
        Bind("hint_a", {"Gamepad.A"});
        Bind("hint_b", {"Gamepad.B"});
        Bind("menu_accept", {"Gamepad.A"});
        Bind("menu_cancel", {"Gamepad.B"});
        // Reported before a test makes its bar, so that the gamepad is already the last input seen
        // when the buttons are built.
        System::OnInput(m_gamepad);
    }
    void TearDown() override
    {
        // System keeps the last input beyond the fixture's life; a default one replaces the
        // gamepad so that later tests do not start with it.
        UserInput touch;
        System::OnInput(touch);
    }

    // The part name carries the options, for example buttonfill$center, and Parse turns them into
    // attributes of the descriptor. The bar lies along the bottom of the 500 high screen.
    std::unique_ptr<IndicatorBar> MakeBar(float width, const std::string& part = "indicatorbar_bot")
    {
        MenuItemDesc desc;
        MenuItemDesc::Parse(part, desc);
        auto bar = std::make_unique<IndicatorBar>(&m_context, nullptr, desc, nullptr);
        bar->SetRect(fpRect(0, 400, width, 100));
        return bar;
    }

    // Glyph 40, gap 2 and 10 per label character, plus the button's margin of 60: 18 characters and a
    // padding of 18 give 300.
    static IndicatorBarEntry Hint(const char* action, const char* label)
    {
        IndicatorBarEntry entry(action, "", {});
        entry.text = label;
        return entry;
    }

    // An entry that is hidden has no button and so no place in this list, while an invisible one
    // still shows up here.
    static std::vector<Placed> Places(const IndicatorBar& bar)
    {
        std::vector<Placed> places;
        for (const auto& button : bar.GetButtons())
            places.push_back({button->GetRect().x, button->GetRect().width});
        return places;
    }

    // Steps the bar through the given time at 60 frames a second, input before update. The input
    // is taken by reference because its click flags change along the way.
    void Run(IndicatorBar& bar, UserInput& input, float seconds)
    {
        // The small margin keeps rounding in the summed t from adding a step: 3 * kDt gives
        // exactly three.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kDt) {
            bar.HandleInput(input);
            m_time += kDt;
            UpdateInfo info;
            info.dt = kDt;
            info.time = m_time;
            bar.Update(info);
            // A press or release counts for one step; without this, each step would see a new
            // click.
            input.pointer.ClearClickFlags();
        }
    }

    static constexpr float kDt = 1.0f / 60.0f;
    // Starting at 10 keeps a recorded time apart from 0, the value GetBlinkStart has while no
    // pulse is running. It carries on over several calls of Run.
    double m_time = 10.0;
    UserInput m_gamepad = From(kInputDeviceGamepadXbox);
    // A bar 1000 wide touches both side edges of this screen, which matters for the separators.
    test::ScopedScreen m_screen{fpRect(0, 0, 1000, 500), 1000, 500};
};

const char* const kShort = "Hint A";
const char* const kLong = "Eighteen character";

// The long hint needs 300 and the short one gets the same. At 1000 the pair of 600 is centred on
// the whole bar and starts at 200, clear of the small button. At 600 only 530 is left beside the
// small button, so each hint shrinks to 265 and the pair starts at 70.
TEST_F(IndicatorBarTest, CentredHintsShareTheWidestWidthAndShrinkBesideTheSmallButtons)
{
    for (const auto& [width, expected] :
         {std::pair<float, std::vector<Placed>>{1000.0f, {{0, 70}, {200, 300}, {500, 300}}},
          std::pair<float, std::vector<Placed>>{600.0f, {{0, 70}, {70, 265}, {335, 265}}}}) {
        auto bar = MakeBar(width, "indicatorbar_bot__buttonfill$center");
        ASSERT_TRUE(bar->centreButtons);
        bar->SetDynamicButtonPadding(18.0f);
        bar->SetEntries3(IndicatorBarEntry::MakeCancel({}), Hint("hint_a", kShort), Hint("hint_b", kLong));
        bar->Update(test::Tick(0.0f));
        EXPECT_EQ(Places(*bar), expected) << width;
    }
}

// The small button keeps its 70 and the other 930 is halved, whatever the labels need.
TEST_F(IndicatorBarTest, MaximisedHintsShareWhatTheSmallButtonsLeave)
{
    auto bar = MakeBar(1000.0f, "indicatorbar_bot__buttonfill$maximize");
    bar->SetEntries3(IndicatorBarEntry::MakeCancel({}), Hint("hint_a", kShort), Hint("hint_b", kLong));
    bar->Update(test::Tick(0.0f));
    EXPECT_EQ(Places(*bar), (std::vector<Placed>{{0, 70}, {70, 465}, {535, 465}}));
}

// Here the small button belongs to the run: 70 + 300 + 300 is 670, which leaves 165 on each side.
// Alone, its 70 leaves 465.
TEST_F(IndicatorBarTest, AGroupIsCentredAsOneRun)
{
    auto bar = MakeBar(1000.0f, "indicatorbar_bot__buttonfill$center");
    bar->centreAsGroup = true;
    bar->SetDynamicButtonPadding(18.0f);
    bar->SetEntries3(IndicatorBarEntry::MakeCancel({}), Hint("hint_a", kShort), Hint("hint_b", kLong));
    bar->Update(test::Tick(0.0f));
    EXPECT_EQ(Places(*bar), (std::vector<Placed>{{165, 70}, {235, 300}, {535, 300}}));

    // Small buttons alone are centred too.
    bar->SetEntries(IndicatorBarEntry::MakeCancel({}));
    bar->Update(test::Tick(0.0f));
    EXPECT_EQ(Places(*bar), (std::vector<Placed>{{465, 70}}));
}

// Two small buttons take 140 of a bar that is 100 wide. The hint gets a width of 0, not the -40
// that plain subtraction would give.
TEST_F(IndicatorBarTest, CentredHintsWithoutWidthDoNotDivideByZero)
{
    auto bar = MakeBar(100.0f, "indicatorbar_bot__buttonfill$center");
    bar->SetEntries3(IndicatorBarEntry::MakeCancel({}), IndicatorBarEntry::MakeCancel({}), Hint("", ""));
    bar->Update(test::Tick(0.0f));
    EXPECT_EQ(Places(*bar), (std::vector<Placed>{{0, 70}, {70, 70}, {140, 0}}));
}

TEST_F(IndicatorBarTest, EqualCountsReuseTheButtonsInOrder)
{
    auto bar = MakeBar(1000.0f);
    int calls = 0;
    bar->SetEntries2(IndicatorBarEntry::MakeCancel({}), Hint("hint_a", kShort));
    bar->Update(test::Tick(0.0f));
    // Raw pointers, kept to compare identity after the second list of entries has been set.
    const IndicatorBarButton* first = bar->GetButtons()[0].get();
    const Indicator* glyphs = bar->GetButtons()[1]->GetIndicator();

    IndicatorBarEntry pause("menu_pause", "", [&calls] { ++calls; });
    pause.kind = IndicatorBarEntry::kPause;
    bar->SetEntries2(pause, Hint("hint_a", kShort));
    bar->Update(test::Tick(0.0f));
    // An ASSERT, because `first` would dangle if the button had been replaced, and the lines below
    // read through it.
    ASSERT_EQ(bar->GetButtons()[0].get(), first);
    // A reused button takes over the new action and callback but keeps the kind it was made with.
    EXPECT_EQ(first->GetKind(), IndicatorBarEntry::kBack);
    EXPECT_FALSE(first->GetIcon().IsEmpty());
    EXPECT_EQ(first->GetAction(), "menu_pause");
    first->callback();
    EXPECT_EQ(calls, 1);
    // The same action and label keep their indicator.
    EXPECT_EQ(bar->GetButtons()[1]->GetIndicator(), glyphs);
}

// Without a buttonfill attribute the bar is split evenly: three slots of 300 put the third at 600
// although the second is not seen. Once the second is hidden, two slots of 450 remain.
TEST_F(IndicatorBarTest, AnInvisibleEntryKeepsItsSlotAndAHiddenOneHasNone)
{
    auto bar = MakeBar(900.0f);
    std::vector<IndicatorBarEntry> entries{Hint("hint_a", kShort), Hint("hint_b", kShort), Hint("hint_a", kLong)};
    entries[1].invisible = true;
    bar->SetEntryList(entries);
    bar->Update(test::Tick(0.0f));
    ASSERT_EQ(bar->GetButtons().size(), 3u);
    EXPECT_TRUE(bar->GetButtons()[1]->hidden);
    EXPECT_FLOAT_EQ(bar->GetButtons()[2]->GetRect().x, 600.0f);
    EXPECT_FLOAT_EQ(bar->GetButtonsBounds().width, 900.0f);

    bar->SetEntryHidden(1, true);
    bar->Update(test::Tick(0.0f));
    EXPECT_EQ(Places(*bar), (std::vector<Placed>{{0, 450}, {450, 450}}));
    // An index past the entries changes nothing.
    bar->SetEntryHidden(7, false);
    bar->Update(test::Tick(0.0f));
    EXPECT_EQ(bar->GetButtons().size(), 2u);
}

TEST_F(IndicatorBarTest, AToggledButtonPulsesGlowsWhilePressedAndFadesOnceUntoggled)
{
    auto bar = MakeBar(1000.0f);
    IndicatorBarEntry entry = Hint("hint_a", kShort);
    entry.toggled = true;
    bar->SetEntries(entry);
    UserInput input = m_gamepad;
    // Just before the pulse would start.
    Run(*bar, input, 0.45f);
    // The reference stays valid since no new entries are set after this point.
    IndicatorBarButton& button = *bar->GetButtons()[0];
    EXPECT_FLOAT_EQ(button.GetGlow(), 0.0f);

    // Pressed before the pulse starts: the glow jumps, then grows.
    input.pointer.position = fpVector2(500, 450);
    input.pointer.pressed = true;
    input.pointer.down = true;
    Run(*bar, input, kDt);
    EXPECT_FLOAT_EQ(button.GetGlow(), 0.12f);
    Run(*bar, input, kDt);
    // After the jump to 0.12 the glow grows by one unit per second, hence by kDt for a step.
    EXPECT_NEAR(button.GetGlow(), 0.12f + kDt, 1e-5f);
    EXPECT_EQ(button.GetBlinkStart(), 0.0);

    input.pointer.down = false;
    input.pointer.released = true;
    Run(*bar, input, kDt);
    input.pointer.position = fpVector2(-50, -50);
    // The wait before the pulse starts over after the release: no glow after 0.45 s, some after
    // another 0.3 s.
    Run(*bar, input, 0.45f);
    EXPECT_FLOAT_EQ(button.GetGlow(), 0.0f);
    Run(*bar, input, 0.3f);
    EXPECT_GT(button.GetGlow(), 0.0f);

    // Owners that untoggle the button itself see it fade; a new entry starts it without glow.
    const float before = button.GetGlow();
    button.toggled = false;
    // Fading also runs at one unit per second and stops at 0, so three steps take off 0.05 at
    // most.
    Run(*bar, input, 3 * kDt);
    EXPECT_NEAR(button.GetGlow(), std::max(before - 3 * kDt, 0.0f), 1e-5f);
}

// The watcher adds 1 and the frozen entry would add 10, so the sum tells which callbacks ran. Both
// actions must still read as pressed afterwards, so that other handlers of the same input can use
// them.
TEST_F(IndicatorBarTest, ObserveOnlyLeavesThePressAndFrozenIgnoresIt)
{
    auto bar = MakeBar(1000.0f);
    int presses = 0;
    IndicatorBarEntry watch("menu_accept", "", {}, [&presses] { ++presses; }, {});
    watch.text = "Go";
    watch.observeOnly = true;
    IndicatorBarEntry frozen = Hint("menu_cancel", "Back");
    frozen.frozen = true;
    frozen.click = [&presses] { presses += 10; };
    bar->SetEntries2(watch, frozen);
    bar->Update(test::Tick(0.0f));

    UserInput input = m_gamepad;
    input.GetAction("menu_accept").flags = kActionPressed;
    input.GetAction("menu_cancel").flags = kActionPressed;
    bar->HandleInput(input);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(input.IsPressed("menu_accept"));
    EXPECT_TRUE(input.IsPressed("menu_cancel"));
}

// Two buttons have one separator between them and one at each end, and an end next to the screen's
// edge is left out. A bar from 0 to 1000 keeps 1, one from 100 to 900 keeps 3, and one from 2 to
// 402 loses only its left end.
TEST_F(IndicatorBarTest, SeparatorsStayAwayFromTheScreenEdges)
{
    for (const auto& [rect, expected] : {std::pair<fpRect, int>{fpRect(0, 400, 1000, 100), 1},
                                         std::pair<fpRect, int>{fpRect(100, 400, 800, 100), 3},
                                         std::pair<fpRect, int>{fpRect(2, 400, 400, 100), 2}}) {
        auto bar = MakeBar(rect.width, "indicatorbar_bot__fill$no");
        // MakeBar places the bar at x 0; the case needs its own left edge.
        bar->SetRect(rect);
        bar->SetEntries2(Hint("hint_a", ""), Hint("hint_b", ""));
        QuadBatch batch(64);
        DrawContext context;
        context.quadBatch = &batch;
        bar->Draw(context);
        EXPECT_EQ(batch.GetQuadCount(), expected) << rect.x << " " << rect.width;
        batch.Reset();
    }
}

} // namespace
} // namespace vek
