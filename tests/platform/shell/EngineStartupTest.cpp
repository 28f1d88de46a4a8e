/*
 * Starts the whole engine with the sample content on a headless host, runs frames and stops it,
 * checking what exists and what is on disk along the way. Tests shape a run by setting hooks or
 * writing files before they make the host, since start-up reads both. Many services are
 * process-wide, so Observe takes a snapshot of them that can be compared at a given moment. Tests
 * that need details use Start, RunFrame and Stop, while those about failures use Run, which gives
 * an exit code and writes the error to a stream.
 */
#include "engine/audio/SoundSystem.h"
#include "engine/foundation/files/AtomicFileWrite.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/math/Random.h"
#include "engine/foundation/definitions/RequiredDefinition.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/text/FontRegistry.h"
#include "engine/graphics/text/TextIndicatorFactory.h"
#include "engine/runtime/progress/AchievementDefinition.h"
#include "engine/runtime/debug/ConsoleCommand.h"
#include "engine/runtime/debug/DebugDraw.h"
#include "engine/runtime/system/FrameworkConstants.h"
#include "engine/runtime/input/IInputHandler.h"
#include "engine/runtime/input/InputContext.h"
#include "engine/runtime/progress/LeaderboardSystem.h"
#include "engine/runtime/system/SystemComponents.h"
#include "engine/runtime/system/SystemStartup.h"
#include "engine/runtime/system/SystemStates.h"
#include "engine/runtime/work/WorkQueues.h"
#include "engine/ui/menus/BlurScreen.h"
#include "engine/ui/indicators/Indicator.h"
#include "game/session/game/GameStartupHooks.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/saves/ProfileList.h"
#include "game/session/saves/SaveFile.h"
#include "platform/shell/HeadlessHost.h"

#include "../GameHostTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vek {
namespace {

namespace fs = std::filesystem;

// Which process-wide services exist at one moment of start-up or teardown.
struct Services
{
    // The fields stand in the order in which start-up brings the services up, which makes the rows
    // of expected values easy to read. Observe and those rows fill them by position, so a new
    // field must be added there in the same place.
    bool settings;
    bool workQueues;
    bool localization;
    bool random;
    bool debugDraws;
    bool indicatorFactory;

    bool operator==(const Services&) const = default;
};

// GetGlobal throws when there is no global generator, so the exception is turned into an answer.
// Other exceptions pass through.
bool HasGlobalRandom()
{
    try {
        Random::GetGlobal();
        return true;
    } catch (const CheckReleaseError&) {
        return false;
    }
}

Services Observe()
{
    return {SettingsHandler::Instance() != nullptr,
            GetThreadedWorkQueue() != nullptr,
            LocalizationHandler::Instance() != nullptr,
            HasGlobalRandom(),
            HasDebugDraw(),
            static_cast<bool>(GetTextIndicatorFactory())};
}

// Lets the test library print a snapshot by name when a comparison fails, instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Services& s)
{
    return out << "{settings " << s.settings << ", work queues " << s.workQueues << ", localization "
               << s.localization << ", random " << s.random << ", debug draws " << s.debugDraws
               << ", indicator factory " << s.indicatorFactory << "}";
}

class EngineStartupTest : public test::GameHostTest
{
};

TEST_F(EngineStartupTest, SampleBundleRunsAHundredFramesAndShutsDown)
{
    // Filled by the hook during the start. The components are the engine's, so the pointer is used
    // only while the host runs.
    SystemComponents* components = nullptr;
    m_hooks.initGameGraphics = [&](SystemComponents& c, System::MessageHandler) { components = &c; };
    HeadlessHost& host = MakeHost();
    ASSERT_TRUE(host.Start()) << host.GetError();
    ASSERT_EQ(host.GetError(), "");

    // The same object is read again after the console command below, so the reference shows later
    // changes.
    const SettingsHandler& settings = *SettingsHandler::Instance();
    EXPECT_EQ(settings.GetString("Version"), "9.1.2.0");
    EXPECT_EQ(settings.GetString("Language.Fallback"), "en") << "Definitions/settings.xml is read";
    EXPECT_FLOAT_EQ(settings.GetFloat("MusicVolume"), 0.64f);
    EXPECT_EQ(LocalizationHandler::Instance()->GetCurrentLanguage(), "en");
    EXPECT_EQ(LocalizationHandler::Instance()->GetLine("language_name_en").str(), "English");
    EXPECT_NE(AchievementDefinition::GetTable().Find("ach_seasoned_crew"), nullptr)
        << "the scrambled achievements are read";
    EXPECT_EQ(LeaderboardSystem::Instance().GetLeaderboards().count("board_campaign_time"), 1u);

    ASSERT_NE(components, nullptr);
    EXPECT_NE(components->assetHandler, nullptr);
    EXPECT_NE(components->menuComponents, nullptr);
    // A fatal check, since the next line goes through the pointer and a null one would end the
    // whole test program.
    ASSERT_NE(components->fontRegistry, nullptr);
    EXPECT_NE(components->fontRegistry->FindFont("debug_small"), nullptr);
    EXPECT_EQ(components->debugFont, components->fontRegistry->FindFont("debug_small"));
    EXPECT_EQ(components->FindFont("debug_small"), components->debugFont);
    EXPECT_EQ(components->FindFont("no_such_font"), nullptr);
    // A default-made set of components has no registry and must answer with null instead of
    // reading through one.
    EXPECT_EQ(SystemComponents().FindFont("debug_small"), nullptr) << "no registry, no font";
    ASSERT_NE(components->inputHandler, nullptr);
    const auto controls = components->inputHandler->GetContext("controls");
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->GetActionInputs().count("menu_accept"), 1u) << "the controls preset is read";

    const auto indicator = GetTextIndicatorFactory()("menu_accept", 24);
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(static_cast<const Indicator&>(*indicator).GetAction(), "menu_accept");

    // The command takes its value as text, while the setting is read back as a number: "0.5" must
    // arrive as 0.5. A missing command makes at() throw, which fails the test.
    System::GetCommands().at("set").handler({"MusicVolume", "0.5"});
    EXPECT_FLOAT_EQ(settings.GetFloat("MusicVolume"), 0.5f);

    // About 1.7 seconds of engine time, passed as a fixed step, so the result does not hang on the
    // speed of the machine.
    for (int frame = 0; frame < 100; ++frame)
        ASSERT_TRUE(host.RunFrame(1.0f / 60.0f)) << host.GetError();
    EXPECT_EQ(host.GetError(), "");
    ASSERT_TRUE(host.Stop()) << host.GetError();
    // None of the observed services may outlive the stop; one left over would carry its state into
    // the next start in this process.
    EXPECT_EQ(Observe(), (Services{false, false, false, false, false, false}));
}

TEST_F(EngineStartupTest, TheBlurScreenLivesFromStartUpUntilShutdown)
{
    HeadlessHost& host = MakeHost();
    ASSERT_TRUE(host.Start()) << host.GetError();
    EXPECT_NE(BlurScreen::Instance(), nullptr);
    ASSERT_TRUE(host.Stop()) << host.GetError();
    // Pairs with the check before the stop: without that one, a blur screen that was not made at
    // all would pass here.
    EXPECT_EQ(BlurScreen::Instance(), nullptr);
}

TEST_F(EngineStartupTest, ServicesComeAndGoInTheirOrder)
{
    // The hooks below keep a reference to this list, so the host is stopped while the list still
    // exists; the two shutdown hooks write to it then.
    std::vector<std::pair<std::string, Services>> seen;
    const auto record = [&seen](const char* moment) { seen.emplace_back(moment, Observe()); };
    // The hook replaces the game's own, so it notes the moment and then does the usual work. The
    // snapshot comes first and shows what was there before that work.
    m_hooks.registerGameSettingsFiles = [record] {
        record("game settings files");
        RegisterGameSettingsFiles();
    };
    m_hooks.createProfileList = [record] {
        record("profile list");
        // The start must also succeed without a profile list.
        return nullptr;
    };
    m_hooks.loadGameDefinitions = [record] {
        record("game definitions");
        LoadGameDefinitions();
    };
    m_hooks.initGameGraphics = [record](SystemComponents&, System::MessageHandler) {
        record("game graphics");
    };
    m_hooks.shutdownGameGraphics = [record] { record("game graphics shutdown"); };
    // The sound system has hooks of its own, apart from those of the game. The first leaves both
    // of its arguments untouched, so no player is made here.
    SetSoundSystemHooks({[record](std::shared_ptr<ISoundPlayer>&, MusicPlayers&) { record("sound system"); },
                         {},
                         [record] { record("sound system shutdown"); }});

    HeadlessHost& host = MakeHost();
    ASSERT_TRUE(host.Start()) << host.GetError();
    ASSERT_EQ(host.GetError(), "");
    ASSERT_TRUE(host.Stop()) << host.GetError();

    // Going up, the settings come first, then the work queues, then localization, random numbers
    // and debug draws before the game definitions load, and last the indicator factory. Going
    // down, the work queues are gone before the graphics shut down, while the other services stay
    // until after the sound system. Code in a shutdown hook can therefore still read settings but
    // cannot post work.
    const std::vector<std::pair<std::string, Services>> expected = {
        {"game settings files", {true, false, false, false, false, false}},
        {"profile list", {true, true, false, false, false, false}},
        {"sound system", {true, true, false, false, false, false}},
        {"game definitions", {true, true, true, true, true, false}},
        {"game graphics", {true, true, true, true, true, true}},
        {"game graphics shutdown", {true, false, true, true, true, true}},
        {"sound system shutdown", {true, false, true, true, true, true}},
    };
    // Fatal, because the loop indexes both lists by the length of the expected one.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].first, expected[i].first);
        EXPECT_EQ(seen[i].second, expected[i].second) << seen[i].first;
    }
}

// Asked for the in-game state, the engine with the game's hooks builds a new campaign on the worker and
// writes it to the current profile's save, which reads back.
TEST_F(EngineStartupTest, TheInGameStateStartsANewCampaignWhoseSaveReadsBack)
{
    std::shared_ptr<ProfileList> profiles;
    // Assigns and returns in one step, so the test shares the very list the engine uses and can
    // edit its current slot later.
    m_hooks.createProfileList = [&profiles] { return profiles = std::make_shared<ProfileList>(); };
    HeadlessHost& host = MakeHost();
    ASSERT_TRUE(host.Start(true)) << host.GetError();
    // Lets the engine run in its first states before the test asks for another one.
    for (int frame = 0; frame < 30; ++frame)
        ASSERT_TRUE(host.RunFrame(1.0f / 60.0f)) << host.GetError();
    // As the profile and difficulty menus leave them.
    PersistentHeader header = profiles->GetCurrentSlot().header;
    header.Difficulty = "Regular";
    // The header was copied, so the new difficulty has no effect until it is assigned back to the
    // slot.
    ProfileList::AssignHeader(profiles->GetCurrentSlot(), header);
    // Names the file the campaign is saved to; the path watched below must end in the same name.
    SettingsHandler::Instance()->Set("Game.SaveGame", Variant("savegame_000.dat"));
    System::HandleMessage({1, System::kStateIngame});
    // The worker loads the in-game definitions first; frames run faster than that.
    const fs::path save = fs::path(m_options.userDataFolder) / "savegame_000.dat";
    // Ends as soon as the save exists. The pause gives the worker real time: 3000 rounds of 5 ms
    // are at least 15 seconds before the wait gives up.
    for (int frame = 0; frame < 3000 && !fs::exists(save); ++frame) {
        ASSERT_TRUE(host.RunFrame(1.0f / 60.0f)) << host.GetError();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(fs::exists(save));
    // Keeps running after the save, so that an error in the first frames of the new campaign also
    // fails the test.
    for (int frame = 0; frame < 30; ++frame)
        ASSERT_TRUE(host.RunFrame(1.0f / 60.0f)) << host.GetError();
    EXPECT_EQ(host.GetError(), "");
    uint32_t version = 0;
    // Read gives back the archive and fills in the format version of the file, which must be the
    // one this build writes.
    const std::shared_ptr<InputArchive> in = SaveFile::Read("savegame_000.dat", version);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(version, SaveFile::kFormatVersion);
    Persistent read;
    EXPECT_NO_THROW(read.Load(*in));
    // The value has gone from the profile's header into the new campaign, into the file and back,
    // so this one check covers the whole way.
    EXPECT_EQ(read.Difficulty, "Regular");
    ASSERT_TRUE(host.Stop()) << host.GetError();
}

// Setting a key nobody declared does nothing, so every key the game reads must be declared in a real run.
TEST_F(EngineStartupTest, TheSettingsTheGameReadsAreDeclared)
{
    HeadlessHost& host = MakeHost();
    ASSERT_TRUE(host.Start()) << host.GetError();
    const SettingsHandler& settings = *SettingsHandler::Instance();
    // The default is compared along with the presence of the key. A setting that is declared but
    // starts with another value would change how a fresh run behaves.
    const struct
    {
        const char* key;
        Variant defaultValue;
    } cases[] = {
        {"Debug.SetEncounter", Variant("")},
        {"Menus.TriggerMenu", Variant("")},
        {"PreorderBonus", Variant(false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(settings.Has(c.key));
        EXPECT_TRUE(settings.ValueEquals(c.key, c.defaultValue));
    }
    ASSERT_TRUE(host.Stop()) << host.GetError();
}

TEST_F(EngineStartupTest, StoredVersionOfAnotherBuildIsReplacedAndSettingsRegisterOnce)
{
    // Written before the host is made, so the start finds it as the file of an earlier run. Its
    // volume differs from the default of 0.64, which tells a loaded value from a default one.
    m_temp.Write("config/hullbreaker/settings.cfg", "MusicVolume=0.25\nVersion=1.0.0.0\n");
    HeadlessHost& host = MakeHost();
    ASSERT_TRUE(host.Start()) << host.GetError();
    SettingsHandler& settings = *SettingsHandler::Instance();
    EXPECT_EQ(settings.GetString("Version"), "9.1.2.0");
    EXPECT_FLOAT_EQ(settings.GetFloat("MusicVolume"), 0.25f) << "persisted values are loaded";

    // Neither the default nor the stored value, so a registration that reset or reloaded the
    // settings would show.
    settings.Set("MusicVolume", 0.75f);
    System::RegisterSettings(m_hooks);
    EXPECT_FLOAT_EQ(settings.GetFloat("MusicVolume"), 0.75f) << "a second registration changes nothing";
    EXPECT_EQ(SettingsHandler::Instance(), &settings);
}

// A write of the settings or of a save cut short by a kill leaves its temporary beside the file; the next
// start removes those of both folders, and nothing else.
TEST_F(EngineStartupTest, TheStartRemovesTheTemporariesOfInterruptedWritesInTheSettingsAndDataFolders)
{
    // The prefix with six characters after it is the form of a leftover that must go.
    const std::string stale = std::string(kAtomicWriteTemporaryPrefix) + "a1B2c3";
    m_temp.Write("config/hullbreaker/settings.cfg", "MusicVolume=0.25\n");
    m_temp.Write("config/hullbreaker/" + stale, "MusicVolume=0.5\n");
    // One character longer than a leftover. It has the prefix and must still be kept, so a
    // clean-up that looked at the prefix alone would fail here.
    m_temp.Write("config/hullbreaker/" + stale + "x", "not a temporary");
    m_temp.Write("data/" + stale, "half a save");
    HeadlessHost& host = MakeHost();
    ASSERT_TRUE(host.Start()) << host.GetError();

    EXPECT_FALSE(fs::exists(m_temp / ("config/hullbreaker/" + stale)));
    EXPECT_FALSE(fs::exists(m_temp / ("data/" + stale)));
    EXPECT_EQ(m_temp.Read("config/hullbreaker/" + stale + "x"), "not a temporary");
    // The value of the finished file, not the 0.5 of the leftover: an interrupted write is
    // dropped, not taken over.
    EXPECT_FLOAT_EQ(SettingsHandler::Instance()->GetFloat("MusicVolume"), 0.25f);
}

TEST_F(EngineStartupTest, BrokenSettingsFileEndsTheRunWithItsMessage)
{
    // The cases delete and overwrite a definition file, so they work on a copy in the temporary
    // folder and leave the shared content as it is.
    UseContentCopy();
    // An empty optional stands for a file that is not there, which is a different case from a file
    // with bad text. The later rows write the file anew after the first has removed it.
    const struct
    {
        const char* name;
        std::optional<std::string> settingsFile;
    } cases[] = {
        {"missing", std::nullopt},
        {"not XML", std::string("<Settings><Setting Key=")},
        {"a setting without a type",
         std::string(
             "<Settings><Setting Key='A' Description='' Persistence='temporary' Visibility='internal' "
             "DefaultValue='1'/></Settings>")},
    };
    const std::string path = m_temp / "content/Bundle/Definitions/settings.xml";
    for (const auto& c : cases) {
        if (c.settingsFile)
            m_temp.Write("content/Bundle/Definitions/settings.xml", *c.settingsFile);
        else
            fs::remove(path);
        std::ostringstream errors;
        EXPECT_EQ(MakeHost().Run(10, 1.0f / 60.0f, errors), 1) << c.name;
        // rfind with position 0 can match only at the beginning, so this tests how the text
        // starts. The reason that follows differs from row to row and is left open.
        EXPECT_EQ(
            errors.str().rfind("start-up: Could not read settings definition Definitions/settings.xml", 0),
            0u)
            << c.name << ": " << errors.str();
        // Drops this row's host before the next row makes its own, so that each start begins
        // without the one before.
        m_host.reset();
    }
}

// A row the code needs that its stage did not load fails the start-up with the row's name, for the
// engine's stage and the game's alike.
TEST_F(EngineStartupTest, MissingRequiredRowFailsTheStartUp)
{
    // One table from each stage, with the stage number and file the message must name. The table
    // is held by reference, as it is the engine's own.
    const struct
    {
        const char* name;
        const DefinitionTableBase& table;
        int stage;
        const char* file;
    } cases[] = {
        {"engine stage", FrameworkConstants::GetTable(), 0, "Definitions/framework_constants.xml"},
        {"game stage", AchievementDefinition::GetTable(), 1, "Definitions/achievements.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Adds a need for a row that does not exist, for as long as the object lives. It must be
        // gone by the next round: the message is compared whole, and the second row expects its
        // own file alone.
        const RequiredDefinition required(c.table, c.stage, c.file, "absent_row");
        std::ostringstream errors;
        EXPECT_EQ(MakeHost().Run(3, 1.0f / 60.0f, errors), 1);
        // The text must match to the line end, so the error is reported once and with nothing
        // around it.
        EXPECT_EQ(errors.str(), "Definition stage " + std::to_string(c.stage) +
                                    " lacks rows the program needs: " + c.file +
                                    " has no row \"absent_row\"\n");
        m_host.reset();
    }
}

TEST_F(EngineStartupTest, DamagedProgressFileIsSetAsideAndTheRunGoesOn)
{
    // Stands for a file damaged on disk; the run must treat it as absent progress and not as a
    // failed start.
    m_temp.Write("data/progress.dat", "not a progress file");
    std::ostringstream errors;
    EXPECT_EQ(MakeHost().Run(5, 1.0f / 60.0f, errors), 0) << errors.str();
    // The old content is kept under another name, so a player's damaged progress is not lost.
    EXPECT_EQ(m_temp.Read("data/progress.dat.bad"), "not a progress file");
    EXPECT_FALSE(fs::exists(m_temp / "data/progress.dat"));
}

} // namespace
} // namespace vek
