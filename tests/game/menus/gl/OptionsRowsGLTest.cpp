/*
 * Draws one page of option rows, two toggles, a slider and two key bindings, and checks single
 * pixels and the key caps in the binding slots. The rows are built on constant getters, put on a
 * page, and one binding is focused to enter slot mode. Some frames of input and updates follow,
 * and only then is the page drawn once; all pixel checks read that one image. The expected
 * positions hold for the 960 x 540 screen chosen in SetUp and for this order of rows.
 */
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/menus/options/OptionsKeyBinding.h"
#include "game/menus/options/OptionsSlider.h"
#include "game/menus/options/OptionsToggle.h"

#include "../options/OptionsFixture.h"
#include "QuarterScreenFixture.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace vek {
namespace {

using test::PixelNear;

// The sample art's colours.
constexpr uint8_t kFace[4] = {143, 165, 187, 255};
constexpr uint8_t kChosen[4] = {224, 160, 48, 255};
constexpr uint8_t kOn[4] = {64, 192, 64, 255};
constexpr uint8_t kOff[4] = {64, 64, 72, 255};
constexpr uint8_t kKnob[4] = {224, 224, 255, 255};
constexpr uint8_t kSlotMode[4] = {58, 88, 120, 255};
// The frame is cleared to black, so a probe for this colour expects nothing visible drawn there.
constexpr uint8_t kBlack[4] = {0, 0, 0, 255};
constexpr uint8_t kKeyCap[4] = {80, 80, 80, 255};

// Alpha is ignored, and each colour channel may be off by 3.
bool Near(const uint8_t* pixel, const uint8_t (&colour)[4])
{
    for (int channel = 0; channel < 3; ++channel)
        if (std::abs(pixel[channel] - colour[channel]) > 3)
            return false;
    return true;
}

// What a slot of a binding row shows: the box of its key cap's frame (empty without one) and the white
// pixels of its letters inside that box.
struct SlotGlyph
{
    iRect cap;
    int letterPixels = 0;
};

// Works in two passes: the first finds the bounds of the cap's frame colour, the second counts
// letter pixels within those bounds only. The slot must lie inside the frame, as nothing is
// clamped.
SlotGlyph FindKeyCap(const RgbaImage& frame, const iRect& slot)
{
    int left = slot.x + slot.width, top = slot.y + slot.height, right = -1, bottom = -1;
    for (int y = slot.y; y < slot.y + slot.height; ++y)
        for (int x = slot.x; x < slot.x + slot.width; ++x)
            if (Near(frame.At(x, y), kKeyCap)) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    SlotGlyph glyph;
    if (right < 0)
        return glyph;
    glyph.cap = iRect(left, top, right - left + 1, bottom - top + 1);
    // Red is tested as well as blue, so the knob's bluish 224, 224, 255 would not count as a
    // letter.
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            glyph.letterPixels += frame.At(x, y)[0] > 240 && frame.At(x, y)[2] > 240 ? 1 : 0;
    return glyph;
}

class OptionsRowsGL : public test::QuarterScreenFixture
{
protected:
    void SetUp() override
    {
        // The base runs first, so that the screen size chosen next is the one that stands.
        QuarterScreenFixture::SetUp();
        // Half the layout: one pixel per two units, so a key cap keeps its letters.
        UseScreen(iVector2(960, 540));
        m_controls = test::StartControls(m_input);
    }

    // Declared ahead of the members made from it: destruction runs in reverse, so the input
    // handler outlives both the context and the components.
    InputHandler m_input;
    std::shared_ptr<InputContext> m_controls;
    MenuComponents m_options{&m_assets, &m_input, &m_cues, &m_fonts, "menu_ok", "menu_cancel"};
};

TEST_F(OptionsRowsGL, TogglesOnAndOffASliderAt08AndABindingRowInSlotModeWithItsKeyCaps)
{
    const auto on = std::make_shared<OptionsToggle>(
        &m_options, "menu_options", "", [] { return true; }, nullptr);
    const auto off = std::make_shared<OptionsToggle>(
        &m_options, "menu_options", "", [] { return false; }, nullptr);
    const auto slider = std::make_shared<OptionsSlider>(
        &m_options, "menu_options", "", [] { return 0.8f; }, nullptr);
    const auto binding =
        std::make_shared<OptionsKeyBinding>(&m_options, "menu_options", "", "move_up", nullptr, nullptr);
    // Not focused, and with one key only.
    const auto single =
        std::make_shared<OptionsKeyBinding>(&m_options, "menu_options", "", "end_turn", nullptr, nullptr);
    // The order fixes each row's place: 90 units are 45 pixels, so the rows start at 0, 45, 90,
    // 135 and 180 and the page ends at 225.
    const auto page = test::MakePage(on, off, slider, binding, single);
    // The casts give the list one element type; a braced list of different pointer types would not
    // compile in this loop.
    for (OptionsMenuItem* row :
         {static_cast<OptionsMenuItem*>(on.get()), static_cast<OptionsMenuItem*>(off.get()),
          static_cast<OptionsMenuItem*>(slider.get())})
        row->Refresh();
    page->navigation->SetFocus(binding);
    ASSERT_TRUE(binding->IsInSlotMode());
    for (int frame = 0; frame < 10; ++frame) {
        UserInput input;
        // The slots are expected to show keyboard inputs, so every frame reports this device.
        input.device = kInputDeviceMouseAndKeyboard;
        page->HandleInput(input);
        UpdateInfo info;
        info.dt = 1.0f / 60.0f;
        page->Update(info);
        m_assets.UploadPending();
    }
    // Checked before any pixel, so a wrong binding is not mistaken for a drawing error.
    ASSERT_EQ(binding->GetShownInput(0), "Key.W");
    ASSERT_EQ(binding->GetShownInput(1), "Key.Up");

    const RgbaImage frame = DrawFrame(0xFF000000u, [&page](DrawContext& context) {
        // The page's quads go between Begin and End of the batch. Capturing page by reference is
        // fine, as it outlives this call.
        context.quadBatch->Begin(kBlendAlpha, fpMatrix4::Identity());
        page->Draw(context);
        context.quadBatch->End();
    });
    // Layout units halved; rows are 90 units tall, from the top.
    const struct
    {
        // For example y 112 is the middle of the slider's row, 137 lies two pixels into the
        // focused binding's row, and 230 is past the page's end at 225.
        int x, y;
        const uint8_t (&colour)[4];
        const char* what;
    } probes[] = {
        {418, 22, kOn, "the on toggle's mark"},
        {382, 22, kFace, "the on toggle's face where the off mark would be"},
        {382, 67, kOff, "the off toggle's mark"},
        {418, 67, kFace, "the off toggle's face where the on mark would be"},
        {394, 112, kKnob, "the knob at four fifths of the track"},
        {300, 112, kFace, "the track left of the knob"},
        {5, 137, kSlotMode, "the band of the row in slot mode"},
        {232, 142, kChosen, "the chosen first slot"},
        {342, 142, kFace, "the second slot"},
        {5, 182, kBlack, "the band of the unfocused row"},
        {5, 230, kBlack, "below the page"},
    };
    for (const auto& probe : probes)
        EXPECT_TRUE(PixelNear(frame, probe.x, probe.y, probe.colour, 3)) << probe.what;

    // The slot buttons in pixels: 200 x 70 units at x 460 and 680, 10 below each row's top.
    const struct
    {
        const char* what;
        // The first slot starts at 460 / 2 = 230 across and 135 + 10 / 2 = 140 down, and measures
        // 200 / 2 by 70 / 2 pixels.
        iRect slot;
        bool cap;
    } slots[] = {
        {"W in the first slot", iRect(230, 140, 100, 35), true},
        {"Up in the second slot", iRect(340, 140, 100, 35), true},
        {"E in the unfocused row's first slot", iRect(230, 185, 100, 35), true},
        {"nothing in its empty second slot", iRect(340, 185, 100, 35), false},
    };
    for (const auto& slot : slots) {
        SCOPED_TRACE(slot.what);
        const SlotGlyph glyph = FindKeyCap(frame, slot.slot);
        EXPECT_EQ(glyph.cap.width > 0, slot.cap);
        // Without a cap there is no box whose size or centre could be checked.
        if (!slot.cap)
            continue;
        EXPECT_GE(glyph.cap.height, 10) << "a cap at four fifths of its size, halved";
        // Compares doubled centres to stay in whole numbers: a cap at 268, 24 wide, gives 560, as
        // does the slot at 230, 100 wide. A difference of 2 is one pixel off centre.
        EXPECT_LE(std::abs(2 * glyph.cap.x + glyph.cap.width - 2 * slot.slot.x - slot.slot.width), 2)
            << "centred across the slot";
        EXPECT_LE(std::abs(2 * glyph.cap.y + glyph.cap.height - 2 * slot.slot.y - slot.slot.height), 2)
            << "and down it";
        EXPECT_GT(glyph.letterPixels, 4) << "with its letters in it";
    }
}

} // namespace
} // namespace vek
