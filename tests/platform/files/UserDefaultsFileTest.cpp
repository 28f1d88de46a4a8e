/*
 * Checks the text file that stores settings as one key=value line each. The path rules are tested
 * with a made-up environment, and the rest works on files in a temporary folder. SetString changes
 * values in memory only; Synchronize writes them out, and only when something differs. Tests
 * therefore delete or block the file between calls to see whether a write took place and how a
 * failure is handled.
 */
#include "platform/files/UserDefaultsFile.h"

#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace vek {
namespace {

TEST(UserDefaultsFile, DefaultPathFollowsTheConfigFolderRules)
{
    using Environment = std::map<std::string, std::string>;
    // An empty or relative XDG_CONFIG_HOME is passed over for the .config folder below HOME. If
    // HOME is missing or empty too, the home folder of the account is used.
    const struct
    {
        Environment environment;
        std::string expected;
    } cases[] = {
        {{{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/u"}}, "/cfg/hullbreaker/settings.cfg"},
        {{{"HOME", "/home/u"}}, "/home/u/.config/hullbreaker/settings.cfg"},
        {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.config/hullbreaker/settings.cfg"},
        {{{"XDG_CONFIG_HOME", "relative/cfg"}, {"HOME", "/home/u"}},
         "/home/u/.config/hullbreaker/settings.cfg"},
        {{}, AccountHomeFolder() + "/.config/hullbreaker/settings.cfg"},
        {{{"HOME", ""}}, AccountHomeFolder() + "/.config/hullbreaker/settings.cfg"},
    };
    for (const auto& c : cases) {
        const auto lookup = [&](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(UserDefaultsFile::DefaultPath(lookup), c.expected);
    }
}

TEST(UserDefaultsFile, ValuesSurviveAReopenWithTheirSpecialCharacters)
{
    test::TempFolder folder;
    const std::string path = (folder.Path() / "nested" / "settings.cfg").string();
    // These values would break a plain line format: line breaks, a carriage return, a backslash,
    // and an equals sign inside a key. All must be escaped on writing and restored on reading.
    const std::map<std::string, std::string> values = {
        {"MusicVolume", "0.5"}, {"Profile.Name", "two\nlines and a \\ backslash"},
        {"Odd=Key", "a=b=c"},   {"Empty", ""},
        {"Carriage", "x\ry"},
    };
    {
        UserDefaultsFile file(path);
        for (const auto& [key, value] : values)
            file.SetString(key, value);
        // The nested folder is created by this call.
        ASSERT_TRUE(file.Synchronize());
    }
    UserDefaultsFile reopened(path);
    for (const auto& [key, value] : values)
        EXPECT_EQ(reopened.GetString(key), value) << key;
    // A missing key gives no value at all, unlike the key Empty, which comes back as an empty
    // string.
    EXPECT_EQ(reopened.GetString("Missing"), std::nullopt);
    EXPECT_EQ(test::ReadFileText(path).find("MusicVolume=0.5\n") != std::string::npos, true)
        << test::ReadFileText(path);
}

TEST(UserDefaultsFile, ReadsHandWrittenLinesAndSkipsBrokenOnes)
{
    test::TempFolder folder;
    const auto path = folder.Path() / "settings.cfg";
    // The carriage return of a Windows line ending is not part of the value. The blank line and
    // the one without an equals sign are skipped without stopping the lines after them.
    std::ofstream(path) << "SoundVolume=0.25\r\n\nno separator here\nLanguage.Custom=de\n";
    UserDefaultsFile file(path.string());
    EXPECT_EQ(file.GetString("SoundVolume"), "0.25");
    EXPECT_EQ(file.GetString("Language.Custom"), "de");
    EXPECT_EQ(file.GetString("no separator here"), std::nullopt);
}

TEST(UserDefaultsFile, WritesOnlyWhenSomethingChanged)
{
    test::TempFolder folder;
    const auto path = folder.Path() / "settings.cfg";
    UserDefaultsFile file(path.string());
    // Having nothing to write counts as success.
    EXPECT_TRUE(file.Synchronize());
    EXPECT_FALSE(std::filesystem::exists(path)); // a fresh install writes nothing

    file.SetString("MusicVolume", "0.5");
    ASSERT_TRUE(file.Synchronize());
    // The file is removed so that any further write would be visible.
    std::filesystem::remove(path);
    file.SetString("MusicVolume", "0.5"); // the same value is no change
    EXPECT_TRUE(file.Synchronize());
    EXPECT_FALSE(std::filesystem::exists(path));

    file.SetString("MusicVolume", "0.75");
    EXPECT_TRUE(file.Synchronize());
    EXPECT_EQ(test::ReadFileText(path), "MusicVolume=0.75\n");
    // Only the settings file is left: the temporary file was renamed over it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(UserDefaultsFile, FailedWriteIsReportedAndLeavesNoTemporaryFile)
{
    test::TempFolder folder;
    // A folder in the file's place cannot be replaced, whoever runs the test.
    const auto path = folder.Path() / "settings.cfg";
    // The folder is not empty, so a rename cannot replace it and the last step of the write fails.
    std::filesystem::create_directories(path / "occupied");

    UserDefaultsFile file(path.string());
    file.SetString("MusicVolume", "0.9");
    EXPECT_FALSE(file.Synchronize());
    EXPECT_TRUE(std::filesystem::is_directory(path / "occupied"));
    // The one entry left is the blocking folder itself, so the temporary file was cleaned up.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    // The value stays in memory after the failed write.
    EXPECT_EQ(file.GetString("MusicVolume"), "0.9");
}

} // namespace
} // namespace vek
