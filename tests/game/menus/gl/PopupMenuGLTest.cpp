#include "engine/foundation/color/PackedColor.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/input/UserInput.h"
#include "game/menus/popups/PopupMenu.h"

#include "../../../support/Contrast.h"
#include "QuarterScreenFixture.h"

#include <cstdlib>

namespace vek {
namespace {

using test::PixelNear;

constexpr int kWidth = test::kQuarterWidth;
constexpr int kHeight = test::kQuarterHeight;
// Cleared to packed 0xFFA00000.
constexpr uint8_t kBackground[4] = {0, 0, 160, 255};
// The sample art's colours.
constexpr uint8_t kCard[4] = {48, 48, 48, 255};
constexpr uint8_t kSelected[4] = {224, 160, 48, 255};
constexpr uint8_t kFrozen[4] = {168, 144, 112, 255};

// The card's texts are white on the grey card; nothing else drawn is a light grey.
bool IsCardText(const uint8_t* pixel)
{
    return pixel[0] > 80 && std::abs(pixel[0] - pixel[1]) <= 3 && std::abs(pixel[1] - pixel[2]) <= 3;
}

// Layout rectangles in pixels, one pixel of filtering around them.
bool Inside(int x, int y, float left, float top, float width, float height)
{
    return x >= left / 4 - 1 && x <= (left + width) / 4 + 1 && y >= top / 4 - 1 &&
           y <= (top + height) / 4 + 1;
}

class PopupMenuGL : public test::QuarterScreenFixture
{
protected:
    // The host's plain screen, with the popup menu above it.
    static RgbaImage Draw(PopupMenu& menu) { return DrawMenu(menu, 0xFFA00000u); }

    // Light grey pixels: inside the header or the description box, and some in each.
    static void ExpectTextOnlyInTheCardBoxes(const RgbaImage& frame)
    {
        int header = 0, description = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (!IsCardText(frame.At(x, y)))
                    continue;
                const bool inHeader = Inside(x, y, 500, 270, 920, 80);
                const bool inDescription = Inside(x, y, 500, 370, 920, 250);
                ASSERT_TRUE(inHeader || inDescription) << "text at " << x << "," << y;
                ++(inHeader ? header : description);
            }
        EXPECT_GT(header, 10);
        EXPECT_GT(description, 10);
    }
};

TEST_F(PopupMenuGL, AnOkPopupThenAYesNoPopupWithACountdownOverThePlainScreen)
{
    PopupMenu menu(&m_menu);
    ShowPopupOk("Hull breach", "The outer hull holds for now.", -1);
    Run(menu, 30);
    const RgbaImage notice = Draw(menu);
    EXPECT_TRUE(PixelNear(notice, 4, 4, kBackground));
    EXPECT_TRUE(PixelNear(notice, kWidth / 2, 165, kCard, 4)) << "the card's art under the text";
    ExpectTextOnlyInTheCardBoxes(notice);
    EXPECT_TRUE(PixelNear(notice, 197, 183, kSelected, 4)) << "the focused ok button";

    UserInput accept;
    accept.GetAction("menu_accept").flags = kActionPressed;
    menu.HandleInput(accept);
    Run(menu, 30);
    ASSERT_EQ(menu.GetWindow(), nullptr);

    ShowPopupYesNo("Abandon ship", "Leave the wreck to the scavengers?", 1, 2.5f);
    Run(menu, 30);
    const RgbaImage question = Draw(menu);
    EXPECT_TRUE(PixelNear(question, kWidth / 2, 165, kCard, 4));
    ExpectTextOnlyInTheCardBoxes(question);
    EXPECT_TRUE(PixelNear(question, 257, 183, kSelected, 4)) << "the focused no button";
    EXPECT_TRUE(PixelNear(question, 137, 183, kFrozen, 4)) << "the yes button waits for its countdown";
}

// A layout rectangle of the 1920 x 1080 layout on a 1280 x 720 frame, shrunk by inset pixels on every side.
iRect OnTheWindow(int left, int top, int width, int height, int inset)
{
    return {left * 2 / 3 + inset, top * 2 / 3 + inset, width * 2 / 3 - 2 * inset, height * 2 / 3 - 2 * inset};
}

TEST_F(PopupMenuGL, EveryTextOfAPopupStandsAtLeast4Point5To1AgainstWhatLiesBehindIt)
{
    UseScreen(iVector2(1280, 720));
    const struct
    {
        const char* name;
        float countdown; // the yes button stays frozen while it runs
    } cases[] = {{"yes at rest", 0.0f}, {"yes frozen", 2.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PopupMenu menu(&m_menu);
        ShowPopupYesNo("Abandon ship", "Leave the wreck to the scavengers?", 1, c.countdown);
        Run(menu, 30);
        const RgbaImage frame = Draw(menu);
        const struct
        {
            const char* name;
            iRect box;
        } texts[] = {
            {"header on the card", OnTheWindow(500, 270, 920, 80, 0)},
            {"description on the card", OnTheWindow(500, 370, 920, 250, 0)},
            {"yes", OnTheWindow(540, 720, 360, 90, 3)},
            {"no, focused", OnTheWindow(1020, 720, 360, 90, 3)},
        };
        for (const auto& text : texts) {
            const test::TextContrast contrast = test::MeasureTextContrast(frame, text.box);
            EXPECT_GT(contrast.textPixels, 40) << text.name << ": " << contrast;
            EXPECT_GE(contrast.ratio, 4.5) << text.name << ": " << contrast;
        }
        ClearPopupStack();
    }
}

} // namespace
} // namespace vek
