/*
 * Follows settings through saving and loading again over a real file. Each ProgramRun creates the
 * settings store, declares three settings of different lifetimes and loads the file, and its
 * destructor destroys the store. Tests end one run before starting the next, then compare the file
 * text and the values that came back.
 */
#include "engine/foundation/settings/SettingsHandler.h"
#include "platform/files/UserDefaultsFile.h"

#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vek {
namespace {

// One run of the program: a fresh store over the settings file, with its declarations.
class ProgramRun
{
public:
    // The store is held by reference and destroyed with this object, so two runs must not overlap.
    explicit ProgramRun(const std::filesystem::path& file) : m_settings(SettingsHandler::Create())
    {
        m_settings.SetUserDefaults(std::make_shared<UserDefaultsFile>(file.string()));
        m_settings.Register("MusicVolume", "", Variant(0.64f), SettingsHandler::kPersistent,
                            SettingsHandler::kPublic);
        m_settings.Register("Version", "", Variant(1), SettingsHandler::kPermanent,
                            SettingsHandler::kInternal);
        m_settings.Register("Game.SaveGame", "", Variant(0), SettingsHandler::kProfile,
                            SettingsHandler::kInternal);
        // Loading comes after the declarations, because keys that were never declared are not
        // taken into the store.
        m_settings.LoadFromUserDefaults();
    }
    ~ProgramRun() { SettingsHandler::Destroy(); }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    SettingsHandler* operator->() { return &m_settings; }

private:
    SettingsHandler& m_settings;
};

TEST(SettingsPersistence, FreshInstallLoadsOnlyDefaults)
{
    test::TempFolder folder;
    ProgramRun run(folder.Path() / "settings.cfg");
    EXPECT_FLOAT_EQ(run->GetFloat("MusicVolume"), 0.64f);
    EXPECT_EQ(run->GetInt("Version"), 1);
    // Loading defaults does not count as a change, so there is nothing to save.
    EXPECT_FALSE(run->IsDirty());
}

TEST(SettingsPersistence, FloatComesBackAndProfileSettingsAreNeverWritten)
{
    test::TempFolder folder;
    // The hullbreaker folder does not exist yet; saving has to create it.
    const auto file = folder.Path() / "hullbreaker" / "settings.cfg";
    {
        ProgramRun run(file);
        run->Set("MusicVolume", Variant(0.5f));
        run->Set("Game.SaveGame", Variant(2));
        ASSERT_TRUE(run->SaveToUserDefaults());
    }
    // Version is written although it was never set, while Game.SaveGame is left out because it
    // belongs to a profile.
    EXPECT_EQ(test::ReadFileText(file), "MusicVolume=0.5\nVersion=1\n");
    ProgramRun next(file);
    EXPECT_FLOAT_EQ(next->GetFloat("MusicVolume"), 0.5f);
    EXPECT_EQ(next->GetInt("Game.SaveGame"), 0);
}

TEST(SettingsPersistence, SecondSaveWithoutChangeWritesNothing)
{
    test::TempFolder folder;
    const auto file = folder.Path() / "settings.cfg";
    ProgramRun run(file);
    run->Set("MusicVolume", Variant(0.5f));
    ASSERT_TRUE(run->SaveToUserDefaults());
    // With the file removed, a second write would show itself by bringing the file back.
    std::filesystem::remove(file);
    EXPECT_TRUE(run->SaveToUserDefaults());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(SettingsPersistence, UnknownKeysInTheFileAreIgnoredAndKept)
{
    test::TempFolder folder;
    const auto file = folder.Path() / "settings.cfg";
    std::ofstream(file) << "Removed.Setting=7\nMusicVolume=0.25\n";
    {
        ProgramRun run(file);
        EXPECT_FALSE(run->Has("Removed.Setting"));
        EXPECT_FLOAT_EQ(run->GetFloat("MusicVolume"), 0.25f);
        run->Set("Version", Variant(2));
        ASSERT_TRUE(run->SaveToUserDefaults());
    }
    // The undeclared key survives a save made for another setting, and the keys come out in sorted
    // order whatever their order in the old file.
    EXPECT_EQ(test::ReadFileText(file), "MusicVolume=0.25\nRemoved.Setting=7\nVersion=2\n");
}

} // namespace
} // namespace vek
