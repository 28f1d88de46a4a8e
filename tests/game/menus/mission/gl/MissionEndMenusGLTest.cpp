#include "engine/ui/menus/MenuItemFactory.h"
#include "engine/ui/widgets/Bar.h"
#include "game/menus/mission/ExperienceRow.h"
#include "game/menus/mission/InfoCardMenu.h"
#include "game/menus/mission/MissionSummaryMenu.h"
#include "game/menus/mission/MissionSummaryMenuSub.h"
#include "game/session/campaign/EncounterProgress.h"
#include "game/session/campaign/Persistent.h"

#include "../../crew/gl/CrewGLFixture.h"

namespace vek {
namespace {

using test::PixelNear;

// The sample art: the summary's rings, the experience bar, its end cap and the row's card.
constexpr uint8_t kLitStar[4] = {240, 208, 64, 255};
constexpr uint8_t kUnlitStar[4] = {112, 112, 120, 255};
constexpr uint8_t kBarFill[4] = {64, 192, 64, 255};
constexpr uint8_t kCard[4] = {48, 48, 48, 255};
constexpr uint8_t kHint[4] = {58, 88, 120, 255};

using MissionEndMenusGL = test::CrewGLFixture;

// A star's ring, sampled on its band to the right of its centre (the ring's band lies 21 to 30 units out).
::testing::AssertionResult RingAt(const RgbaImage& frame, const fpVector2& centre, const uint8_t (&colour)[4])
{
    return PixelNear(frame, static_cast<int>((centre.x + 25.0f) / 2.0f), static_cast<int>(centre.y / 2.0f),
                     colour, 12);
}

TEST_F(MissionEndMenusGL, TheSummarysStarsShowLitAndUnlit)
{
    MissionSummaryValues values;
    values.objectivePointsPossible = 2;
    values.objectivePointsEarned = 1;
    values.location = std::make_shared<EncounterProgress>();
    values.location->MaxReputation = 3;
    values.location->Reputation = 1;
    values.previousBest = 1;
    MissionSummaryMenu menu(&m_menu, values);
    UserInput skip = Pressed("skip");
    menu.HandleInput(skip);
    RunFrames(menu, 40);
    ASSERT_TRUE(menu.IsRowShown(MissionSummaryMenu::kTotal));
    const RgbaImage frame = DrawItem(menu, "mission_summary");

    // Made from the highest count down: the row's rightmost star is the unearned one.
    const SummaryStarRow& objectives = menu.GetStars(MissionSummaryMenu::kObjectives);
    ASSERT_EQ(objectives.GetCount(), 2u);
    EXPECT_TRUE(RingAt(frame, objectives.At(0).GetPosition(), kUnlitStar)) << "the second point, not earned";
    EXPECT_TRUE(RingAt(frame, objectives.At(1).GetPosition(), kLitStar)) << "the first point, earned";
    const SummaryStarRow& total = menu.GetStars(MissionSummaryMenu::kTotal);
    ASSERT_EQ(total.GetCount(), 3u);
    EXPECT_TRUE(RingAt(frame, total.At(2).GetPosition(), kLitStar));
    EXPECT_TRUE(RingAt(frame, total.At(1).GetPosition(), kUnlitStar));
    EXPECT_TRUE(RingAt(frame, total.At(0).GetPosition(), kUnlitStar));

    // The second panel's best, its one star of three lit, shows above the backdrop.
    const SummaryStarRow& best = menu.GetSub().GetStars();
    ASSERT_EQ(best.GetCount(), 3u);
    EXPECT_TRUE(RingAt(frame, best.At(0).GetPosition(), kLitStar));
    EXPECT_TRUE(RingAt(frame, best.At(1).GetPosition(), kUnlitStar));
}

TEST_F(MissionEndMenusGL, ABarHalfwayToItsLevelIsLitOverHalfItsWidth)
{
    MenuItemFactory::RegisterBuiltins();
    ExperienceRow row(&m_menu, nullptr, Nova(), true);
    row.SetRect(fpRect(400.0f, 400.0f, 1000.0f, 100.0f));
    row.SetProgress(100, 300, 1, 200.0f);
    RunFrames(row, 2);
    const RgbaImage frame = DrawItem(row, "experience_row");

    const fpRect bar = row.GetBar()->GetScreenRect();
    ASSERT_FLOAT_EQ(row.GetBar()->GetValue(), 0.5f);
    const int y = static_cast<int>((bar.y + bar.height / 2.0f) / 2.0f);
    const auto at = [&bar](float share) { return static_cast<int>((bar.x + bar.width * share) / 2.0f); };
    EXPECT_TRUE(PixelNear(frame, at(0.05f), y, kBarFill, 8));
    EXPECT_TRUE(PixelNear(frame, at(0.4f), y, kBarFill, 8));
    EXPECT_TRUE(PixelNear(frame, at(0.7f), y, kCard, 8)) << "past the fill the row's card shows";
    EXPECT_TRUE(PixelNear(frame, at(0.95f), y, kCard, 8));
}

// The second of three slides: its own hint box shows on the card, which the first slide lacks.
TEST_F(MissionEndMenusGL, TheSecondSlideOfThreeShowsItsOwnParts)
{
    MenuItemFactory::RegisterBuiltins();
    InfoCardMenu cards(&m_menu);
    cards.ShowCards("tutorial_aiming");
    RunFrames(cards, 12);
    const MenuItem* hint = cards.GetCard()->FindChild<MenuItem>("panel_hint");
    ASSERT_NE(hint, nullptr);
    const fpRect box = hint->GetScreenRect();
    const int x = static_cast<int>((box.x + box.width / 2.0f) / 2.0f);
    const int y = static_cast<int>((box.y + box.height / 2.0f) / 2.0f);
    EXPECT_TRUE(PixelNear(DrawItem(cards, "info_card_slide_1"), x, y, kCard, 8)) << "no hint on the first";

    cards.SetSlide(+1);
    RunFrames(cards, 2);
    const RgbaImage frame = DrawItem(cards, "info_card_slide_2");
    EXPECT_EQ(cards.GetSlide(), 1);
    EXPECT_TRUE(PixelNear(frame, x, y, kHint, 8)) << "the hint box of slides 2 and 3";
}

} // namespace
} // namespace vek
