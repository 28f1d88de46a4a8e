/*
 * Draws the front end's main menu off screen and checks the resulting pixels: caption contrast,
 * the hover look, the logo's place in several window shapes, and the dimming behind a popup. Where
 * a test picks its own window it does so first, then makes the menus, changes their state, runs
 * some frames and draws; measurements come from that last picture. Widget rectangles are in layout
 * units and go through PixelRect before they touch a frame. The helpers above the fixture work on
 * finished images or on pixel positions and know nothing of the menus.
 */
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "game/menus/frontend/MainMenu.h"
#include "game/menus/frontend/SocialMediaBar.h"

#include "../../../support/Contrast.h"
#include "FrontEndGLFixture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace vek {
namespace {

using test::MeasureTextContrast;
using test::TextContrast;

// Only the popup test uses this quarter-size frame; the other tests here set windows of their own
// with UseScreen.
constexpr int kWidth = test::kQuarterWidth;
constexpr int kHeight = test::kQuarterHeight;
constexpr uint8_t kCard[4] = {48, 48, 48, 255};
// The default window's pixels: captions at the size a player first meets them.
constexpr iVector2 kWindow(1280, 720);
// The sample logo: a box of this colour, 640 x 200 units, with its word in white.
constexpr test::Rgb kLogoBox = {20, 26, 36};
constexpr float kLogoWidth = 640.0f;
// Units between the logo and the button column, at the least.
constexpr float kLogoGap = 24.0f;

bool Overlap(const iRect& a, const iRect& b)
{
    // The comparisons are strict, so boxes that merely touch do not overlap: one covering columns
    // 0 to 9 and one starting at 10 give 10 < 10, which is false.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The bounding box of the pixels of the logo's box colour; empty when there are none.
iRect FindLogo(const RgbaImage& frame)
{
    // The bounds start inside out, so the first matching pixel sets all four, and right stays -1
    // when nothing matches.
    int left = frame.size.x, top = frame.size.y, right = -1, bottom = -1;
    for (int y = 0; y < frame.size.y; ++y)
        for (int x = 0; x < frame.size.x; ++x) {
            const uint8_t* p = frame.At(x, y);
            // A channel may be off by 2 at most. A logo dimmed to half, with 36 become 18,
            // therefore does not match and counts as absent.
            bool near = true;
            for (int channel = 0; channel < 3; ++channel)
                near = near && std::abs(p[channel] - kLogoBox[channel]) <= 2;
            if (!near)
                continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    // Right and bottom are the last matching pixels, hence the + 1: columns 10 to 19 make a width
    // of 10.
    return right < 0 ? iRect() : iRect(left, top, right - left + 1, bottom - top + 1);
}

// The brightest red, green or blue of the box.
int Brightest(const RgbaImage& frame, const iRect& box)
{
    // The box is not clamped to the frame, so callers must pass one that lies inside it. An empty
    // box gives 0.
    int brightest = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            for (int channel = 0; channel < 3; ++channel)
                brightest = std::max(brightest, int(frame.At(x, y)[channel]));
    return brightest;
}

// The popup card, 1000 x 600 units at (460, 240), in pixels with a pixel of filtering around it.
bool OnTheCard(int x, int y)
{
    // A pixel is four units here: 460 / 4 = 115 and 1460 / 4 = 365 across, 240 / 4 = 60 and 840 /
    // 4 = 210 down, each widened by one.
    return x >= 114 && x <= 366 && y >= 59 && y <= 211;
}

class MenusGL : public test::FrontEndGLFixture
{
protected:
    static MainMenu* CurrentMainMenu(const Menus& menus)
    {
        // The switcher keeps ownership, so the pointer is good only while the menus live. ASSERT
        // cannot be used in a function that returns a value, so each caller asserts on null
        // itself.
        auto* menu = dynamic_cast<MainMenu*>(menus.GetSwitcher().GetCurrent().get());
        EXPECT_NE(menu, nullptr) << "the front end opens on the main menu";
        return menu;
    }

    // The button's face and caption, inside its edges.
    static TextContrast MeasureButton(const RgbaImage& frame, const CompoundButton& button)
    {
        return MeasureTextContrast(frame, PixelRect(button.GetScreenRect(), 3));
    }

    // The pointer resting over the point, as the mouse reports it, then the frames that show it.
    void HoverAt(Menus& menus, const fpVector2& point)
    {
        // A fresh input each time carries nothing over from an earlier hover.
        UserInput input;
        input.pointer.position = point;
        input.pointer.hover = true;
        menus.HandleInput(input);
        Run(menus, 2);
    }
};

TEST_F(MenusGL, EveryMainMenuCaptionStandsAtLeast4Point5To1AgainstWhatLiesBehindIt)
{
    UseScreen(kWindow);
    const auto menus = MakeEntered();
    const MainMenu* menu = CurrentMainMenu(*menus);
    ASSERT_NE(menu, nullptr);
    const RgbaImage frame = Draw(*menus);

    // Must stop the test on failure: faces.back() below needs at least one button.
    ASSERT_EQ(menu->buttons.size(), 4u);
    std::vector<test::Rgb> faces;
    for (const auto& button : menu->buttons) {
        const TextContrast contrast = MeasureButton(frame, *button);
        SCOPED_TRACE(testing::Message() << "button at y " << button->GetScreenRect().y << ": " << contrast);
        EXPECT_GT(contrast.textPixels, 40) << "a caption is drawn";
        EXPECT_GE(contrast.ratio, 4.5);
        // White on plain black would pass the ratio easily, so the face must also have some light
        // of its own.
        EXPECT_GT(test::RelativeLuminance(contrast.face), 0.05) << "a face, not the black behind the menu";
        faces.push_back(contrast.face);
    }
    // The last button stands for the resting look and counts itself, so two more must match it
    // exactly. One of the four may differ.
    EXPECT_GE(std::count(faces.begin(), faces.end(), faces.back()), 3) << "at least three buttons at rest";

    const SocialMediaBar* bar = menu->GetSocialBar();
    ASSERT_NE(bar, nullptr);
    const auto title = bar->FindChildByName("label_social_hats_title");
    ASSERT_NE(title, nullptr);
    const TextContrast barTitle = MeasureTextContrast(frame, PixelRect(title->GetScreenRect(), 0));
    EXPECT_GT(barTitle.textPixels, 40) << barTitle;
    EXPECT_GE(barTitle.ratio, 4.5) << barTitle;
}

TEST_F(MenusGL, HoveringAButtonGivesItALighterFaceOfItsOwnWithACaptionStillReadable)
{
    UseScreen(kWindow);
    for (const bool toggled : {false, true}) {
        SCOPED_TRACE(toggled ? "toggled" : "idle");
        // New menus for each pass, so neither the toggle nor the hover of the first reaches the
        // second.
        const auto menus = MakeEntered();
        MainMenu* menu = CurrentMainMenu(*menus);
        ASSERT_NE(menu, nullptr);
        CompoundButton& extras = *menu->buttons[2];
        extras.toggled = toggled;
        // The toggled look has to be on screen before the resting face is measured, as both later
        // comparisons lean on it.
        Run(*menus, 2);
        const TextContrast resting = MeasureButton(Draw(*menus), extras);

        const fpRect& rect = extras.GetScreenRect();
        HoverAt(*menus, {rect.x + 10.0f, rect.y + rect.height / 2.0f});
        const TextContrast hovered = MeasureButton(Draw(*menus), extras);

        EXPECT_NE(hovered.face, resting.face) << resting << " / " << hovered;
        // A resting luminance of 0.10 needs more than 0.12 under the pointer, so a barely visible
        // change fails.
        EXPECT_GT(test::RelativeLuminance(hovered.face), test::RelativeLuminance(resting.face) * 1.2)
            << "lighter";
        EXPECT_GE(hovered.ratio, 4.5) << hovered;
        EXPECT_GT(hovered.textPixels, 40) << hovered;

        // Same height, but 200 units left of the button's edge. The face must then match the
        // resting one exactly.
        HoverAt(*menus, {rect.x - 200.0f, rect.y + rect.height / 2.0f});
        EXPECT_EQ(MeasureButton(Draw(*menus), extras).face, resting.face)
            << "the pointer gone, it rests again";
    }
}

TEST_F(MenusGL, InEveryWindowShapeTheLogoShowsWholeUndimmedAndClearOfTheButtonColumn)
{
    const iVector2 windows[] = {kWindow, {800, 600}, {600, 700}, {480, 800}, {2560, 1080}};
    for (const iVector2& window : windows) {
        SCOPED_TRACE(testing::Message() << window.x << "x" << window.y);
        UseScreen(window);
        const auto menus = MakeEntered();
        const MainMenu* menu = CurrentMainMenu(*menus);
        ASSERT_NE(menu, nullptr);
        const RgbaImage frame = Draw(*menus);

        const iRect logo = FindLogo(frame);
        ASSERT_GT(logo.width, 0) << "the logo's box, at its own colour";
        // At two thirds of a pixel per unit, 640 units come to 426.7 pixels, so widths of 425 to
        // 428 pass. A logo cut off at the sides falls short.
        EXPECT_NEAR(logo.width, kLogoWidth * Screen::Get(0).scale, 2.0) << "the whole logo shows";
        // The word runs across the whole logo: each quarter holds some of its white.
        for (int quarter = 0; quarter < 4; ++quarter) {
            // Multiplying before dividing keeps the quarters inside the logo: a width of 427 gives
            // starts at 0, 106, 213 and 320, each 106 wide, ending at 426.
            const iRect part(logo.x + logo.width * quarter / 4, logo.y, logo.width / 4, logo.height);
            EXPECT_GE(Brightest(frame, part), 250) << "nothing dims the logo's quarter " << quarter;
        }
        // Apart by a clear gap, not merely touching.
        const int gap = static_cast<int>(std::lround(kLogoGap * Screen::Get(0).scale));
        // Widened sideways only, by the gap on both sides: 24 units at two thirds are 16 pixels,
        // so the box grows by 32.
        const iRect clear(logo.x - gap, logo.y, logo.width + 2 * gap, logo.height);
        for (const auto& button : menu->buttons) {
            const iRect rect = PixelRect(button->GetScreenRect(), 0);
            EXPECT_FALSE(Overlap(rect, clear)) << "button at " << rect.x << "," << rect.y << " logo from "
                                               << logo.x << " to " << logo.x + logo.width;
            EXPECT_TRUE(rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= window.x &&
                        rect.y + rect.height <= window.y)
                << "the button shows whole";
        }
    }
}

TEST_F(MenusGL, APopupDarkensTheWholeMenuByAlpha220UnderItsCard)
{
    const auto menus = MakeEntered();
    // The undarkened reference has to be drawn before the popup goes up.
    const RgbaImage plain = Draw(*menus);
    ShowPopupOk("Hull breach", "The outer hull holds for now.", -1);
    Run(*menus, 30);
    const RgbaImage popup = Draw(*menus);

    // Row 165 is unit 660, between the card's description and its buttons, so the bare card shows
    // there.
    EXPECT_TRUE(test::PixelNear(popup, kWidth / 2, 165, kCard, 4)) << "the card itself stays undarkened";
    int lit = 0;
    for (int y = 0; y < kHeight; y += 3)
        for (int x = 0; x < kWidth; x += 3) {
            if (OnTheCard(x, y))
                continue;
            const uint8_t* before = plain.At(x, y);
            const uint8_t* after = popup.At(x, y);
            // Counts samples that were bright before; on an all-black menu the comparison below
            // would prove nothing.
            lit += before[0] + before[1] + before[2] > 150 ? 1 : 0;
            // Black at alpha 220 leaves 35 / 255 of each channel: 200 becomes 27.5, so 26 to 29
            // pass.
            for (int channel = 0; channel < 3; ++channel)
                ASSERT_NEAR(after[channel], before[channel] * (255 - 220) / 255.0, 2.0)
                    << x << "," << y << " channel " << channel;
        }
    EXPECT_GT(lit, 50) << "logo, buttons and bar lie outside the card";
}

} // namespace
} // namespace vek
