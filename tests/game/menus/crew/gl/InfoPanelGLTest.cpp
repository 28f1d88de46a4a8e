/*
 * Renders the crew info panel to a half-size screen and compares the pixels with the sample art
 * and the layout. The test fills the panel, runs frames until its picture has arrived and faded
 * in, and draws it once. Single probes then place the card, pictures and icons, and two scans with
 * CountInside require text of the right colour in its labels and none elsewhere.
 */
#include "engine/ui/widgets/Label.h"
#include "game/definitions/items/Rarity.h"
#include "game/menus/crew/InfoPanelCrew.h"

#include "CrewGLFixture.h"

namespace vek {
namespace {

using test::PixelBox;
using test::PixelNear;

// The sample art: the card, and each label picture's box at half its colour.
constexpr uint8_t kCard[4] = {48, 48, 48, 255};
constexpr uint8_t kNovaPicture[4] = {29, 55, 82, 255};
constexpr uint8_t kHitPointsIcon[4] = {96, 24, 24, 255};
constexpr uint8_t kMovementIcon[4] = {24, 80, 96, 255};
constexpr uint8_t kPortrait[4] = {40, 48, 56, 255};
// The clear colour 0xFFA00000 as bytes: red sits in the lowest byte, so 0xA0 is blue 160.
constexpr uint8_t kBlue[4] = {0, 0, 160, 255};

using InfoPanelGL = test::CrewGLFixture;

// A rare crew member's name in the rarity's pink.
bool IsRareName(const uint8_t* p)
{
    // The green ceiling of 150 keeps this apart from IsWhiteText, which needs green above 200, so
    // no pixel counts as both.
    return p[0] > 200 && p[1] > 70 && p[1] < 150 && p[2] > 150;
}

TEST_F(InfoPanelGL, TheCrewPanelWithItsAttributeRowAndItsPictureFadedIn)
{
    const auto panel = std::make_shared<InfoPanelCrew>(&m_menu, *m_session);
    Rarity rare;
    rare.Type = kRarityRare;
    panel->SetInfo("Nova", "class_medic", "perk_field_medic_desc", "Textures/InfoPortraits/crew_nova", rare,
                   250);
    panel->SetPortrait("Textures/Portraits/nova");
    Nova().SetExperience("upgrades", 150);
    panel->SetStats(12, 4, 5, 2, 3, 0, Nova());
    // Each frame first waits for the worker and uploads what it loaded, so twelve frames cover the
    // picture's arrival and its fade.
    RunFrames(*panel, 12);
    ASSERT_FALSE(panel->GetImage().IsEmpty()) << "the picture arrived from the worker";
    ASSERT_FLOAT_EQ(panel->GetImageOpacity(), 1.0f);
    const RgbaImage frame = DrawItem(*panel, "info_panel_crew");

    // The card is 840 x 900 at the top left; the picture (360 x 240 at two thirds) is centred in
    // "panel_image", the portrait (120 x 120) in "panel_portrait" and each attribute icon (32 x 32) in its
    // item's "panel_icon".
    EXPECT_TRUE(PixelNear(frame, 412, 300, kCard, 3)) << "the card, right of the texts";
    EXPECT_TRUE(PixelNear(frame, 700, 300, kBlue, 1)) << "nothing beyond the card";
    // At two thirds the picture is 240 x 160 units, or 120 x 80 pixels; this probe and the next
    // lie 114 x 74 apart, just inside opposite corners.
    EXPECT_TRUE(PixelNear(frame, 153, 123, kNovaPicture, 4)) << "the picture's corner, opaque";
    EXPECT_TRUE(PixelNear(frame, 267, 197, kNovaPicture, 4));
    EXPECT_TRUE(PixelNear(frame, 146, 160, kCard, 3)) << "left of the picture";
    EXPECT_TRUE(PixelNear(frame, 358, 28, kPortrait, 4)) << "the portrait's corner";
    EXPECT_TRUE(PixelNear(frame, 24, 352, kHitPointsIcon, 4)) << "the first attribute's icon";
    EXPECT_TRUE(PixelNear(frame, 121, 352, kMovementIcon, 4)) << "the second, one item to the right";

    const auto labelBox = [&panel](const MenuItem& item, const char* name) {
        return PixelBox::Of(item.FindChildByName(name)->GetScreenRect());
    };
    std::vector<PixelBox> labels;
    std::vector<const char*> names = {"label_class", "label_description", "label_value", "label_exp",
                                      "label_exp_next"};
    for (const char* name : names)
        labels.push_back(labelBox(*panel, name));
    // The attribute labels follow the five named ones, so "label 5" in a failure is the first
    // attribute's.
    for (const auto& item : panel->FindChildByName("panel_attributes")->GetChildren())
        labels.push_back(labelBox(*item, "label_attribute"));
    // Pictures carry white words of their own.
    std::vector<PixelBox> pictures = {PixelBox::Of(panel->FindChildByName("panel_image")->GetScreenRect()),
                                      PixelBox::Of(panel->FindChildByName("panel_portrait")->GetScreenRect()),
                                      PixelBox::Of(panel->FindChildByName("panel_icon_xp")->GetScreenRect())};
    for (const auto& item : panel->FindChildByName("panel_attributes")->GetChildren())
        pictures.push_back(labelBox(*item, "panel_icon"));
    const PixelBox screen{0, 0, test::kHalfWidth - 1, test::kHalfHeight - 1};
    const std::vector<int> white = CountInside(frame, screen, labels, pictures, IsWhiteText);
    for (size_t i = 0; i < white.size(); ++i)
        EXPECT_GT(white[i], 8) << "text in label " << i;
    // No other box is allowed here, so one pink pixel outside the name's label fails the test.
    const std::vector<int> pink =
        CountInside(frame, screen, {labelBox(*panel, "label_name")}, {}, IsRareName);
    EXPECT_GT(pink[0], 20) << "the rare name";
}

} // namespace
} // namespace vek
