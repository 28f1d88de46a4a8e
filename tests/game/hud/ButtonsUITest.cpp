/*
 * Checks how ButtonsUI fades, times out, replaces and places lists of button hints, and that
 * sending an unchanged list leaves the heap alone. Send() pairs SetHints() with an update for each
 * frame, while Step() alone plays a frame in which nobody sends anything. The allocation test
 * relies on the operator new replaced at the end of the file, which counts into thread-local
 * variables while an AllocationCount is alive. VEK_COUNTS_ALLOCATIONS switches those replacements
 * and that test off together.
 */
#include "game/hud/ButtonsUI.h"
#include "engine/ui/indicators/Indicator.h"

#include "HudFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

// The sanitizers bring an allocator of their own, which a replaced operator new would clash with.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VEK_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// This check has an #if of its own because a compiler without __has_feature could not parse the
// call, even behind a defined() in the same condition.
#define VEK_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef VEK_COUNTS_ALLOCATIONS
#define VEK_COUNTS_ALLOCATIONS 1
#endif

namespace vek::test {
namespace {

// The allocations this thread makes while one is counting.
thread_local bool t_countAllocations = false;
// Both variables have constant initial values, so operator new can read them at any time without
// an initialiser having to run first.
thread_local size_t t_allocations = 0;

// Counts this thread's calls to operator new from its construction to its destruction. Two must
// not overlap: the second resets the count, and whichever ends first stops the counting for both.
class AllocationCount
{
public:
    AllocationCount()
    {
        t_allocations = 0;
        t_countAllocations = true;
    }
    ~AllocationCount() { t_countAllocations = false; }
    size_t Get() const { return t_allocations; }
};

ButtonHint Hint(const std::string& label, const std::string& action)
{
    ButtonHint hint;
    hint.label = label;
    hint.action = action;
    return hint;
}

class ButtonHints : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        buttons = ui->GetButtonsUI();
        ASSERT_NE(buttons, nullptr);
        // The fractions make the rounding visible: the placements are checked against (500, 300).
        session->focusPoint = fpVector2(500.2f, 299.5f);
    }

    void Step(float dt = kHudFrame) { buttons->Update(UpdateInfo{dt, 0.0, false}); }

    // Sends the list each frame for that many frames.
    void Send(const std::vector<ButtonHint>& list, int frames, int32_t mode = ButtonsUI::kRow)
    {
        for (int i = 0; i < frames; ++i) {
            buttons->SetHints(list, mode);
            Step();
        }
    }

    float Alpha() const
    {
        // -1 is no alpha a hint can have, so a check for a set value fails when nothing is shown,
        // instead of reading the front of an empty list.
        return buttons->GetIndicators().empty() ? -1.0f : buttons->GetIndicators().front()->GetColor().a;
    }

    ButtonsUI* buttons = nullptr;
    const std::vector<ButtonHint> two = {Hint("Skip", "skip"), Hint("Open", "activate")};
};

TEST_F(ButtonHints, HintsFadeInStayWhileSentAndFadeOutAfterTheLastCall)
{
    Send(two, 1);
    ASSERT_EQ(buttons->GetIndicators().size(), 2u) << "built at once: nothing was shown";
    Send(two, 12);
    EXPECT_NEAR(Alpha(), 1.0f, 1e-5f) << "in over 0.2 s";
    Send(two, 120);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(buttons->GetRebuilds(), 1) << "an equal list every frame rebuilds nothing";

    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_FLOAT_EQ(Alpha(), 1.0f) << "held for 0.1 s after the last call";
    // The hold of 0.1 s and the fade of 0.2 s end about 18 frames after the last call: after 5 +
    // 11 = 16 something is still there, after 19 nothing is.
    for (int i = 0; i < 11; ++i)
        Step();
    EXPECT_FALSE(buttons->GetIndicators().empty());
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_TRUE(buttons->GetIndicators().empty()) << "gone about 0.3 s after the last call";
    EXPECT_EQ(buttons->GetHints(), two) << "the list stays";
}

TEST_F(ButtonHints, AChangedListFadesTheOldOutFirstAndAnEqualOneKeepsTheMode)
{
    Send(two, 20);
    Send(two, 5, ButtonsUI::kColumn);
    EXPECT_EQ(buttons->GetMode(), ButtonsUI::kRow) << "an equal list does not take a new mode";

    std::vector<ButtonHint> changed = two;
    changed[1].label = "Close";
    Send(changed, 5, ButtonsUI::kColumn);
    EXPECT_EQ(buttons->GetIndicators()[1]->GetText(), "Open") << "the old hints are still fading out";
    // Five frames at 10 per second take off 50 / 60 and leave about 0.17; this fade is twice as
    // fast as the one in.
    EXPECT_NEAR(Alpha(), 1.0f - 5.0f * 10.0f * kHudFrame, 1e-4f);
    Send(changed, 2, ButtonsUI::kColumn);
    EXPECT_EQ(buttons->GetIndicators()[1]->GetText(), "Close") << "rebuilt after 0.1 s";
    EXPECT_EQ(buttons->GetMode(), ButtonsUI::kColumn);
    EXPECT_LE(Alpha(), 5.0f * kHudFrame + 1e-4f);
    Send(changed, 1, ButtonsUI::kColumn);
    EXPECT_GT(Alpha(), 0.0f) << "then fading in";
}

TEST_F(ButtonHints, StyleZeroShowsAtOnceAndADurationKeepsHintsWithoutCalls)
{
    buttons->SetHintsWithStyle(two, ButtonsUI::kRow, 0);
    Step();
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    for (int i = 0; i < 600; ++i)
        Step();
    EXPECT_FLOAT_EQ(Alpha(), 1.0f) << "style 0 never times out";
    // Empties the list of indicators at once, without a fade, so the next call starts with nothing
    // shown.
    buttons->ClearShownHints();
    EXPECT_TRUE(buttons->GetIndicators().empty());

    buttons->SetHintsWithStyleAndDuration(two, ButtonsUI::kRow, 1, 3.0f);
    // 175 frames are 2.92 s, just inside the duration; the 25 after them reach 3.33 s, which
    // leaves room for the fade.
    for (int i = 0; i < 175; ++i)
        Step();
    EXPECT_FLOAT_EQ(Alpha(), 1.0f) << "still there near 3 s";
    for (int i = 0; i < 25; ++i)
        Step();
    EXPECT_TRUE(buttons->GetIndicators().empty()) << "gone after 3 s and the fade";
}

TEST_F(ButtonHints, TheArrangementsPlaceTheHintsBoundsAroundTheirCentres)
{
    const std::vector<ButtonHint> three = {Hint("Skip", "skip"), Hint("Open", "activate"),
                                           Hint("Back", "cancel")};
    const fpVector2 c(500.0f, 300.0f); // the world point, rounded halves away from zero

    Send(three, 2, ButtonsUI::kRow);
    const auto& row = buttons->GetIndicators();
    // Starts with the two gaps of 50 between three hints. Widths of 80, 90 and 70 would make 340,
    // and the row would start at 500 - 170 = 330.
    float total = 100.0f;
    for (const auto& indicator : row)
        total += indicator->GetBounds().width;
    EXPECT_NEAR(row[0]->GetBounds().x, c.x - total / 2.0f, 1e-3f);
    EXPECT_NEAR(row[1]->GetBounds().x, row[0]->GetBounds().Right() + 50.0f, 1e-3f);
    EXPECT_NEAR(row[2]->GetBounds().x, row[1]->GetBounds().Right() + 50.0f, 1e-3f);
    EXPECT_NEAR(row[1]->GetBounds().y + row[1]->GetBounds().height / 2.0f, c.y, 1e-3f);

    // While hints are shown an equal list keeps the old mode, so they are cleared before the same
    // three are sent as a column.
    buttons->ClearShownHints();
    Send(three, 2, ButtonsUI::kColumn);
    const auto& column = buttons->GetIndicators();
    // The first hint is centred on the point, and each later centre has a y smaller by the height
    // of the hint before it.
    float v = c.y;
    for (const auto& indicator : column) {
        const fpRect b = indicator->GetBounds();
        EXPECT_NEAR(b.x + b.width / 2.0f, c.x, 1e-3f);
        EXPECT_NEAR(b.y + b.height / 2.0f, v, 1e-3f);
        v -= b.height;
    }

    buttons->ClearShownHints();
    Send(two, 2, ButtonsUI::kRightColumn);
    const auto& right = buttons->GetIndicators();
    const float stack = right[0]->GetBounds().height + right[1]->GetBounds().height + 75.0f;
    const fpRect panel = buttons->FindChildByName("panel_buttons")->GetScreenRect();
    const float middle = panel.y + panel.height / 2.0f;
    EXPECT_NEAR(right[0]->GetPosition().y, middle - stack / 2.0f, 1e-3f);
    // The step from one hint to the next is the stack's height divided by the two hints, so the
    // second sits at the panel's middle.
    EXPECT_NEAR(right[1]->GetPosition().y, middle - stack / 2.0f + stack / 2.0f, 1e-3f);
    const float widest = std::max(right[0]->GetLabelRect().width, right[1]->GetLabelRect().width);
    EXPECT_NEAR(right[0]->GetPosition().x, panel.Right() - widest, 1e-3f);

    std::vector<ButtonHint> placed = two;
    placed[0].position = fpVector2(100.0f, 200.0f);
    placed[1].position = fpVector2(900.0f, 40.0f);
    Send(placed, 2, ButtonsUI::kOwnPositions);
    for (size_t i = 0; i < placed.size(); ++i) {
        const fpRect b = buttons->GetIndicators()[i]->GetBounds();
        EXPECT_NEAR(b.x + b.width / 2.0f, placed[i].position.x, 1e-3f);
        EXPECT_NEAR(b.y + b.height / 2.0f, placed[i].position.y, 1e-3f);
    }

    buttons->ClearShownHints();
    // The first hint is centred on this anchor and not on its own position of (100, 200), which
    // the list still carries.
    buttons->SetAnchor(fpVector2(640.0f, 360.0f));
    Send(placed, 2, ButtonsUI::kAnchoredColumn);
    const fpRect first = buttons->GetIndicators()[0]->GetBounds();
    EXPECT_EQ(buttons->GetMode(), ButtonsUI::kAnchoredColumn);
    EXPECT_NEAR(first.x + first.width / 2.0f, 640.0f, 1e-3f);
    EXPECT_NEAR(first.y + first.height / 2.0f, 360.0f, 1e-3f);
}

TEST_F(ButtonHints, AnEqualListSentEveryFrameAllocatesNothing)
{
    // With the replacements compiled out the count would stay at 0 and prove nothing.
    if (!VEK_COUNTS_ALLOCATIONS)
        GTEST_SKIP() << "the sanitizer's allocator is not counted";
    Send(two, 20);
    const std::vector<ButtonHint> copy = two; // an equal list, not the one shown
    size_t allocations = 0;
    for (int i = 0; i < 60; ++i) {
        {
            // The inner block ends the count before Step(), so whatever the update allocates is
            // left out.
            const AllocationCount count;
            buttons->SetHints(copy, ButtonsUI::kRow);
            allocations += count.Get();
        }
        Step();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(buttons->GetRebuilds(), 1);

    std::vector<ButtonHint> changed = two;
    // Longer than the buffer that common std::string implementations keep inside the object, so
    // storing it needs the heap. The rising count shows that the zero above comes from a counter
    // that works.
    changed[0].label = "Skip the whole conversation";
    const AllocationCount count;
    buttons->SetHints(changed, ButtonsUI::kRow);
    EXPECT_GT(count.Get(), 0u) << "a changed list is kept, which the count sees";
}

} // namespace
} // namespace vek::test

#if VEK_COUNTS_ALLOCATIONS
// Counts for AllocationCount; the rest of the binary allocates as usual.
void* operator new(std::size_t size)
{
    // The library's default array and nothrow forms call this one, so their allocations are
    // counted too.
    if (vek::test::t_countAllocations)
        ++vek::test::t_allocations;
    // malloc may return null for 0 bytes, which would pass for a failure here, so at least one
    // byte is requested.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

// GCC takes the free below for a mismatch once it sees both replacements inlined together.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// Replaced along with operator new, because memory from malloc has to go back through free, which
// ignores null.
void operator delete(void* memory) noexcept
{
    std::free(memory);
}

// The sized form, which a compiler may call when it knows the object's size; free has no use for
// it.
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
#endif
