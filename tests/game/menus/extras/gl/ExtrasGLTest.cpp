/*
 * Draws the extras and the credits and compares the frame's pixels with rectangles computed in
 * virtual units. PixelX and PixelY turn those units into pixels of the current screen, so
 * UseScreen has to come before any conversion and before the menus are made. The column test
 * measures the button faces and what lies beside them; the credits test finds the white text of a
 * row, lets it scroll and finds it again.
 */
#include "engine/ui/widgets/CompoundButton.h"
#include "game/menus/extras/CreditsMenu.h"
#include "game/menus/extras/ExtrasMenu.h"
#include "game/menus/frontend/LogoFade.h"
#include "game/menus/frontend/MainMenu.h"

#include "../../../../support/Contrast.h"
#include "../../gl/FrontEndGLFixture.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vek {
namespace {

// Two pixels per four units: a text line of the credits is a dozen pixels tall.
constexpr iVector2 kHalfScreen(960, 540);

// Virtual units to the frame's pixels, along one axis of screen 0.
int PixelX(float units)
{
    const Screen& screen = Screen::Get(0);
    // The visible area's origin maps to pixel 0. At a scale of 0.5 a point 100 units to its right
    // falls on pixel 50.
    return static_cast<int>(std::lround((units - screen.visibleRect.x) * screen.scale));
}
int PixelY(float units)
{
    const Screen& screen = Screen::Get(0);
    return static_cast<int>(std::lround((units - screen.visibleRect.y) * screen.scale));
}

// The bounding box of the white text pixels in the box of pixels; none when there are none.
std::optional<iRect> FindWhite(const RgbaImage& frame, const iRect& box)
{
    // Starts inside out, with left and top past the box and right and bottom at -1, so the first
    // white pixel sets all four. Coordinates are clipped to 0 or more, hence a right still below 0
    // means that nothing was found.
    int left = box.x + box.width, top = box.y + box.height, right = -1, bottom = -1;
    for (int y = std::max(box.y, 0); y < std::min(box.y + box.height, frame.size.y); ++y)
        for (int x = std::max(box.x, 0); x < std::min(box.x + box.width, frame.size.x); ++x) {
            const uint8_t* p = frame.At(x, y);
            // All three channels have to reach 240. Dimmer pixels at a letter's edge are left out,
            // so the box can be slightly smaller than the text.
            if (p[0] < 240 || p[1] < 240 || p[2] < 240)
                continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    if (right < 0)
        return std::nullopt;
    // Both ends are inclusive: white from x 10 to 14 gives a width of 5.
    return iRect(left, top, right - left + 1, bottom - top + 1);
}

class ExtrasGL : public test::FrontEndGLFixture
{
protected:
    template <class T> static T* Current(const Menus& menus)
    {
        return dynamic_cast<T*>(menus.GetSwitcher().GetCurrent().get());
    }
    // From the main menu through the extras' outro-and-intro switches.
    ExtrasMenu* OpenExtras(Menus& menus)
    {
        MainMenu* main = Current<MainMenu>(menus);
        EXPECT_NE(main, nullptr);
        // ASSERT_NE returns without a value and cannot be used in a function with a result, so the
        // null case is left by hand.
        if (!main)
            return nullptr;
        main->OnExtras();
        Run(menus, 30);
        return Current<ExtrasMenu>(menus);
    }
};

TEST_F(ExtrasGL, TheExtrasColumnStandsAtItsComputedRectanglesInEveryWindowShape)
{
    // A 16:9 window, a much wider one and one taller than wide.
    for (const iVector2& window : {kHalfScreen, iVector2(2560, 1080), iVector2(600, 700)}) {
        SCOPED_TRACE(testing::Message() << window.x << "x" << window.y);
        UseScreen(window);
        const auto menus = MakeEntered();
        ExtrasMenu* extras = OpenExtras(*menus);
        ASSERT_NE(extras, nullptr);
        const RgbaImage frame = Draw(*menus);

        const fpRect& menu = extras->GetScreenRect();
        const float centreX = menu.x + LogoFade::GetMenuCentreX(menu);
        const size_t n = extras->buttons.size();
        ASSERT_EQ(n, 3u);
        for (size_t i = 0; i < n; ++i) {
            const CompoundButton& button = *extras->buttons[i];
            const float width = 420.0f, height = 80.0f;
            // The column is centred on the full menu height, and with three buttons i - 1 gives
            // -1, 0 and 1 pitches from the middle.
            const fpRect expected(centreX - width / 2.0f,
                                  menu.y + (menu.height - height) / 2.0f +
                                      (static_cast<float>(i) - 1.0f) *
                                          (height + static_cast<float>(extras->spacing)),
                                  width, height);
            const fpRect& placed = button.GetScreenRect();
            EXPECT_NEAR(placed.x, expected.x, 0.5f) << i;
            EXPECT_NEAR(placed.y, expected.y, 0.5f) << i;
            EXPECT_NEAR(placed.width, width, 0.5f) << i;
            EXPECT_NEAR(placed.height, height, 0.5f) << i;

            const int left = PixelX(expected.x), top = PixelY(expected.y);
            const int right = PixelX(expected.Right()), bottom = PixelY(expected.Bottom());
            // Measured two pixels inside the edges, so that rounding or a soft border does not
            // bring the background into the face colour.
            const test::TextContrast face = test::MeasureTextContrast(
                frame, iRect(left + 2, top + 2, right - left - 4, bottom - top - 4));
            EXPECT_GT(test::RelativeLuminance(face.face), 0.05) << "the button's face fills it: " << face;
            EXPECT_GT(face.textPixels, 20) << "with its caption: " << face;
            // Just outside its left and right edges lies what is behind the column.
            for (const int x : {left - 3, right + 2}) {
                // Right is the first pixel outside the button, so left - 3 and right + 2 are both
                // the third pixel out.
                const uint8_t* p = frame.At(x, (top + bottom) / 2);
                EXPECT_NE(test::Rgb({p[0], p[1], p[2]}), face.face) << "button " << i << " at x " << x;
            }
        }
    }
}

TEST_F(ExtrasGL, TheCreditsTwoColumnRowsSitInTheirCellsAndRise80UnitsASecond)
{
    UseScreen(kHalfScreen);
    const auto menus = MakeEntered();
    ExtrasMenu* extras = OpenExtras(*menus);
    ASSERT_NE(extras, nullptr);
    extras->OnCredits();
    Run(*menus, 30);
    const CreditsMenu* credits = Current<CreditsMenu>(*menus);
    ASSERT_NE(credits, nullptr);

    const auto firstTwoColumns = std::find_if(credits->GetRows().begin(), credits->GetRows().end(),
                                              [](const CreditsRow& row) { return row.columns == 2; });
    ASSERT_NE(firstTwoColumns, credits->GetRows().end()) << "the sample credits have two-column rows";
    // A copy, so the row's top and height stay fixed while the menu scrolls; rowTop reads the
    // moving offset anew on each call.
    const CreditsRow row = *firstTwoColumns;
    const fpRect& area = credits->GetScrollArea();
    const auto rowTop = [&] { return area.y + row.top - credits->GetScrollOffset(); };
    // Up to the middle of the screen, in steps of 8 units.
    for (int i = 0; i < 400 && rowTop() > 500.0f; ++i)
        Run(*menus, 1, 0.1f);
    // Catches a scroll that stalls: the loop gives up after 400 steps, which at 8 units each are
    // 3200 units.
    ASSERT_LE(rowTop(), 500.0f);

    const auto cells = [&](const RgbaImage& frame) {
        const float half = area.width / 2.0f;
        // The band follows the row's current offset, so the same lambda finds the text again after
        // it has risen.
        const int top = PixelY(rowTop()), bottom = PixelY(rowTop() + row.height);
        std::optional<iRect> found[2];
        for (int cell = 0; cell < 2; ++cell) {
            // The first cell's right edge and the second one's left edge are the same pixel, and
            // FindWhite leaves the right edge out, so no pixel counts for both.
            const int left = PixelX(area.x + cell * half), right = PixelX(area.x + (cell + 1) * half);
            found[cell] = FindWhite(frame, iRect(left, top, right - left, bottom - top));
        }
        return std::make_pair(found[0], found[1]);
    };
    const auto [leftCell, rightCell] = cells(Draw(*menus));
    ASSERT_TRUE(leftCell && rightCell) << "a text in each cell";
    // The sample aligns the left text to its cell's right edge and the right one to its cell's left edge.
    const float middle = area.x + area.width / 2.0f;
    // The left text's exclusive right end and the right text's start lie one margin either side of
    // the middle; 3 pixels allow for the gap between a glyph and its box.
    EXPECT_NEAR(leftCell->x + leftCell->width, PixelX(middle - CreditsLayout::kCellMargin), 3);
    EXPECT_NEAR(rightCell->x, PixelX(middle + CreditsLayout::kCellMargin), 3);
    EXPECT_GE(leftCell->x, PixelX(area.x + CreditsLayout::kCellMargin));
    EXPECT_LE(rightCell->x + rightCell->width, PixelX(area.Right() - CreditsLayout::kCellMargin));

    Run(*menus, 5, 0.1f);
    const auto [leftLater, rightLater] = cells(Draw(*menus));
    ASSERT_TRUE(leftLater && rightLater);
    // Five frames of 0.1 s at 80 units a second are 40 units, or 20 pixels at half scale.
    const float rise = 40.0f * Screen::Get(0).scale;
    EXPECT_NEAR(leftCell->y - leftLater->y, rise, 1.0) << "half a second at 80 units a second";
    EXPECT_NEAR(rightCell->y - rightLater->y, rise, 1.0);
    EXPECT_EQ(leftLater->x, leftCell->x) << "straight up";
}

} // namespace
} // namespace vek
