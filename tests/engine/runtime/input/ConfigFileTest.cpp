/*
 * Checks how a config file object gathers its preset lines, looks up and changes values, and saves
 * the result. The fixture writes presets and decoys to a temporary folder, points the file handler
 * at it and loads the defaults, so each test starts from the same nine lines. Lookups and changes
 * work on these lines in memory; only saving writes the user file, and loading the defaults does
 * not read it back.
 */
#include "engine/runtime/input/ConfigFile.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/files/FileHandler.h"

#include "../../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

// Presets in <temp>/Bundle/Config; the user file goes to <temp>/user.
class ConfigFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pad preset is written first on purpose: the order of the lines must come from the
        // names, where '.' sorts before '_', so default_controls.cfg precedes
        // default_controls_pad.cfg.
        m_temp.Write("Bundle/Config/default_controls_pad.cfg", "Jump = Pad.A\nFire = Pad.RB\n");
        m_temp.Write(
            "Bundle/Config/default_controls.cfg",
            "# keyboard\r\nversion = 3\r\n  Jump   =  Key.Space  \r\nbroken = a = b\r\nAim = Mouse Left\r\n");
        // The next three files must not be picked up: one has another base name, one lies in a
        // subfolder and one lacks the default_ prefix.
        m_temp.Write("Bundle/Config/default_other.cfg", "Other = 1\n");
        m_temp.Write("Bundle/Config/Sub/default_controls_deep.cfg", "Deep = 1\n");
        m_temp.Write("Bundle/Config/controls.cfg", "NotAPreset = 1\n");
        FileHandler::Init(m_temp / "Bundle", m_temp / "user");
        m_config.LoadDefaults();
    }

    test::TempFolder m_temp;
    ConfigFile m_config{"controls.cfg"};
};

TEST_F(ConfigFileTest, ConcatenatesTheMatchingPresetsInByteOrderEachFollowedByAnEmptyLine)
{
    // Line ends are stripped, CRLF as well as LF, but spaces inside a line stay as they were.
    EXPECT_EQ(
        m_config.GetLines(),
        (std::vector<std::string>{"# keyboard", "version = 3", "  Jump   =  Key.Space  ", "broken = a = b",
                                  "Aim = Mouse Left", "", "Jump = Pad.A", "Fire = Pad.RB", ""}));
    std::string value;
    EXPECT_EQ(m_config.Find("Jump", value), 2) << "a key in both presets is found in the first";
    EXPECT_EQ(value, "Key.Space");
}

TEST_F(ConfigFileTest, FindsAndReportsOnlyKeyLines)
{
    // Keys are trimmed before the comparison, but their case counts. A line with two equals signs
    // or with none is no key line, and a failed search returns -1 and leaves the value alone.
    const struct
    {
        const char* key;
        int32_t index;
        const char* value;
    } finds[] = {
        {"Jump", 2, "Key.Space"},        {" Jump ", 2, "Key.Space"},
        {"Aim", 4, "Mouse Left"},        {"version", 1, "3"},
        {"broken", -1, "unchanged"},     {"jump", -1, "unchanged"},
        {"# keyboard", -1, "unchanged"},
    };
    for (const auto& f : finds) {
        std::string value = "unchanged";
        EXPECT_EQ(m_config.Find(f.key, value), f.index) << f.key;
        EXPECT_EQ(value, f.value) << f.key;
    }
    std::vector<std::string> reported;
    // The loop runs one step past both ends, so that the indices -1 and GetLineCount() are checked
    // to fail without touching the outputs.
    for (int32_t i = -1; i <= m_config.GetLineCount(); ++i) {
        std::string key = "unchanged";
        std::string value = "unchanged";
        if (m_config.GetLine(i, key, value))
            reported.push_back(std::to_string(i) + ":" + key + "=" + value);
        else
            EXPECT_EQ(key + value, "unchangedunchanged") << i;
    }
    EXPECT_EQ(reported, (std::vector<std::string>{"2:Jump=Key.Space", "4:Aim=Mouse Left", "6:Jump=Pad.A",
                                                  "7:Fire=Pad.RB"}));
}

TEST_F(ConfigFileTest, SetValueReplacesTheFirstKeyLineOrInsertsOnlyWhenGivenAPosition)
{
    const std::vector<std::string> before = m_config.GetLines();
    m_config.SetValue("Missing", "1", -1);
    EXPECT_EQ(m_config.GetLines(), before);

    m_config.SetValue("Jump", "Key.W", -1);
    m_config.SetValue("Crouch", "Key.C", 5);
    // A position equal to the line count appends; one more, as in the last check, throws.
    m_config.SetValue("Last", "Key.L", m_config.GetLineCount());
    std::vector<std::string> expected = before;
    expected[2] = "Jump = Key.W";
    expected.insert(expected.begin() + 5, "Crouch = Key.C");
    expected.push_back("Last = Key.L");
    EXPECT_EQ(m_config.GetLines(), expected);
    EXPECT_THROW(m_config.SetValue("Beyond", "1", m_config.GetLineCount() + 1), CheckReleaseError);
}

TEST_F(ConfigFileTest, SavesThePresetLinesWithOnlyTheChangedValuesJoinedByCrLf)
{
    m_config.SetValue("Aim", "Mouse Right", -1);
    ASSERT_TRUE(m_config.Save(true));
    // The separators stand between lines only. The text still ends in CRLF because the last of the
    // nine lines is empty.
    const std::string expected = "# keyboard\r\n"
                                 "version = 3\r\n"
                                 "  Jump   =  Key.Space  \r\n"
                                 "broken = a = b\r\n"
                                 "Aim = Mouse Right\r\n"
                                 "\r\n"
                                 "Jump = Pad.A\r\n"
                                 "Fire = Pad.RB\r\n";
    EXPECT_EQ(m_temp.Read("user/controls.cfg"), expected);

    // The user file is never read back: a new load starts from the presets again.
    ConfigFile reloaded("controls.cfg");
    reloaded.LoadDefaults();
    std::string value;
    reloaded.Find("Aim", value);
    EXPECT_EQ(value, "Mouse Left");
}

TEST_F(ConfigFileTest, AFailedSaveReportsFailureAndKeepsTheLines)
{
    // A plain file now occupies the folder's path, so controls.cfg cannot be created below it.
    m_temp.Write("user", "a file where the user folder should be");
    const std::vector<std::string> before = m_config.GetLines();
    EXPECT_FALSE(m_config.Save(false));
    EXPECT_FALSE(m_config.Save(true));
    EXPECT_EQ(m_config.GetLines(), before);
}

// This test stays outside the fixture, whose SetUp would write presets. The readme makes the
// Bundle folder exist without a Config folder in it.
TEST(ConfigFileWithoutPresetsTest, StartsEmptyAndAMissingPresetFolderIsNoError)
{
    test::TempFolder temp;
    temp.Write("Bundle/readme.txt", "no presets");
    FileHandler::Init(temp / "Bundle", temp / "user");
    ConfigFile config("controls.cfg");
    config.LoadDefaults();
    EXPECT_EQ(config.GetLineCount(), 0);
}

} // namespace
} // namespace vek
