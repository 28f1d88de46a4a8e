/*
 * Checks the height of the black bars a Letterbox draws for a given mode, time and set of
 * settings. SetActive picks the mode, Update moves an eased clock towards in or out, and Draw
 * fills two quads, which Bars and Bar measure through a recording device. The height is half of
 * what the aspect leaves free of the screen, plus half the safe area, times 1 - (1 - t)^2. The
 * ease and aspect settings are checked when a Letterbox is built, so tests set them first.
 */
#include "game/visual/Letterbox.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/device/RecordingDevice.h"

#include "../../support/LogCapture.h"
#include "../../support/RecordedShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace vek {
namespace {

// The layout's 1920 x 1080 screen and the settings the bars read.
class LetterboxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Screen::SetScreens({Screen(fpRect(0.0f, 0.0f, 1920.0f, 1080.0f), 1920.0f, 1080.0f)});
        // The handler must exist before the first Set, and TearDown destroys it so that no value
        // reaches the next test.
        SettingsHandler::Create();
        Set(Letterbox::kAspectSetting, 2.0f);
        Set(Letterbox::kThickAspectSetting, 2.4f);
        Set(Letterbox::kEaseTimeSetting, 1.0f);
        Set("Screen.SafeAreaScale", 0.0f);
    }
    void TearDown() override
    {
        SettingsHandler::Destroy();
        Screen::SetScreens({});
    }

    static void Set(const char* key, float value)
    {
        // Registering a key again replaces its value, which the table tests count on when they
        // change a setting from case to case.
        SettingsHandler::Instance()->Register(key, "", Variant(value), SettingsHandler::kTemporary,
                                              SettingsHandler::kInternal);
    }

    // The heights of the two bars drawn, top first; none when nothing is drawn.
    std::optional<std::pair<float, float>> Bars(const Letterbox& letterbox)
    {
        // Drops the draws of earlier calls, so a test can measure as often as it likes and gets
        // the latest frame alone.
        m_device.ClearRecords();
        DrawContext context;
        context.primitiveBatch = &m_primitives;
        letterbox.Draw(context);
        std::vector<test::RecordedQuad> fills;
        for (const auto& draw : m_device.GetDraws())
            for (const test::RecordedQuad& fill : test::FillsOf(draw))
                fills.push_back(fill);
        if (fills.empty())
            return std::nullopt;
        EXPECT_EQ(fills.size(), 2u);
        for (const test::RecordedQuad& fill : fills) {
            EXPECT_EQ(fill.color, 0xFF000000u) << "opaque black";
            EXPECT_EQ(fill.size.x, 1920.0f) << "across the screen";
        }
        EXPECT_EQ(fills[0].position.y, 0.0f);
        EXPECT_FLOAT_EQ(fills[1].position.y + fills[1].size.y, 1080.0f) << "the second at the bottom";
        return std::make_pair(fills[0].size.y, fills[1].size.y);
    }
    // The common height of both bars; -1 when none is drawn.
    float Bar(const Letterbox& letterbox)
    {
        const auto bars = Bars(letterbox);
        if (!bars)
            return -1.0f;
        EXPECT_FLOAT_EQ(bars->first, bars->second);
        return bars->first;
    }

    test::LogCapture m_log;
    RecordingDevice m_device;
    // Declared after the device so that it is destroyed first: the device must outlive its
    // installation.
    ScopedGraphicsDevice m_installed{m_device};
    PrimitiveBatch m_primitives;
};

TEST_F(LetterboxTest, TheBarsEaseOutOfTheirCurveToTheHeightTheAspectLeaves)
{
    Letterbox letterbox;
    EXPECT_EQ(Bar(letterbox), -1.0f) << "nothing at time 0";
    letterbox.SetActive(Letterbox::kNormal);
    letterbox.Update(0.5f);
    // (1080 - 1920 / 2) / 2 = 60, at 1 - 0.5 squared.
    EXPECT_FLOAT_EQ(Bar(letterbox), 45.0f);
    // 1.25 s in all, but the clock stops at 1 s. If it ran on, half a second out would leave 0.75
    // s and a bar of 56.25 instead of the 45 checked below.
    letterbox.Update(0.75f);
    EXPECT_FLOAT_EQ(Bar(letterbox), 60.0f) << "held at the full height";
    letterbox.SetActive(Letterbox::kOff);
    letterbox.Update(0.5f);
    EXPECT_FLOAT_EQ(Bar(letterbox), 45.0f) << "easing out the way it came";
    letterbox.Update(0.5f);
    EXPECT_EQ(Bar(letterbox), -1.0f);
}

TEST_F(LetterboxTest, TheAspectFollowsTheModeOnlyWhileTheBarsComeIn)
{
    Letterbox letterbox;
    letterbox.SetActive(Letterbox::kNormal);
    letterbox.Update(1.0f);
    // The clock is already at its end, so the new mode has no way left to ease in and the bars
    // keep the normal aspect.
    letterbox.SetActive(Letterbox::kThick);
    letterbox.Update(0.1f);
    EXPECT_FLOAT_EQ(Bar(letterbox), 60.0f) << "fully in: the normal aspect stays";
    letterbox.SetActive(Letterbox::kOff);
    letterbox.Update(0.5f);
    EXPECT_FLOAT_EQ(Bar(letterbox), 45.0f) << "and stays while the bars go";
    // The bars turn round at 0.5 s and come in again, and that is when the thick aspect is taken
    // up, even though they are still partly shown.
    letterbox.SetActive(Letterbox::kThick);
    letterbox.Update(0.1f);
    // Back to 0.6 s: (1080 - 1920 / 2.4) / 2 = 140, at 1 - 0.4 squared.
    EXPECT_FLOAT_EQ(Bar(letterbox), 140.0f * 0.84f);
}

TEST_F(LetterboxTest, TheSafeAreaWidensTheBarsAndANarrowerAspectDrawsNone)
{
    struct Case
    {
        const char* name;
        float aspect;
        float safeArea;
        float bar;
    };
    // At aspect 2 the bars are 60. A safe area of 0.1 adds 1080 * 0.1 / 2 = 54, giving 114; 0.125
    // adds 67.5, and 127.5 is drawn as 128. Aspect 1.5 would need 1920 / 1.5 = 1280 lines of 1080,
    // so nothing is left for bars.
    for (const Case& c : {Case{"the safe area's half on each", 2.0f, 0.1f, 114.0f},
                          Case{"rounded half away from zero", 2.0f, 0.125f, 128.0f},
                          Case{"the screen's own aspect", 1920.0f / 1080.0f, 0.0f, -1.0f},
                          Case{"narrower than the screen", 1.5f, 0.0f, -1.0f}}) {
        SCOPED_TRACE(c.name);
        Set(Letterbox::kAspectSetting, c.aspect);
        Set("Screen.SafeAreaScale", c.safeArea);
        Letterbox letterbox;
        letterbox.SetActive(Letterbox::kNormal);
        letterbox.Update(1.0f);
        EXPECT_FLOAT_EQ(Bar(letterbox), c.bar);
    }
}

TEST_F(LetterboxTest, ASettingThatIsNoPositiveNumberKeepsItsDefaultAndIsLogged)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* key;
        float value;
        Letterbox::ModeType mode;
        // After 0.5 s and after 1 s.
        float half;
        float full;
    };
    // Defaults: a normal aspect of 1.0 frames nothing on a wide screen, the thick one of 2.1 leaves bars
    // of (1080 - 914.3) / 2 = 83, and the bars take 1 s.
    for (const Case& c :
         {Case{Letterbox::kAspectSetting, 0.0f, Letterbox::kNormal, -1.0f, -1.0f},
          Case{Letterbox::kAspectSetting, -2.0f, Letterbox::kNormal, -1.0f, -1.0f},
          Case{Letterbox::kThickAspectSetting, nan, Letterbox::kThick, 83.0f * 0.75f, 83.0f},
          Case{Letterbox::kThickAspectSetting, infinity, Letterbox::kThick, 83.0f * 0.75f, 83.0f},
          Case{Letterbox::kEaseTimeSetting, 0.0f, Letterbox::kNormal, 45.0f, 60.0f},
          Case{Letterbox::kEaseTimeSetting, -1.0f, Letterbox::kNormal, 45.0f, 60.0f}}) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        // All three are made good again before one is spoilt, or the case before would add a
        // second line to the log.
        Set(Letterbox::kAspectSetting, 2.0f);
        Set(Letterbox::kThickAspectSetting, 2.4f);
        Set(Letterbox::kEaseTimeSetting, 1.0f);
        Set(c.key, c.value);
        // Must be there before the Letterbox, whose constructor does the logging. A capture per
        // case also keeps earlier cases' lines out of the count.
        const test::LogCapture log;
        Letterbox letterbox;
        EXPECT_TRUE(log.Has({"Letterbox", c.key}));
        EXPECT_EQ(log.Lines().size(), 1u) << "the other settings are good";
        letterbox.SetActive(c.mode);
        letterbox.Update(0.5f);
        EXPECT_FLOAT_EQ(Bar(letterbox), c.half);
        letterbox.Update(0.5f);
        EXPECT_FLOAT_EQ(Bar(letterbox), c.full);
    }
}

TEST_F(LetterboxTest, WithoutItsSettingsTheDefaultsHold)
{
    // Starts over with a handler in which none of the keys is registered, unlike the one from
    // SetUp.
    SettingsHandler::Destroy();
    SettingsHandler::Create();
    Letterbox letterbox;
    for (const char* key :
         {Letterbox::kAspectSetting, Letterbox::kThickAspectSetting, Letterbox::kEaseTimeSetting})
        EXPECT_TRUE(m_log.Has({"Letterbox", key}));
    letterbox.SetActive(Letterbox::kThick);
    letterbox.Update(1.0f);
    // The thick default of 2.1 after the default 1 s: fully in, so 83 without any easing.
    EXPECT_FLOAT_EQ(Bar(letterbox), 83.0f);
}

} // namespace
} // namespace vek
