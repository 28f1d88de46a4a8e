/*
 * Checks the Indicator on its own: which glyphs it builds for an action and a device, where it
 * places them and the label, and when it rebuilds or draws them. A table of cases covers the glyph
 * row, giving bindings, device and alignment and expecting glyph names and offsets from the
 * anchor. The other tests set a position and check bounds, sprites and quads. In all of them the
 * bindings come first and the device is reported to the indicator afterwards, which is what builds
 * the glyphs.
 */
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/runtime/input/InputDevice.h"
#include "engine/ui/indicators/Indicator.h"

#include "../IndicatorFixture.h"

#include <gmock/gmock.h>

#include <utility>
#include <vector>

namespace vek {
namespace {

using Bindings = std::vector<std::pair<const char*, std::vector<const char*>>>;

// A sprite glyph by its sprite's name, a key cap by its size.
std::string Describe(const IndicatorGlyph& glyph)
{
    if (glyph.GetSprite() != nullptr)
        return glyph.GetSprite()->GetName();
    // The sizes in the cases are whole numbers, so the cast loses nothing.
    return "cap " + std::to_string(static_cast<int>(glyph.size.x)) + "x" +
           std::to_string(static_cast<int>(glyph.size.y));
}

// One row of the table: the input of an Indicator and the glyphs expected from it. `alignment`
// uses the compass codes, 0 for the centre, 1 for north, 3 for east and 7 for west. `bindingIndex`
// counts only the inputs that suit the device: with Gamepad.A, Key.Space and Gamepad.B bound,
// index 1 on a gamepad is Gamepad.B. `offsets` holds the x of each glyph's centre relative to the
// anchor and needs as many elements as `glyphs`.
struct GlyphCase
{
    const char* name;
    const char* action;
    Bindings bindings;
    int32_t device;
    int32_t alignment;
    int32_t bindingIndex;
    std::vector<std::string> glyphs;
    std::vector<float> offsets;
};

class IndicatorGlyphTest : public test::IndicatorFixture, public ::testing::WithParamInterface<GlyphCase>
{
};

// Has to stand above kGlyphCases, which copies it: objects at namespace scope in one file are
// initialised in the order of their definition.
const Bindings kAcceptCancel = {{"accept", {"Gamepad.A", "Key.Space"}}, {"cancel", {"Gamepad.B", "Key.Escape"}}};

// Gamepad sprites are 40 wide, the plus 20 grown to 30; a key cap is its text (10 per character, 20 high)
// plus 4 px borders on each side.
const GlyphCase kGlyphCases[] = {
    {"HeldTogetherOnAGamepadCentred", "accept + cancel", kAcceptCancel, kInputDeviceGamepadXbox, 1, 0,
     {"Gamepad.A", "plus", "Gamepad.B"}, {-35, 0, 35}},
    {"KeyboardTakesOnlyItsOwnInputs", "accept + cancel", kAcceptCancel, kInputDeviceMouseAndKeyboard, 1, 0,
     {"cap 58x28", "plus", "cap 38x28"}, {-34, 10, 44}},
    {"MouseInputWithASprite", "click", {{"click", {"Mouse.Left"}}}, kInputDeviceMouseAndKeyboard, 1, 0,
     {"Mouse.Left"}, {0}},
    {"SecondBindingOfTheDeviceClass", "multi", {{"multi", {"Gamepad.A", "Key.Space", "Gamepad.B", "Gamepad.X"}}},
     kInputDeviceGamepadXbox, 1, 1, {"Gamepad.B"}, {0}},
    {"SecondBindingMissing", "accept", {{"accept", {"Gamepad.A", "Key.Space"}}}, kInputDeviceGamepadXbox, 1, 1,
     {}, {}},
    {"AlternativesWithAJoinedSprite", " pick_x / pick_y ", {{"pick_x", {"Gamepad.X"}}, {"pick_y", {"Gamepad.Y"}}},
     kInputDeviceGamepadXbox, 1, 0, {"Gamepad.X / Gamepad.Y"}, {0}},
    {"AlternativesSideBySide", "accept/cancel", kAcceptCancel, kInputDeviceGamepadXbox, 1, 0,
     {"Gamepad.A", "Gamepad.B"}, {-20, 20}},
    {"WestRunsInReverseFromTheAnchor", "accept + cancel", kAcceptCancel, kInputDeviceGamepadXbox, 7, 0,
     {"Gamepad.A", "plus", "Gamepad.B"}, {90, 55, 20}},
    {"EastEndsAtTheAnchor", "accept + cancel", kAcceptCancel, kInputDeviceGamepadXbox, 3, 0,
     {"Gamepad.A", "plus", "Gamepad.B"}, {-90, -55, -20}},
    {"CentreOverlapsEveryGlyph", "accept + cancel", kAcceptCancel, kInputDeviceGamepadXbox, 0, 0,
     {"Gamepad.A", "plus", "Gamepad.B"}, {0, 0, 0}},
    {"NoButtonSetMeansKeyCapsAndNoPlus", "accept + cancel", kAcceptCancel, kInputDeviceTouchscreen, 1, 0,
     {"cap 58x28", "cap 38x28"}, {-19, 29}},
    {"AnEmptyTermStillGetsItsPlus", "unknown + accept", kAcceptCancel, kInputDeviceGamepadXbox, 1, 0,
     {"plus", "Gamepad.A"}, {-20, 15}},
};

// A centred row starts half its width left of the anchor. On the keyboard, 58 + 30 + 38 is 126, so
// it starts at -63 and the centres are -34, 10 and 44. West starts at the anchor with the last
// glyph, giving 20, 55 and 90 from the last to the first; east mirrors this to the left.
TEST_P(IndicatorGlyphTest, BuildsTheRowOfTheDevicesInputs)
{
    const GlyphCase& c = GetParam();
    // Added in the order of the table, since the binding index depends on it.
    for (const auto& [action, inputs] : c.bindings)
        for (const char* input : inputs)
            m_controls->AddBinding(action, input);
    Indicator indicator(m_context, c.action, "", c.alignment, c.bindingIndex);
    indicator.OnInputDeviceChanged(From(c.device));

    std::vector<std::string> glyphs;
    std::vector<float> offsets;
    for (const IndicatorGlyph& glyph : indicator.GetGlyphs()) {
        glyphs.push_back(Describe(glyph));
        offsets.push_back(glyph.offset.x);
    }
    EXPECT_EQ(glyphs, c.glyphs);
    // Pointwise also fails when the two lists differ in length.
    EXPECT_THAT(offsets, ::testing::Pointwise(::testing::FloatNear(0.01f), c.offsets));
}

// The case names become test names, so they must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, IndicatorGlyphTest, ::testing::ValuesIn(kGlyphCases),
                         [](const auto& info) { return std::string(info.param.name); });

class IndicatorTest : public test::IndicatorFixture
{
protected:
    // The device is reported here, so the indicator comes back with its glyphs built but without a
    // position.
    std::unique_ptr<Indicator> Make(const char* action, const char* label, int32_t alignment,
                                    int32_t device = kInputDeviceGamepadXbox)
    {
        auto indicator = std::make_unique<Indicator>(m_context, action, label, alignment, 0);
        indicator->OnInputDeviceChanged(From(device));
        return indicator;
    }
};

// Works on any type with x, y, width and height. With the empty description gMock builds the
// failure text from the matcher's name and its four values.
MATCHER_P4(IsRect, x, y, width, height, "")
{
    return std::abs(arg.x - x) < 0.01f && std::abs(arg.y - y) < 0.01f && std::abs(arg.width - width) < 0.01f &&
           std::abs(arg.height - height) < 0.01f;
}

// The row is 40 + 30 + 40 = 110 wide and 40 high, so around (100, 50) it starts at (45, 30). At
// half scale it is 55 x 20 and shrinks towards the anchor, to (72.5, 40).
TEST_F(IndicatorTest, GlyphBoundsFollowTheAnchorAndTheScale)
{
    Bind("accept", {"Gamepad.A"});
    Bind("cancel", {"Gamepad.B"});
    auto indicator = Make("accept + cancel", "", 1);
    indicator->SetPosition(fpVector2(100, 50));
    EXPECT_THAT(indicator->GetGlyphBounds(), IsRect(45, 30, 110, 40));
    indicator->SetScale(0.5f);
    EXPECT_THAT(indicator->GetGlyphBounds(), IsRect(72.5f, 40, 55, 20));
    // Brings the sprites' world transforms up to date with the new position and scale before they
    // are read.
    indicator->Update(0.0f);
    // The last glyph's sprite is centred on its place and scaled as a whole.
    const Sprite& last = *indicator->GetGlyphs().back().GetSprite();
    // The last glyph's offset of 35 is halved to 17.5 and added to the anchor's 100.
    EXPECT_FLOAT_EQ(last.worldPosition.x, 117.5f);
    EXPECT_FLOAT_EQ(last.GetWorldTransform().linear[0], 0.5f);
}

TEST_F(IndicatorTest, TheLabelSitsOutsideTheGlyphsOnTheAlignedSide)
{
    Bind("accept", {"Gamepad.A"});
    // "Accept" is 60 x 20; the glyph of 40 x 40 lies right of the anchor, the label left of it with a gap
    // of a twentieth of the glyph height.
    auto west = Make("accept", "Accept", 7);
    west->SetPosition(fpVector2(100, 50));
    EXPECT_THAT(west->GetGlyphBounds(), IsRect(100, 30, 40, 40));
    // The gap is 40 / 20 = 2, so the label starts at 100 - 2 - 60 = 38. The bounds then reach from
    // there to the glyph's right edge at 140.
    EXPECT_THAT(west->GetLabelRect(), IsRect(38, 40, 60, 20));
    EXPECT_THAT(west->GetBounds(), IsRect(38, 30, 102, 40));

    auto north = Make("accept", "Accept", 1);
    north->SetPosition(fpVector2(100, 50));
    // To the north there is no gap: the glyph's top is at 30 and the label of 20 ends right there.
    EXPECT_THAT(north->GetLabelRect(), IsRect(70, 10, 60, 20));
}

// With alignment 5, south, the label hangs centred below the anchor. With no glyphs it starts at
// the anchor itself, at y 50.
TEST_F(IndicatorTest, WithoutGlyphsTheBoundsAreTheAnchorAndTheLabel)
{
    auto indicator = Make("unbound", "Accept", 5);
    indicator->SetPosition(fpVector2(100, 50));
    EXPECT_TRUE(indicator->GetGlyphs().empty());
    EXPECT_THAT(indicator->GetGlyphBounds(), IsRect(100, 50, 0, 0));
    EXPECT_THAT(indicator->GetBounds(), IsRect(70, 50, 60, 20));
    // An empty label has an empty rectangle, without any offset from the anchor.
    EXPECT_THAT(Make("unbound", "", 5)->GetLabelRect(), IsRect(0, 0, 0, 0));
}

TEST_F(IndicatorTest, DrawsOnlyOncePlacedEvenAtTheOrigin)
{
    Bind("accept", {"Key.Space"});
    // A touchscreen has no button set, so the input is drawn as a key cap with its text.
    auto indicator = Make("accept", "", 1, kInputDeviceTouchscreen);
    QuadBatch batch(64);
    DrawContext context;
    context.quadBatch = &batch;
    indicator->Draw(context);
    EXPECT_EQ(batch.GetQuadCount(), 0);
    // The origin counts as a position like any other, so being placed cannot be told from the
    // coordinates.
    indicator->SetPosition(fpVector2(0, 0));
    indicator->Draw(context);
    // Nine slices of the key frame and five characters.
    EXPECT_EQ(batch.GetQuadCount(), 14);
    batch.Reset();
}

TEST_F(IndicatorTest, ABindingChangeShowsAtTheNextInputNotAtOnce)
{
    Bind("accept", {"Gamepad.A"});
    auto indicator = Make("accept", "", 1);
    m_controls->RemoveBinding("accept", "Gamepad.A");
    m_controls->AddBinding("accept", "Gamepad.B");
    // The event alone leaves the old glyphs standing; the indicator rebuilds when input is next
    // reported to it.
    SystemEvents::Instance()->GetChannel(SystemEvents::kControlBindingsChanged).Emit();
    ASSERT_EQ(indicator->GetGlyphs().size(), 1u);
    EXPECT_EQ(indicator->GetGlyphs()[0].GetSprite()->GetName(), "Gamepad.A");
    EXPECT_EQ(indicator->GetInputName(), "Gamepad.A");
    // The result is false because the device is still the same, yet the glyphs are rebuilt for the
    // changed bindings.
    EXPECT_FALSE(indicator->OnInputDeviceChanged(From(kInputDeviceGamepadXbox)));
    EXPECT_EQ(indicator->GetGlyphs()[0].GetSprite()->GetName(), "Gamepad.B");
    EXPECT_EQ(indicator->GetInputName(), "Gamepad.B");
    indicator->OnInputDeviceChanged(From(kInputDeviceMouseAndKeyboard));
    EXPECT_EQ(indicator->GetInputName(), "") << "nothing of the keyboard's is bound";
}

// Make has already reported the gamepad once. Reporting it again must leave the sprite object in
// place; a switch to the keyboard replaces it with a key cap, which has no sprite.
TEST_F(IndicatorTest, TheSameDeviceAfterARebuildKeepsTheGlyphs)
{
    Bind("accept", {"Gamepad.A", "Key.Space"});
    auto indicator = Make("accept", "", 1);
    const Sprite* sprite = indicator->GetGlyphs()[0].GetSprite();
    indicator->OnInputDeviceChanged(From(kInputDeviceGamepadXbox));
    EXPECT_EQ(indicator->GetGlyphs()[0].GetSprite(), sprite);
    indicator->OnInputDeviceChanged(From(kInputDeviceMouseAndKeyboard));
    EXPECT_EQ(indicator->GetGlyphs()[0].GetSprite(), nullptr);
}

TEST_F(IndicatorTest, GlyphsTakeOnlyTheAlphaOfTheColour)
{
    Bind("accept", {"Gamepad.A"});
    auto indicator = Make("accept", "", 1);
    // The packed colour holds alpha in the top byte, then blue, green and red: 0x80 is an alpha of
    // 128 / 255 and 0xFF is full blue.
    indicator->SetColor(0x80FF0000u);
    EXPECT_NEAR(indicator->GetColor().b, 1.0f, 1e-6f);
    EXPECT_NEAR(indicator->GetColor().r, 0.0f, 1e-6f);
    EXPECT_NEAR(indicator->GetGlyphs()[0].GetSprite()->worldColor.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(indicator->GetGlyphs()[0].GetSprite()->worldColor.b, 1.0f, 1e-6f);
    // Red is 0 in the colour that was set, so a 1 here shows that the sprite was not tinted.
    EXPECT_NEAR(indicator->GetGlyphs()[0].GetSprite()->worldColor.r, 1.0f, 1e-6f);
}

} // namespace
} // namespace vek
