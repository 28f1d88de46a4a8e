/*
 * Checks where the program looks for its content and where it keeps user data. The environment
 * decides most of this, so tests change variables through a scope object that puts the old values
 * back, or pass in their own lookup functions. Content searches run on folder trees built in a
 * temporary folder, where only a content folder that holds a Bundle folder counts. Resolve
 * combines both results, logs them and throws when a given folder is unusable.
 */
#include "platform/files/FileRoots.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "platform/files/HomeFolder.h"
#include "platform/files/UserDefaultsFile.h"

#include "../../support/LogCapture.h"
#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace vek {
namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for the scope, then restores it.
class ScopedEnvironment
{
public:
    // Only the pointer to the name is kept, so the name must outlive this object; string literals
    // do.
    ScopedEnvironment(const char* name, std::optional<std::string> value) : m_name(name)
    {
        // The old value is copied before the change, because setenv may overwrite or move the text
        // that getenv points to.
        if (const char* old = std::getenv(name))
            m_old = old;
        Apply(value);
    }
    // A variable that was unset before has no old value, so it is unset again and not left as an
    // empty string.
    ~ScopedEnvironment() { Apply(m_old); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Apply(const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(m_name, value->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(FileRootsTest, UserDataFollowsXdgDataHomeWhenItIsAbsolute)
{
    // A trailing slash does not double up in the result. An unset, empty or relative value is
    // ignored in favour of the folder below HOME.
    const struct
    {
        std::optional<std::string> dataHome;
        const char* expected;
    } cases[] = {
        {"/data/home", "/data/home/hullbreaker"},
        {"/data/home/", "/data/home/hullbreaker"},
        {std::nullopt, "/home/player/.local/share/hullbreaker"},
        {"", "/home/player/.local/share/hullbreaker"},
        {"relative/data", "/home/player/.local/share/hullbreaker"},
    };
    ScopedEnvironment home("HOME", "/home/player");
    for (const auto& c : cases) {
        // The object lives for one pass of the loop, so every case starts from the original value.
        ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(FileRoots::UserDataFolder(), c.expected) << c.dataHome.value_or("<unset>");
    }
}

TEST(FileRootsTest, WithoutHomeTheDataAndTheSettingsFallBackToTheAccountsHome)
{
    ScopedEnvironment home("HOME", std::nullopt);
    ScopedEnvironment dataHome("XDG_DATA_HOME", std::nullopt);
    // This variable must be cleared as well, or a value from the machine running the test would
    // decide the settings path.
    ScopedEnvironment configHome("XDG_CONFIG_HOME", std::nullopt);
    const std::string account = AccountHomeFolder();
    ASSERT_FALSE(account.empty());
    EXPECT_EQ(FileRoots::UserDataFolder(), account + "/.local/share/hullbreaker");
    EXPECT_EQ(UserDefaultsFile::DefaultPath(ProcessEnvironment),
              account + "/.config/hullbreaker/settings.cfg");
}

TEST(FileRootsTest, AMissingHomeFolderIsLoggedOnce)
{
    test::LogCapture log(LogChannel::kFiles);
    // These stand in for the environment and the account lookup, so that both sources of a home
    // folder fail on any machine.
    const auto noHome = [](const char*) -> const char* { return nullptr; };
    const auto noAccountHome = [] { return std::string(); };
    EXPECT_EQ(HomeFolder(noHome, noAccountHome), "");
    EXPECT_EQ(HomeFolder(noHome, noAccountHome), "");
    EXPECT_EQ(HomeFolder([](const char*) { return "/home/set"; }, noAccountHome), "/home/set");
    size_t warnings = 0;
    for (const std::string& line : log.Lines())
        warnings += line.find("No home folder") != std::string::npos;
    // Two failed lookups give one warning, and the later successful one adds none.
    EXPECT_EQ(warnings, 1u);
}

TEST(FileRootsTest, FindsTheNearestContentFolderWithABundleAtOrAboveTheStart)
{
    test::TempFolder temp;
    const fs::path root = temp.Path();
    fs::create_directories(root / "content/Bundle");
    fs::create_directories(root / "build/src/app/content"); // no Bundle inside: not content
    fs::create_directories(root / "dist/content/Bundle");
    // The search starts in build/src/app, passes over the content folder there because it has no
    // Bundle, and climbs until it reaches the one at the root.
    EXPECT_EQ(FileRoots::FindContentFolder(root / "build/src/app"), root / "content");
    // Both dist and the root have usable content, and the nearer one wins.
    EXPECT_EQ(FileRoots::FindContentFolder(root / "dist"), root / "dist/content");
    EXPECT_EQ(FileRoots::FindContentFolder(root), root / "content");
}

TEST(FileRootsTest, AnInstalledProgramFindsTheContentInstalledBesideItsFolder)
{
    test::TempFolder temp;
    const fs::path prefix = temp.Path() / "usr";
    fs::create_directories(prefix / "bin");
    // With nothing to find, the result is an empty path and not an exception.
    EXPECT_EQ(FileRoots::FindContentFolder(prefix / "bin"), fs::path());
    fs::create_directories(prefix / "share/hullbreaker/content/Bundle");
    // From the bin folder, the installed content is found under the share folder next to it.
    EXPECT_EQ(FileRoots::FindContentFolder(prefix / "bin"), prefix / "share/hullbreaker/content");
    // A content folder beside or above the program still comes first, as in a build folder.
    fs::create_directories(prefix / "content/Bundle");
    EXPECT_EQ(FileRoots::FindContentFolder(prefix / "bin"), prefix / "content");
}

TEST(FileRootsTest, AGivenContentFolderMustHoldABundleAndBothRootsAreLogged)
{
    test::TempFolder temp;
    fs::create_directories(temp.Path() / "mine/Bundle");
    fs::create_directories(temp.Path() / "empty");
    ScopedEnvironment dataHome("XDG_DATA_HOME", (temp.Path() / "data").string());
    test::LogCapture log(LogChannel::kFiles);

    // The trailing slash of the given folder must not show up in the bundle path.
    const FileRoots roots = FileRoots::Resolve((temp.Path() / "mine/").string());
    EXPECT_EQ(roots.bundleFolder, (temp.Path() / "mine/Bundle").string());
    EXPECT_EQ(roots.userDataFolder, (temp.Path() / "data/hullbreaker").string());
    EXPECT_TRUE(log.Has({"Content bundle folder: ", roots.bundleFolder}));
    EXPECT_TRUE(log.Has({"User data folder: ", roots.userDataFolder}));

    try {
        FileRoots::Resolve((temp.Path() / "empty").string());
        // Reached only when Resolve returns instead of throwing.
        ADD_FAILURE() << "a content folder without Bundle was accepted";
    } catch (const CheckReleaseError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Content folder has no Bundle folder: " + (temp.Path() / "empty").string());
    }
}

} // namespace
} // namespace vek
