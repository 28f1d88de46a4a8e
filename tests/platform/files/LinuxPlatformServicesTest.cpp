/*
 * Checks the services that depend on a Linux desktop: choosing a language from the locale
 * variables, deciding which links may be opened, and starting the program that opens them. The
 * first two are tested as plain functions over tables of cases. For the third, a small script
 * named xdg-open is placed first on PATH and writes down what it was given, so no real browser
 * starts.
 */
#include "platform/files/LinuxPlatformServices.h"

#include "engine/foundation/settings/PlatformServices.h"

#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace vek {
namespace {

TEST(LinuxPlatformServices, PreferredLanguageComesFromTheLocale)
{
    using Environment = std::map<std::string, std::string>;
    // LC_ALL comes before LC_MESSAGES, which comes before LANG, and an empty variable counts as
    // unset. The first variable with a value decides: LC_ALL=C.UTF-8 gives English even though
    // LANG names German. A value without a language part, such as _US, also gives English.
    const struct
    {
        Environment environment;
        const char* expected;
    } cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LANG", "fr.UTF-8"}}, "fr"},
        {{{"LANG", "sr@latin"}}, "sr"},
        {{{"LC_MESSAGES", "es_ES"}, {"LANG", "de_DE"}}, "es"},
        {{{"LC_ALL", "it_IT"}, {"LC_MESSAGES", "es_ES"}, {"LANG", "de_DE"}}, "it"},
        {{{"LC_ALL", ""}, {"LANG", "pt_BR"}}, "pt"},
        {{{"LC_ALL", "C.UTF-8"}, {"LANG", "de_DE"}}, "en"},
        {{{"LANG", "POSIX"}}, "en"},
        {{{"LANG", "_US"}}, "en"},
        {{}, "en"},
    };
    for (const auto& c : cases) {
        const auto lookup = [&](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            // A missing variable gives null, as getenv does, which keeps it distinct from an empty
            // one.
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(PreferredLanguageFrom(lookup), c.expected);
    }
}

TEST(LinuxPlatformServices, OnlyWebAndMailLinksAreOpened)
{
    // The scheme is matched without regard to case and has to stand at the very start. A line
    // break makes even a web link unacceptable.
    const struct
    {
        const char* url;
        bool openable;
    } cases[] = {
        {"http://example.org", true},
        {"https://example.org/a?b=c&d=e;f", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"mailto:crew@example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-e http://example.org", false},
        {"example.org", false},
        {"https://example.org/\nsecond line", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsOpenableUrl(c.url), c.openable) << c.url;
}

// A stand-in for xdg-open on PATH that records how many arguments it got and the first one.
class FakeOpener : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto script = m_folder.Path() / "xdg-open";
        // The script writes to a second name and then renames it, so the result file appears only
        // when it is complete. The stream is a temporary that closes at the end of the statement,
        // before anything runs the script.
        std::ofstream(script)
            << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        m_oldPath = path ? path : "";
        ::setenv("PATH", (m_folder.Path().string() + ":" + m_oldPath).c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1); // keeps the real settings out of reach
    }
    void TearDown() override
    {
        ::setenv("PATH", m_oldPath.c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
    }

    // Waits for the stand-in to finish (it runs on its own); "" when it never ran.
    std::string Recorded(std::chrono::seconds patience = std::chrono::seconds(10))
    {
        const auto out = m_folder.Path() / "xdg-open.out";
        const auto giveUp = std::chrono::steady_clock::now() + patience;
        // The opener runs as a separate process, so its result has to be polled for. With no
        // patience given, the file is looked for once.
        while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream file(out);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    test::TempFolder m_folder;
    std::string m_oldPath;
};

TEST_F(FakeOpener, LinkIsHandedOverAsOneArgumentWithoutAShell)
{
    // A shell would split this text at the space and the semicolon and expand $HOME and the
    // backquotes. One argument with the text unchanged shows that none was involved.
    const std::string url = "https://example.org/?q=a b;touch $HOME/pwned`id`";
    LinuxPlatformServices services;
    ASSERT_TRUE(services.OpenUrl(url));
    EXPECT_EQ(Recorded(), "1\n" + url);
}

TEST_F(FakeOpener, RefusedLinkStartsNothing)
{
    LinuxPlatformServices services;
    EXPECT_FALSE(services.OpenUrl("file:///etc/passwd"));
    // No waiting here, since nothing is expected to appear.
    EXPECT_EQ(Recorded(std::chrono::seconds(0)), "");
}

TEST(LinuxPlatformServicesLaunch, MissingProgramIsReported)
{
    // The caller learns that the program could not be started, even though it would run detached.
    EXPECT_FALSE(LaunchDetached("vek-no-such-program-anywhere", "x"));
}

} // namespace
} // namespace vek
