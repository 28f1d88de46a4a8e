/*
 * Checks the free platform functions twice, with no platform installed and with a fake one passed
 * to SetPlatformServices. The fake gives fixed answers, records each address it is asked to open
 * and hands out a small user defaults object that the settings then read. The installed platform
 * is shared between tests, so each test that depends on it sets it first, and the one that
 * installs the fake resets it to null at its end.
 */
#include "engine/foundation/settings/PlatformServices.h"
#include "engine/foundation/settings/SettingsHandler.h"

#include <gtest/gtest.h>

#include <map>

namespace vek {
namespace {

class FakeUserDefaults : public IUserDefaults
{
public:
    std::optional<std::string> GetString(const std::string& key) const override
    {
        return key == "MusicVolume" ? std::optional<std::string>("0.3") : std::nullopt;
    }
    void SetString(const std::string&, const std::string&) override {}
    bool Synchronize() override { return true; }
};

class FakePlatform : public IPlatformServices
{
public:
    std::string GetPreferredLanguage() const override { return "de"; }
    bool OpenUrl(const std::string& url) override
    {
        opened.push_back(url);
        return true;
    }
    std::shared_ptr<IUserDefaults> GetUserDefaults() override { return userDefaults; }

    std::vector<std::string> opened;
    std::shared_ptr<IUserDefaults> userDefaults = std::make_shared<FakeUserDefaults>();
};

TEST(PlatformServices, WithoutAPlatformTheAnswersAreNeutral)
{
    // Clears whatever may be installed, so the neutral answers do not depend on the order of the
    // tests.
    SetPlatformServices(nullptr);
    EXPECT_EQ(GetPreferredLanguage(), "en");
    EXPECT_FALSE(OpenUrl("https://example.org"));
    EXPECT_EQ(GetUserDefaults(), nullptr);
    EXPECT_FALSE(ContinueAfterErrors());
}

TEST(PlatformServices, InstalledPlatformAnswersAndLendsItsUserDefaultsToTheSettings)
{
    const auto platform = std::make_shared<FakePlatform>();
    SetPlatformServices(platform);
    EXPECT_EQ(GetPreferredLanguage(), "de");
    EXPECT_TRUE(OpenUrl("https://example.org"));
    EXPECT_EQ(platform->opened, std::vector<std::string>{"https://example.org"});

    // The handler is created while the platform is installed and gets no SetUserDefaults call
    // here, so 0.3 can only come from the platform's defaults; 0.64 would mean that the load found
    // nothing.
    SettingsHandler& settings = SettingsHandler::Create();
    settings.Register("MusicVolume", "", Variant(0.64f), SettingsHandler::kPersistent,
                      SettingsHandler::kPublic);
    settings.LoadFromUserDefaults();
    EXPECT_FLOAT_EQ(settings.GetFloat("MusicVolume"), 0.3f);
    SettingsHandler::Destroy();
    SetPlatformServices(nullptr);
}

TEST(PlatformServices, ReferenceDateIsTheStartOf2001)
{
    // Any run of this test is after 2023 and long before 2101.
    const double seconds = GetTimeSinceReferenceDate();
    // 22 years of 365 days end a few days before 2023. A count in milliseconds would be at least
    // 6.9e11 and break the upper bound of about 3.2e9.
    EXPECT_GT(seconds, 22.0 * 365 * 86400);
    EXPECT_LT(seconds, 100.0 * 365 * 86400);
}

} // namespace
} // namespace vek
