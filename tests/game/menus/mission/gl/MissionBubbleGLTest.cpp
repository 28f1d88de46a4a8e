#include "engine/ui/widgets/Label.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/menus/mission/MissionHeader.h"
#include "game/session/campaign/Persistent.h"

#include "../../crew/gl/CrewGLFixture.h"
#include "../MissionFixture.h"

namespace vek {
namespace {

using test::PixelBox;
using test::PixelNear;

// The sample art: the bubble's frame, its orange pointer corner, and the stars lit and unlit.
constexpr uint8_t kFrameColour[4] = {40, 60, 90, 255};
constexpr uint8_t kPointerCorner[4] = {224, 160, 48, 255};
constexpr uint8_t kLitStar[4] = {240, 208, 64, 255};
constexpr uint8_t kUnlitStar[4] = {80, 80, 88, 255};
constexpr uint8_t kBlue[4] = {0, 0, 160, 255};

using MissionBubbleGL = test::MissionFixtureOn<test::CrewGLFixture>;

TEST_F(MissionBubbleGL, TheBubbleStandsBelowRightOfTheShipsNodeAndPointsAtIt)
{
    // The pirate den, worth three stars of which one is earned; the ship rests on it.
    m_persistent->Encounters["pirate_space"].MaxReputation = 3;
    m_persistent->Encounters["pirate_space"].Reputation = 1;
    StandAt(test::kPirateDen);
    // The den prefers the bottom left; with the camera freed the bubble chooses its side, and the screen's
    // left edge turns it right.
    m_world->freeCamera = true;
    const auto screen = MakeScreen();
    RunFrames(*screen, 20);
    ASSERT_FLOAT_EQ(screen->GetPanel().GetFade(), MissionInfoPanel::kFadeTime);
    const RgbaImage frame = DrawItem(*screen, "mission_bubble");

    // The node stands at (430, 150) of the layout: the bubble's corner at (530, 250), in pixels (265, 125).
    const fpRect bubble = Bubble(*screen).FindChildByName("frame_border")->GetScreenRect();
    ASSERT_FLOAT_EQ(bubble.x, 530.0f);
    ASSERT_FLOAT_EQ(bubble.y, 250.0f);
    EXPECT_TRUE(PixelNear(frame, 270, 130, kPointerCorner, 4)) << "the pointer part, at the top left";
    EXPECT_TRUE(PixelNear(frame, 263, 123, kBlue, 1)) << "nothing above left of the bubble";
    const int right = static_cast<int>(bubble.Right() / 2.0f);
    EXPECT_FALSE(PixelNear(frame, right - 5, 130, kPointerCorner, 40)) << "the other corners are plain";
    EXPECT_TRUE(PixelNear(frame, 300, 140, kFrameColour, 4)) << "the frame's inside";

    // Stars rightmost in the row; the leftmost of the three lit.
    std::vector<MissionInfoPanel::IconEntry> stars;
    for (const auto& entry : screen->GetPanel().GetIcons())
        if (entry.icon->GetSprite()->GetName() == "mission_stars")
            stars.push_back(entry);
    ASSERT_EQ(stars.size(), 3u);
    for (const auto& star : stars) {
        const fpVector2 at = star.icon->GetPosition();
        const bool leftmost = star.offset == stars.back().offset;
        EXPECT_TRUE(PixelNear(frame, static_cast<int>(at.x / 2), static_cast<int>(at.y / 2),
                              leftmost ? kLitStar : kUnlitStar, 4))
            << "the star at offset " << star.offset;
    }
}

TEST_F(MissionBubbleGL, TheHeaderShowsTheTitleAndTheRowAlongTheTop)
{
    auto encounter = std::make_shared<EncounterDefinition>();
    encounter->localizedNameId = const_string_ref("encounter_pirate_raid");
    encounter->sharedLocationName = const_string_ref("test_location");
    encounter->missionType = EncounterKind::Zarpo;
    encounter->characterLimit = 0;
    m_persistent->Encounters["test_location"].MaxReputation = 2;
    m_persistent->Encounters["test_location"].Reputation = 1;
    MissionHeader header(&m_menu, *m_session, encounter);
    RunFrames(header, 12);
    const RgbaImage frame = DrawItem(header, "mission_header");

    const fpRect title = header.FindChildByName("label_header")->GetScreenRect();
    const std::vector<int> white =
        CountInside(frame, PixelBox::Of(title, 0), {PixelBox::Of(title, 0)}, {}, IsWhiteText);
    EXPECT_GT(white[0], 50) << "the title";
    // Two stars centred in the row, the left one lit.
    const auto& icons = header.GetPanel().GetIcons();
    ASSERT_EQ(icons.size(), 2u);
    const auto at = [](const MissionInfoPanel::IconEntry& entry) { return entry.icon->GetPosition(); };
    EXPECT_TRUE(PixelNear(frame, int(at(icons[1]).x / 2), int(at(icons[1]).y / 2), kLitStar, 4)) << "left";
    EXPECT_TRUE(PixelNear(frame, int(at(icons[0]).x / 2), int(at(icons[0]).y / 2), kUnlitStar, 4)) << "right";
    EXPECT_LT(at(icons[1]).x, at(icons[0]).x);
    EXPECT_TRUE(PixelNear(frame, 480, 300, kBlue, 1)) << "nothing below the strip";
}

} // namespace
} // namespace vek
