/*
 * Opens the options from the main menu, turns to the sound page and checks the picture: the
 * category buttons, the slider knobs and the darkened front end behind. The settings and languages
 * must be in place before the menus are made. One frame is drawn before the options open and one
 * after; the first tells where the logo shows, and both are then summed over the same pixels.
 */
#include "engine/foundation/settings/LanguageDefinition.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "engine/ui/widgets/Slider.h"
#include "game/menus/frontend/MainMenu.h"
#include "game/menus/options/OptionsMenu.h"
#include "game/menus/options/OptionsSlider.h"

#include "FrontEndGLFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vek {
namespace {

// The slider's knob ("textures/menu/slider_knob").
constexpr int kKnob[3] = {0xe0, 0xe0, 0xff};
// The slider's travel, in its own units: its range line runs from 20 to 380 of its 400.
constexpr float kRangeStart = 20.0f;
constexpr float kRangeLength = 360.0f;
// The sample logo's box colour.
constexpr int kLogoBox[3] = {20, 26, 36};

// A plain unweighted sum from 0 to 765, good for comparing pixels with one another but not for
// contrast ratios.
int Luminance(const uint8_t* p)
{
    return p[0] + p[1] + p[2];
}

// The mean column of the knob's pixels inside the box; -1 when none show.
float KnobCentre(const RgbaImage& frame, const iRect& box)
{
    long sum = 0;
    long count = 0;
    // The box is cut to the frame, so a slider partly off screen reads no pixels outside the
    // image.
    for (int y = std::max(box.y, 0); y < std::min(box.y + box.height, frame.size.y); ++y)
        for (int x = std::max(box.x, 0); x < std::min(box.x + box.width, frame.size.x); ++x) {
            const uint8_t* p = frame.At(x, y);
            if (std::abs(p[0] - kKnob[0]) <= 6 && std::abs(p[1] - kKnob[1]) <= 6 &&
                std::abs(p[2] - kKnob[2]) <= 6) {
                sum += x;
                ++count;
            }
        }
    // Columns 10, 11 and 12 average to 11. The -1 cannot be mistaken for a real column, since
    // those start at 0.
    return count == 0 ? -1.0f : static_cast<float>(sum) / static_cast<float>(count);
}

class OptionsMenuGL : public test::FrontEndGLFixture
{
};

TEST_F(OptionsMenuGL, TheOptionsFromTheMainMenuShowTheColumnAndTheSoundSlidersOverTheDarkenedFrontEnd)
{
    // These two values decide where the sound page's knobs are expected further down.
    SettingsHandler::Instance()->Register("MusicVolume", "", Variant(0.64f), SettingsHandler::kPersistent,
                                          SettingsHandler::kPublic);
    SettingsHandler::Instance()->Register("SoundVolume", "", Variant(1.0f), SettingsHandler::kPersistent,
                                          SettingsHandler::kPublic);
    // As at start-up, where the languages load before any menu.
    if (LanguageDefinition::GetTable().GetCount() == 0)
        const_cast<DefinitionTable<LanguageDefinition>&>(LanguageDefinition::GetTable())
            .LoadFile("Definitions/languages.xml");
    const auto menus = MakeEntered();
    auto* main = dynamic_cast<MainMenu*>(menus->GetSwitcher().GetCurrent().get());
    ASSERT_NE(main, nullptr);
    const RgbaImage before = Draw(*menus);
    ASSERT_TRUE(main->OnOptions);
    // Calls the button's callback directly, so no pointer or key input is needed. The main menu
    // pointer is not used after this.
    main->OnOptions();
    Run(*menus, 30);
    auto* options = dynamic_cast<OptionsMenu*>(menus->GetSwitcher().GetCurrent().get());
    ASSERT_NE(options, nullptr) << "the main menu's options button opens the options";
    options->SelectCategory(2, false, false);
    Run(*menus, 10);
    const RgbaImage frame = Draw(*menus);

    // The column: every category's button drawn, the shown one in its own colour.
    const auto& categories = options->GetCategories();
    ASSERT_EQ(categories.size(), 5u);
    std::vector<long> faces;
    for (const OptionsCategory& category : categories) {
        const iRect rect = PixelRect(category.button->GetScreenRect(), 0);
        ASSERT_GT(rect.width, 10);
        // Two pixels in from the left edge, at mid height, to meet the face rather than the
        // caption. The width check above keeps the point inside the button.
        const uint8_t* face = frame.At(rect.x + 2, rect.y + rect.height / 2);
        faces.push_back(Luminance(face));
        EXPECT_GT(Luminance(face), 60) << "a button face at " << rect.x << "," << rect.y;
    }
    for (size_t i = 0; i < faces.size(); ++i) {
        if (i != 2) {
            EXPECT_NE(faces[i], faces[2]) << "the shown category stands out from category " << i;
            // Category 0 is compared with 1 and the rest with 0, so no face is checked against
            // itself.
            EXPECT_EQ(faces[i], faces[i == 0 ? 1 : 0]) << "the others at rest look alike";
        }
    }

    // The sound page: the music slider at four fifths of its travel for 0.64, the effects at the end.
    const float expected[] = {0.8f, 1.0f};
    // The expected 0.8 is the square root of the stored 0.64, and 1.0 is its own root.
    for (size_t i = 0; i < 2; ++i) {
        const auto& row = dynamic_cast<const OptionsSlider&>(*categories[2].items[i]);
        ASSERT_NE(row.GetSlider(), nullptr);
        const fpRect area = row.GetSlider()->GetScreenRect();
        const float centre = KnobCentre(frame, PixelRect(area, 0));
        ASSERT_GE(centre, 0.0f) << "slider " << i << " shows its knob";
        const float scale = Screen::Get(0).scale;
        // Taking off the visible rectangle's left edge turns layout units into frame ones before
        // scaling. With the slider 100 units in and a scale of 0.25, left is 30 and the travel 90
        // pixels, so a knob at 102 gives 0.8.
        const float left = (area.x - Screen::Get(0).visibleRect.x + kRangeStart) * scale;
        const float position = (centre - left) / (kRangeLength * scale);
        EXPECT_NEAR(position, expected[i], 0.06f) << "slider " << i;
    }

    // The front end behind it is darkened: the logo's box, wherever no options widget covers it.
    std::vector<iRect> covered;
    for (const auto& child : options->GetChildren())
        covered.push_back(PixelRect(child->GetScreenRect(), 0));
    const auto uncovered = [&covered](int x, int y) {
        return std::none_of(covered.begin(), covered.end(), [x, y](const iRect& r) {
            return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
        });
    };
    long logoBefore = 0;
    long logoAfter = 0;
    int logoPixels = 0;
    for (int y = 0; y < before.size.y; ++y)
        for (int x = 0; x < before.size.x; ++x) {
            // The logo is looked for in the earlier frame only, as its darkened pixels would no
            // longer match.
            const uint8_t* p = before.At(x, y);
            if (std::abs(p[0] - kLogoBox[0]) > 2 || std::abs(p[1] - kLogoBox[1]) > 2 ||
                std::abs(p[2] - kLogoBox[2]) > 2 || !uncovered(x, y))
                continue;
            ++logoPixels;
            logoBefore += Luminance(p);
            logoAfter += Luminance(frame.At(x, y));
        }
    ASSERT_GT(logoPixels, 100) << "the logo shows beside the options";
    // The box's colour sums to 82, so its pixels must average below 41 once the options are open.
    EXPECT_LT(logoAfter * 2, logoBefore) << "the logo behind the options is darkened";
}

} // namespace
} // namespace vek
