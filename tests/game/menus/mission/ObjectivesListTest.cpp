/*
 * Checks the on-screen list of mission objectives inside the HUD's status layout: which objectives
 * get a row, the text each shows, and how rows slide, fade and leave. Tests change the list
 * through SetObjective, CompleteObjective, FadeOutAll or HideThisFrame, then step whole frames,
 * because timers and slides advance only in the layout's update. At 60 frames a second the waits
 * are exact frame counts: 18 for a 0.3 s slide, 15 for a 0.25 s fade. Positions are read both as
 * the drawn place and as the slide's target, so a test can tell a row that is moving from one that
 * has arrived.
 */
#include "game/menus/mission/ObjectivesList.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/ui/menus/Menu.h"
#include "engine/ui/widgets/Label.h"
#include "game/menus/mission/ObjectiveEntryItem.h"
#include "game/menus/mission/ObjectiveRowText.h"

#include "../crew/CrewFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace vek::test {
namespace {

constexpr const char* kIcon = "Icons/Symbols/objective_door";

// The HUD's status layout with its objective list, stepped at 1/60 s with a draw after each update.
class ObjectivesListTest : public CrewFixture
{
protected:
    // The list is looked up in the loaded layout, so the tests run on its real rectangle. The menu
    // owns it, and m_list is only a borrowed pointer.
    void SetUp() override
    {
        CrewFixture::SetUp();
        m_status = std::make_unique<Menu>(&m_menu, "UI/ui", "ui_status");
        m_list = m_status->FindChild<ObjectivesList>("objectives_ui_status");
        ASSERT_NE(m_list, nullptr);
    }
    // The menu was built on the fixture's m_menu, so it goes before the base class tears down.
    // m_list dangles from here on.
    void TearDown() override
    {
        m_status.reset();
        CrewFixture::TearDown();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Run(*m_status, 1);
            DrawContext context;
            m_status->Draw(context);
        }
    }
    // Rows are addressed by their present index, which shifts when a row above is removed: after
    // "crates" goes, At(1) is "doors". A missing row throws instead of reading past the end.
    const ObjectivesList::Entry& At(size_t row) const { return m_list->GetEntries().at(row); }
    static float Y(const ObjectivesList::Entry& entry) { return entry.item->GetScreenRect().y; }
    std::string Text(size_t row) const { return At(row).item->GetLabel()->GetDisplayText(); }
    // Three rows without icons, settled and fully faded in.
    void AddThree()
    {
        m_list->SetObjective(1, "deck", "objective_clear_the_deck", "", 0, 3);
        m_list->SetObjective(2, "crates", "objective_clear_the_deck", "", 1, 5);
        m_list->SetObjective(3, "doors", "objective_clear_the_deck", "", 2, 0);
        Frames(30);
    }

    std::unique_ptr<Menu> m_status;
    ObjectivesList* m_list = nullptr;
};

// A target above one gives "(count/target)", a target of zero gives "(count)" if the count is
// positive, and a target of one never shows a counter, even for 7 of 1.
TEST_F(ObjectivesListTest, TheRowTextAddsTheCounterByTarget)
{
    struct Case
    {
        int32_t count;
        int32_t target;
        const char* text;
    };
    const Case cases[] = {
        {4, 5, "Clear the deck (4/5)"}, {2, 5, "Clear the deck (2/5)"}, {5, 5, "Clear the deck (5/5)"},
        {3, 0, "Clear the deck (3)"},   {0, 1, "Clear the deck"},       {1, 1, "Clear the deck"},
        {0, 0, "Clear the deck"},       {-2, 0, "Clear the deck"},      {7, 1, "Clear the deck"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ObjectiveRowText("objective_clear_the_deck", c.count, c.target), c.text)
            << c.count << "/" << c.target;
}

// A row is added while the count is below the target, or with a target of zero once something has
// been counted. Of the seven cases the last four qualify, so ids 4 to 7 become rows 0 to 3.
TEST_F(ObjectivesListTest, OnlyAnObjectiveWithSomethingToShowAddsARow)
{
    struct Case
    {
        int32_t count;
        int32_t target;
        bool added;
    };
    const Case cases[] = {{5, 5, false}, {0, 0, false}, {1, 1, false}, {4, 5, true},
                          {3, 0, true},  {0, 1, true},  {0, 5, true}};
    int32_t id = 0;
    for (const Case& c : cases) {
        ++id;
        EXPECT_EQ(m_list->SetObjective(id, "o" + std::to_string(id), "objective_clear_the_deck", "", c.count,
                                       c.target),
                  c.added)
            << c.count << "/" << c.target;
    }
    ASSERT_EQ(m_list->GetEntries().size(), 4u);
    EXPECT_EQ(Text(0), "Clear the deck (4/5)");
    EXPECT_EQ(Text(1), "Clear the deck (3)");
    EXPECT_EQ(Text(2), "Clear the deck");

    // Found by id or by name, and then updated even to a state that would not have added it.
    EXPECT_FALSE(m_list->SetObjective(4, "renamed", "objective_clear_the_deck", "", 5, 5));
    EXPECT_EQ(Text(0), "Clear the deck (5/5)");
    // Id 99 is unknown, so the name "o5" finds row 1. The false return means that no row was
    // added, not that the update failed.
    EXPECT_FALSE(m_list->SetObjective(99, "o5", "objective_clear_the_deck", "", 4, 0));
    EXPECT_EQ(Text(1), "Clear the deck (4)");
    EXPECT_EQ(m_list->GetEntries().size(), 4u);
}

TEST_F(ObjectivesListTest, RowsStackUpwardsSoThatTheLastEndsEightyBelowTheTop)
{
    m_list->SetObjective(1, "deck", "objective_clear_the_deck", kIcon, 0, 3);
    ASSERT_FALSE(At(0).icon.IsEmpty()) << "the icon comes from the cache";
    m_list->SetObjective(2, "crates", "objective_clear_the_deck", "", 1, 5);
    m_list->SetObjective(3, "doors", "objective_clear_the_deck", "", 2, 0);
    Frames(30);
    const fpRect list = m_list->GetScreenRect();
    const float height = At(2).item->GetRect().height;
    ASSERT_GT(height, 0.0f);
    for (size_t row = 0; row < 3; ++row) {
        EXPECT_FLOAT_EQ(At(row).item->GetScreenRect().x, list.x) << row;
        // Counted from the bottom: row 2 lies one height above the base line, row 0 three heights.
        // The same height is used for all three, so the icon in row 0 must not make it taller.
        EXPECT_FLOAT_EQ(Y(At(row)) + height * float(3 - row), list.y + ObjectivesList::kBaseLine)
            << "row " << row << ", with or without an icon";
        EXPECT_EQ(At(row).moveProgress, 0.0f);
    }
}

TEST_F(ObjectivesListTest, ANewRowSlidesInFromTheBaseLineWithEasing)
{
    m_list->SetObjective(1, "deck", "objective_clear_the_deck", "", 0, 3);
    const fpRect list = m_list->GetScreenRect();
    const float start = list.y + ObjectivesList::kBaseLine;
    EXPECT_FLOAT_EQ(Y(At(0)), start) << "placed at once at the slide's start";
    const float end = At(0).to.y;
    Frames(9);
    EXPECT_NEAR(Y(At(0)), start + (end - start) * 0.5f, 0.01f) << "half-way at half the time";
    Frames(4);
    // The part of the slide still to go after 13 of 18 frames, 5/18. The easing then gives 1 -
    // 0.231 + 0.043, about 0.81 of the way, where a linear slide would be at 0.72. The half-way
    // check alone could not tell the two apart.
    const float p = 1.0f - 13.0f / 18.0f;
    EXPECT_NEAR(Y(At(0)), start + (end - start) * (1.0f - 3.0f * p * p + 2.0f * p * p * p), 0.01f);
    Frames(5);
    EXPECT_FLOAT_EQ(Y(At(0)), end) << "in place after 0.3 s";
}

// Completing starts a 1.25 s timer, and alpha is the time left divided by 0.25, capped at one.
// After 60 frames 0.25 s is left and the row is still opaque; after 68 frames 0.117 s is left,
// giving about 0.47. The row is present at frame 74 and gone by frame 76.
TEST_F(ObjectivesListTest, ACompletedRowLingersFadesAndTheRowsAboveSlideDown)
{
    AddThree();
    const float deckBefore = Y(At(0));
    const float doorsBefore = Y(At(2));
    m_list->CompleteObjective("crates");
    Frames(60);
    ASSERT_EQ(m_list->GetEntries().size(), 3u);
    EXPECT_NEAR(m_list->GetEntryAlpha(At(1)), 1.0f, 1e-4f) << "full alpha for its first second";
    Frames(8);
    EXPECT_NEAR(m_list->GetEntryAlpha(At(1)), (1.25f - 68.0f / 60.0f) / 0.25f, 0.01f);
    EXPECT_NEAR(At(1).item->GetLabel()->GetLayoutNode()->color.a, m_list->GetEntryAlpha(At(1)), 1e-5f)
        << "the label shows it";
    m_list->CompleteObjective("crates");
    EXPECT_NEAR(At(1).fadeTimer, 1.25f - 68.0f / 60.0f, 1e-4f) << "a second complete keeps the timer";
    Frames(6);
    ASSERT_EQ(m_list->GetEntries().size(), 3u) << "still there just before 1.25 s";
    Frames(2);
    ASSERT_EQ(m_list->GetEntries().size(), 2u);
    EXPECT_EQ(At(1).name, "doors");
    EXPECT_EQ(At(1).row, 1) << "renumbered";
    EXPECT_FLOAT_EQ(Y(At(1)), doorsBefore) << "the last row keeps its place";
    EXPECT_FLOAT_EQ(Y(At(0)), deckBefore);
    // The target is already the new place while the row is still drawn at the old one, so the two
    // values bracket the slide checked below.
    const float deckAfter = At(0).to.y;
    EXPECT_FLOAT_EQ(deckAfter - deckBefore, At(1).item->GetRect().height) << "down by one row";
    Frames(9);
    EXPECT_NEAR(Y(At(0)), (deckBefore + deckAfter) / 2.0f, 0.01f);
    Frames(9);
    EXPECT_FLOAT_EQ(Y(At(0)), deckAfter);
}

// FadeOutAll gives waiting rows 0.25 s but leaves a running timer alone. "deck" has used 30 of its
// 75 frames and keeps 0.75 s, so it outlasts the others. Updating "doors" during its fade changes
// the text without rescuing the row.
TEST_F(ObjectivesListTest, FadeOutAllTakesAQuarterSecondAndKeepsFadingRows)
{
    AddThree();
    m_list->CompleteObjective("deck");
    Frames(30);
    m_list->FadeOutAll();
    EXPECT_NEAR(At(0).fadeTimer, 0.75f, 1e-4f) << "already fading";
    EXPECT_FLOAT_EQ(At(1).fadeTimer, 0.25f);
    Frames(9);
    EXPECT_NEAR(m_list->GetEntryAlpha(At(1)), (0.25f - 9.0f / 60.0f) / 0.25f, 1e-3f) << "fading at once";
    // A row fading away is still found and updated.
    m_list->SetObjective(3, "doors", "objective_clear_the_deck", "", 3, 0);
    EXPECT_EQ(Text(2), "Clear the deck (3)");
    Frames(7);
    ASSERT_EQ(m_list->GetEntries().size(), 1u);
    EXPECT_EQ(At(0).name, "deck");
    Frames(30);
    EXPECT_TRUE(m_list->GetEntries().empty());
    EXPECT_TRUE(m_list->GetChildren().empty()) << "the rows left the widget too";
}

// A hide request counts for one frame, so it is repeated before each step. Fourteen steps leave
// 1/15 of the alpha and the fifteenth reaches zero; without requests the list returns at the same
// rate.
TEST_F(ObjectivesListTest, HidingEachFrameFadesTheListOutAndBackInAQuarterSecondEach)
{
    AddThree();
    EXPECT_FLOAT_EQ(m_list->GetAlpha(), 1.0f);
    for (int i = 0; i < 14; ++i) {
        m_list->HideThisFrame();
        Frames(1);
    }
    EXPECT_GT(m_list->GetAlpha(), 0.0f);
    m_list->HideThisFrame();
    Frames(1);
    EXPECT_NEAR(m_list->GetAlpha(), 0.0f, 1e-5f);
    // The entry's alpha includes the list's own, so a row that is not fading vanishes with the
    // list.
    EXPECT_NEAR(m_list->GetEntryAlpha(At(0)), 0.0f, 1e-5f);
    EXPECT_NEAR(m_list->GetLayoutNode()->color.a, 0.0f, 1e-5f);
    Frames(14);
    EXPECT_LT(m_list->GetAlpha(), 1.0f);
    Frames(1);
    EXPECT_NEAR(m_list->GetAlpha(), 1.0f, 1e-5f);
}

TEST_F(ObjectivesListTest, AMovedRectangleSlidesEveryRowAndAStillOneLaysNothingOut)
{
    AddThree();
    const int32_t layouts = m_list->GetLayoutCount();
    Frames(20);
    m_list->SetObjective(2, "crates", "objective_clear_the_deck", "", 1, 5);
    EXPECT_EQ(m_list->GetLayoutCount(), layouts) << "an unchanged update lays nothing out";

    const float before[] = {Y(At(0)), Y(At(1)), Y(At(2))};
    const fpRect& rect = m_list->GetRect();
    m_list->SetRect(fpRect(rect.x, rect.y + 100.0f, rect.width, rect.height));
    Frames(1);
    EXPECT_GT(m_list->GetLayoutCount(), layouts);
    for (size_t row = 0; row < 3; ++row) {
        // The target jumps by the full 100 at the first update, while the drawn row needs the 18
        // frames of a slide to follow.
        EXPECT_FLOAT_EQ(At(row).to.y, before[row] + 100.0f) << row;
        EXPECT_GT(At(row).moveProgress, 0.0f) << "sliding";
    }
    Frames(18);
    for (size_t row = 0; row < 3; ++row)
        EXPECT_FLOAT_EQ(Y(At(row)), before[row] + 100.0f) << row;
    const int32_t settled = m_list->GetLayoutCount();
    Frames(5);
    EXPECT_EQ(m_list->GetLayoutCount(), settled);
    m_list->RequestRelayout();
    EXPECT_EQ(m_list->GetLayoutCount(), settled) << "at the next update";
    Frames(1);
    // The count rises by one for each row laid out, hence three for a single relayout.
    EXPECT_EQ(m_list->GetLayoutCount(), settled + 3);
}

// The centre is that of the drawn text, not of the row's rectangle, and an unknown name returns
// false.
TEST_F(ObjectivesListTest, TheEntryCentreIsTheMiddleOfItsText)
{
    AddThree();
    fpVector2 centre;
    EXPECT_FALSE(m_list->GetEntryCenter("nothing", centre));
    ASSERT_TRUE(m_list->GetEntryCenter("crates", centre));
    const fpRect text = At(1).item->GetLabel()->GetTextBounds();
    ASSERT_GT(text.width, 0.0f);
    EXPECT_FLOAT_EQ(centre.x, text.x + text.width / 2.0f);
    EXPECT_FLOAT_EQ(centre.y, text.y + text.height / 2.0f);
    const fpRect row = At(1).item->GetScreenRect();
    EXPECT_TRUE(centre.y > row.y && centre.y < row.Bottom());
}

} // namespace
} // namespace vek::test
