#include "game/menus/inventory/LoadoutButton.h"

#include "engine/ui/menus/MenuItem.h"
#include "game/visual/RigidCharacterFactory.h"

#include "../../crew/gl/CrewGLFixture.h"

#include <memory>
#include <string>

namespace vek {
namespace {

using test::PixelNear;

// The sample art: the idle face, the frozen face under the red veil, the new-item marker, the current and
// equipped bands, the rifle's body, the crew icon's and the weapon symbol's fills.
constexpr uint8_t kIdleFace[4] = {143, 165, 187, 255};
constexpr uint8_t kMarker[4] = {64, 224, 255, 255};
constexpr uint8_t kCurrentBand[4] = {64, 192, 64, 255};
constexpr uint8_t kEquippedBand[4] = {58, 88, 120, 255};
constexpr uint8_t kRifleBody[4] = {64, 68, 72, 255};

class LoadoutButtonGL : public test::CrewGLFixture
{
protected:
    void SetUp() override
    {
        test::CrewGLFixture::SetUp();
        m_factory = std::make_unique<RigidCharacterFactory>(m_assets);
        m_root = std::make_shared<MenuItem>(fpRect(0.0f, 0.0f, 1920.0f, 1080.0f));
    }
    void TearDown() override
    {
        m_root.reset();
        m_factory.reset();
        test::CrewGLFixture::TearDown();
    }

    LoadoutButton& Add(int32_t kind, float x, float y)
    {
        auto button =
            std::make_shared<LoadoutButton>(&m_menu, m_root.get(), kind, fpVector2(x, y), m_factory.get());
        m_root->AddChild(button);
        return *button;
    }

    // A layout point in the half-size frame.
    static bool Near(const RgbaImage& frame, float x, float y, const uint8_t (&colour)[4], int tolerance = 4)
    {
        return PixelNear(frame, static_cast<int>(x / 2.0f), static_cast<int>(y / 2.0f), colour, tolerance);
    }

    std::unique_ptr<RigidCharacterFactory> m_factory;
    std::shared_ptr<MenuItem> m_root;
};

TEST_F(LoadoutButtonGL, EachSlotShowsItsItemWithItsMarks)
{
    LoadoutButton& rifle = Add(LoadoutButton::kPlain, 100.0f, 100.0f);
    rifle.SetItem("burst_rifle", false, false, false);
    LoadoutButton& crew = Add(LoadoutButton::kPortrait, 400.0f, 80.0f);
    crew.SetItem("nova", false, false, false);
    LoadoutButton& symbol = Add(LoadoutButton::kPlain, 700.0f, 100.0f);
    symbol.SetItem("Icons/Symbols/icon_weapon", false, false, false);
    LoadoutButton& wrongClass = Add(LoadoutButton::kPlain, 1000.0f, 100.0f);
    wrongClass.SetItem("burst_rifle", false, false, true);
    wrongClass.SetFrozenText("info_error_wrong_weapon_class");
    LoadoutButton& carried = Add(LoadoutButton::kPlain, 1300.0f, 100.0f);
    carried.SetItem("Icons/Symbols/icon_hat", true, true, false);
    LoadoutButton& empty = Add(LoadoutButton::kPlain, 100.0f, 400.0f);
    empty.SetItem("", false, false, false);
    empty.SetEmptyPlace(true);
    RunFrames(*m_root, 3);
    ASSERT_NE(rifle.GetCharacter(), nullptr);
    EXPECT_FALSE(crew.GetIcon().IsEmpty());
    EXPECT_FALSE(symbol.GetIcon().IsEmpty());
    EXPECT_TRUE(wrongClass.frozen);
    EXPECT_TRUE(wrongClass.IsFocusable()) << "a frozen item can still be looked at";
    const RgbaImage frame = DrawItem(*m_root, "loadout_buttons");

    // The rifle fitted into the 200 x 130 button, its body across the centre, the face around it.
    EXPECT_TRUE(Near(frame, 200.0f, 165.0f, kRifleBody, 6));
    EXPECT_TRUE(Near(frame, 106.0f, 200.0f, kIdleFace));
    EXPECT_FALSE(Near(frame, 200.0f, 165.0f, kIdleFace, 20)) << "the character covers the face";
    // The crew icon (120 units at its own size on the 170 high portrait button) and the weapon symbol
    // (48 at its own size on a 130 high button), centred.
    EXPECT_FALSE(Near(frame, 485.0f - 56.0f, 165.0f - 56.0f, kIdleFace, 20)) << "inside the icon's corner";
    EXPECT_TRUE(Near(frame, 485.0f - 70.0f, 165.0f - 70.0f, kIdleFace)) << "outside the icon";
    EXPECT_FALSE(Near(frame, 800.0f - 20.0f, 165.0f - 20.0f, kIdleFace, 20)) << "inside the symbol";
    EXPECT_TRUE(Near(frame, 800.0f - 32.0f, 165.0f - 32.0f, kIdleFace)) << "outside the symbol";
    // The wrong-class rifle under the red veil, with the new marker at its top right.
    const uint8_t* veiled = frame.At(static_cast<int>(1010.0f / 2.0f), static_cast<int>(200.0f / 2.0f));
    EXPECT_GT(veiled[0], veiled[1] + 40) << "reddened";
    EXPECT_TRUE(Near(frame, 1100.0f + 62.0f + 15.0f, 165.0f - 61.0f + 15.0f, kMarker));
    EXPECT_FALSE(Near(frame, 200.0f + 62.0f + 15.0f, 165.0f - 61.0f + 15.0f, kMarker, 40)) << "not new";
    // The carried hat: the equipped band on top, the current band below.
    EXPECT_TRUE(Near(frame, 1320.0f, 104.0f, kEquippedBand));
    EXPECT_TRUE(Near(frame, 1320.0f, 225.0f, kCurrentBand));
    // The empty place: its face alone.
    EXPECT_TRUE(Near(frame, 200.0f, 465.0f, kIdleFace));
}

TEST_F(LoadoutButtonGL, TheNewMarkerFadesOutInHalfASecondOnceSeen)
{
    LoadoutButton& button = Add(LoadoutButton::kPlain, 100.0f, 100.0f);
    button.SetItem("Icons/Symbols/icon_hat", false, false, true);
    RunFrames(*m_root, 2);
    const float markerX = 200.0f + 62.0f + 15.0f, markerY = 165.0f - 61.0f + 15.0f;
    EXPECT_TRUE(Near(DrawItem(*m_root, "loadout_button_new"), markerX, markerY, kMarker));
    button.ClearNew();
    RunFrames(*m_root, 15);
    EXPECT_NEAR(button.GetNewMarkerAlpha(), 0.5f, 0.05f);
    const RgbaImage fading = DrawItem(*m_root, "loadout_button_fading");
    const uint8_t* half = fading.At(static_cast<int>(markerX / 2.0f), static_cast<int>(markerY / 2.0f));
    EXPECT_GT(half[1], kIdleFace[1] + 5) << "half way between the marker and the face";
    EXPECT_LT(half[1], kMarker[1] - 5);
    RunFrames(*m_root, 16);
    EXPECT_EQ(button.GetNewMarkerAlpha(), 0.0f);
    EXPECT_TRUE(Near(DrawItem(*m_root, "loadout_button_seen"), markerX, markerY, kIdleFace));
}

} // namespace
} // namespace vek
