/*
 * Exercises the settings store from two sides: values changed through its methods, with user
 * defaults kept in memory, and definitions read from XML files written to a temporary folder. Both
 * fixtures build the store with the static Create in SetUp and drop it with Destroy in TearDown,
 * so no value or connection passes from one test to the next. A setting's persistence kind decides
 * most outcomes here: whether a change marks the store dirty, whether it reaches the user defaults
 * and whether a flush resets it. The tests observe this through returned values, recorded change
 * events, the dirty flag and the revision counter.
 */
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/CheckReleaseError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vek {
namespace {

namespace fs = std::filesystem;

// User defaults held in memory, counting the synchronisations.
class MemoryUserDefaults : public IUserDefaults
{
public:
    // A missing key gives nullopt, which keeps "not stored" apart from a stored empty text.
    std::optional<std::string> GetString(const std::string& key) const override
    {
        // Looks up with find because operator[] would insert an empty entry, and tests compare the
        // whole map with what they expect.
        const auto found = values.find(key);
        return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    void SetString(const std::string& key, const std::string& value) override { values[key] = value; }
    // The count rises even when the call reports failure, so it tells how often the store tried,
    // not how often it succeeded.
    bool Synchronize() override
    {
        ++synchronizations;
        return !failing;
    }

    // Public so that a test can plant stored texts before a load and read back what a save wrote.
    std::map<std::string, std::string> values;
    int synchronizations = 0;
    // While true, Synchronize reports failure although SetString still changes the map.
    bool failing = false;
};

// The engine's usual settings: a persistent volume, a permanent version, a profile slot, a one-shot name.
class SettingsHandlerTest : public ::testing::Test
{
protected:
    // Leaves every setting at its default. The five keys cover all four persistence kinds, with
    // kPersistent used twice.
    void SetUp() override
    {
        m_settings = &SettingsHandler::Create();
        // The fixture keeps its own shared pointer so that tests can inspect the same object the
        // store writes to.
        m_userDefaults = std::make_shared<MemoryUserDefaults>();
        m_settings->SetUserDefaults(m_userDefaults);
        m_settings->Register("MusicVolume", "music gain", Variant(0.64f), SettingsHandler::kPersistent,
                             SettingsHandler::kPublic);
        m_settings->Register("Version", "content version", Variant(3), SettingsHandler::kPermanent,
                             SettingsHandler::kInternal);
        m_settings->Register("Game.SaveGame", "profile slot", Variant(0), SettingsHandler::kProfile,
                             SettingsHandler::kInternal);
        m_settings->Register("Cutscene.Name", "cutscene to play", Variant("Intro"),
                             SettingsHandler::kTemporary, SettingsHandler::kInternal);
        m_settings->Register("Game.DirectAim", "aim without preview", Variant(0),
                             SettingsHandler::kPersistent, SettingsHandler::kPublic);
    }
    void TearDown() override { SettingsHandler::Destroy(); }

    // Records "<key>:<new value>" for the key's own event and "*<key>:<old>-><new>" for the store's.
    std::vector<std::string> m_calls;
    // Connects to one key's event. The lambda takes the key by copy because it runs long after
    // this call has returned; tests hold the returned handle in a local while they expect calls.
    ConnectionHandle Follow(const std::string& key)
    {
        return m_settings->GetChangedEvent(key).Connect(
            [this, key](const Variant& value) { m_calls.push_back(key + ":" + value.AsString()); });
    }
    // Connects to the event for the whole store, which also passes the old value. A change of
    // MusicVolume from 0.64 to 0.5 is recorded as "*MusicVolume:0.64->0.5".
    ConnectionHandle FollowAll()
    {
        return m_settings->GetAnyChangedEvent().Connect(
            [this](const std::string& key, const Variant& oldValue, const Variant& newValue) {
                m_calls.push_back("*" + key + ":" + oldValue.AsString() + "->" + newValue.AsString());
            });
    }

    SettingsHandler* m_settings = nullptr;
    std::shared_ptr<MemoryUserDefaults> m_userDefaults;
};

TEST_F(SettingsHandlerTest, EqualValueIsNoChangeAndAChangeFiresKeyThenStore)
{
    const auto own = Follow("MusicVolume");
    const auto all = FollowAll();

    // Set returns true for a known key even when the value is equal: the result tells that the key
    // exists, not that anything changed.
    EXPECT_TRUE(m_settings->Set("MusicVolume", Variant(0.64f)));
    EXPECT_TRUE(m_calls.empty());
    EXPECT_FALSE(m_settings->IsDirty());

    EXPECT_TRUE(m_settings->Set("MusicVolume", Variant(0.5f)));
    // Both listeners write to the same vector, so this comparison also fixes the order: the key's
    // event first, then the store's.
    EXPECT_EQ(m_calls, (std::vector<std::string>{"MusicVolume:0.5", "*MusicVolume:0.64->0.5"}));
    EXPECT_TRUE(m_settings->IsDirty());
}

TEST_F(SettingsHandlerTest, ValuesOfAnotherKindAreAChange)
{
    const auto all = FollowAll();
    m_settings->Set("Game.DirectAim", Variant(1));
    // The text "1" reads the same as the number 1 but is a different kind of value, so the step
    // from 1 to "1" fires a second event.
    m_settings->Set("Game.DirectAim", Variant("1"));
    EXPECT_EQ(m_calls.size(), 2u);
    EXPECT_TRUE(m_settings->ValueEquals("Game.DirectAim", Variant("1")));
    EXPECT_FALSE(m_settings->ValueEquals("Game.DirectAim", Variant(1)));
}

// Only settings that are written to the user defaults make the store dirty. The two changes that
// must not do so come first, since one permanent change would hide their effect.
TEST_F(SettingsHandlerTest, TemporaryAndProfileChangesLeaveTheStoreClean)
{
    m_settings->Set("Cutscene.Name", Variant("Finale"));
    m_settings->Set("Game.SaveGame", Variant(2));
    EXPECT_FALSE(m_settings->IsDirty());
    m_settings->Set("Version", Variant(4));
    EXPECT_TRUE(m_settings->IsDirty());
}

// SetFromText keeps the text as given, and each getter converts it on reading. "12abc" gives 12
// from its leading digits, while "loud" has no number, so GetFloat returns the registered default
// 0.64. "true" counts as true for GetBool yet is 0 for GetInt and GetFloat.
TEST_F(SettingsHandlerTest, TextValuesConvertOrFallBackToTheDefault)
{
    const struct
    {
        const char* key;
        const char* text;
        float asFloat;
        int asInt;
        bool asBool;
    } cases[] = {
        {"MusicVolume", "0.5", 0.5f, 0, false},       {"MusicVolume", "loud", 0.64f, 0, false},
        {"Game.DirectAim", "true", 0.0f, 0, true},    {"Game.DirectAim", "1", 1.0f, 1, true},
        {"Game.DirectAim", "12abc", 12.0f, 12, true},
    };
    // Each row overwrites its key before reading it, so the rows do not depend on their order.
    for (const auto& c : cases) {
        EXPECT_TRUE(m_settings->SetFromText(c.key, c.text));
        EXPECT_FLOAT_EQ(m_settings->GetFloat(c.key), c.asFloat) << c.key << " " << c.text;
        EXPECT_EQ(m_settings->GetInt(c.key), c.asInt) << c.key << " " << c.text;
        EXPECT_EQ(m_settings->GetBool(c.key), c.asBool) << c.key << " " << c.text;
        EXPECT_EQ(m_settings->GetString(c.key), c.text);
    }
}

// Reads of an undeclared key give the zero value of their type, and writes return false.
TEST_F(SettingsHandlerTest, UnknownKeysAreNeverAnError)
{
    EXPECT_FALSE(m_settings->Has("Nope"));
    EXPECT_EQ(m_settings->Get("Nope"), nullptr);
    EXPECT_FALSE(m_settings->Set("Nope", Variant(1)));
    EXPECT_FALSE(m_settings->SetFromText("Nope", "1"));
    EXPECT_FALSE(m_settings->GetBool("Nope"));
    EXPECT_EQ(m_settings->GetInt("Nope"), 0);
    EXPECT_EQ(m_settings->GetFloat("Nope"), 0.0f);
    EXPECT_EQ(m_settings->GetString("Nope"), "");
    // Asked again because neither the refused writes nor the reads may have created the key.
    EXPECT_FALSE(m_settings->Has("Nope"));

    // TakeString differs from the plain getters: it returns an empty text for an unknown key but
    // leaves that key registered.
    EXPECT_EQ(m_settings->TakeString("Menus.TriggerMenu"), "");
    EXPECT_TRUE(m_settings->Has("Menus.TriggerMenu"));
}

// Taking reads a value and puts the default back in one step, so a request such as a cutscene name
// is served once.
TEST_F(SettingsHandlerTest, TakeReturnsTheRequestAndLeavesTheDefault)
{
    m_settings->Set("Cutscene.Name", Variant("Opening"));
    // Connected after the Set above, so the one recorded call is the return to "Intro" made by
    // TakeString.
    const auto own = Follow("Cutscene.Name");
    EXPECT_EQ(m_settings->TakeString("Cutscene.Name"), "Opening");
    EXPECT_EQ(m_settings->GetString("Cutscene.Name"), "Intro");
    EXPECT_EQ(m_calls, std::vector<std::string>{"Cutscene.Name:Intro"});

    m_settings->Set("Game.DirectAim", Variant(1));
    EXPECT_TRUE(m_settings->TakeBool("Game.DirectAim"));
    EXPECT_FALSE(m_settings->GetBool("Game.DirectAim"));
    m_settings->Set("Game.SaveGame", Variant(2));
    // ResetToDefault returns the value held before the reset, here 2, and the next line sees the
    // default 0.
    EXPECT_EQ(m_settings->ResetToDefault("Game.SaveGame"), 2);
    EXPECT_EQ(m_settings->GetInt("Game.SaveGame"), 0);
    m_settings->Set("MusicVolume", Variant(0.25f));
    EXPECT_EQ(m_settings->TakeFloat("MusicVolume"), 0.25f);
    EXPECT_EQ(m_settings->GetFloat("MusicVolume"), 0.64f);
}

// A flush resets persistent and temporary settings, keeps permanent and profile ones, then writes
// the result out.
TEST_F(SettingsHandlerTest, FlushKeepsPermanentAndProfileSettings)
{
    m_settings->Set("MusicVolume", Variant(0.1f));
    m_settings->Set("Version", Variant(9));
    m_settings->Set("Game.SaveGame", Variant(2));
    m_settings->Set("Cutscene.Name", Variant("Finale"));
    m_settings->Flush();

    EXPECT_FLOAT_EQ(m_settings->GetFloat("MusicVolume"), 0.64f);
    EXPECT_EQ(m_settings->GetInt("Version"), 9);
    EXPECT_EQ(m_settings->GetInt("Game.SaveGame"), 2);
    EXPECT_EQ(m_settings->GetString("Cutscene.Name"), "Intro");
    // Compares the whole map, so an extra key would fail too. MusicVolume is stored with its reset
    // value 0.64, not the 0.1 set before, and Game.DirectAim is written although it never changed.
    // The profile and temporary settings are absent.
    EXPECT_EQ(m_userDefaults->values,
              (std::map<std::string, std::string>{
                  {"MusicVolume", "0.64"}, {"Version", "9"}, {"Game.DirectAim", "0"}}));
    EXPECT_FALSE(m_settings->IsDirty());
}

TEST_F(SettingsHandlerTest, ResetToDefaultsFiresOnlyForChangedSettings)
{
    m_settings->Set("MusicVolume", Variant(0.1f));
    const auto all = FollowAll();
    // Persistence kinds are bits, so several can be reset in one call. Game.DirectAim and
    // Cutscene.Name match the mask as well but already hold their defaults, hence the single
    // event.
    m_settings->ResetToDefaults(SettingsHandler::kPersistent | SettingsHandler::kTemporary);
    EXPECT_EQ(m_calls, std::vector<std::string>{"*MusicVolume:0.1->0.64"});
}

TEST_F(SettingsHandlerTest, UserDefaultsOnlyHoldKeptSettings)
{
    // One entry for each case of a load: a kept setting, a profile setting that must be ignored,
    // and a key no one registered, which must not be created.
    m_userDefaults->values = {{"MusicVolume", "0.25"}, {"Game.SaveGame", "2"}, {"Undeclared", "x"}};
    const auto all = FollowAll();
    // Makes the store dirty and fires one event, so the checks below can show that the load clears
    // the flag and fires none of its own.
    m_settings->Set("Version", Variant(5));
    m_settings->LoadFromUserDefaults();

    EXPECT_FALSE(m_settings->IsDirty());
    EXPECT_FLOAT_EQ(m_settings->GetFloat("MusicVolume"), 0.25f);
    EXPECT_EQ(m_settings->GetInt("Game.SaveGame"), 0);
    EXPECT_FALSE(m_settings->Has("Undeclared"));
    EXPECT_EQ(m_calls.size(), 1u); // only the Set above

    EXPECT_TRUE(m_settings->SaveToUserDefaults());
    // A save of a clean store returns true without touching the user defaults.
    EXPECT_EQ(m_userDefaults->synchronizations, 0); // nothing changed since the load

    m_userDefaults->failing = true;
    m_settings->Set("MusicVolume", Variant(0.3f));
    EXPECT_FALSE(m_settings->SaveToUserDefaults());
    // A failed synchronisation must leave the store dirty. Otherwise the next save would find
    // nothing to do and the 0.3 would be lost.
    EXPECT_TRUE(m_settings->IsDirty());
    m_userDefaults->failing = false;
    EXPECT_TRUE(m_settings->SaveToUserDefaults());
    EXPECT_FALSE(m_settings->IsDirty());
    // The "2" is the entry planted at the start of the test, left as it was by the load and both
    // saves.
    EXPECT_EQ(m_userDefaults->values.at("Game.SaveGame"), "2"); // a profile setting is never written
    EXPECT_EQ(m_userDefaults->values.at("MusicVolume"), "0.3");
}

// A connection belongs to the registration that existed when it was made, so code that wants
// events must connect after the key is registered.
TEST_F(SettingsHandlerTest, ChangedEventsOfUnknownOrReregisteredKeysStaySilent)
{
    int unknownCalls = 0;
    // Asking for the event of an unregistered key still gives something to connect to, but
    // registering the key later does not attach that connection to it.
    const auto unknown =
        m_settings->GetChangedEvent("Later.Key").Connect([&](const Variant&) { ++unknownCalls; });
    m_settings->Register("Later.Key", "", Variant(0), SettingsHandler::kTemporary,
                         SettingsHandler::kInternal);
    m_settings->Set("Later.Key", Variant(1));
    EXPECT_EQ(unknownCalls, 0);

    const auto own = Follow("MusicVolume");
    m_settings->Register("MusicVolume", "again", Variant(0.64f), SettingsHandler::kPersistent,
                         SettingsHandler::kPublic);
    // The value goes from 0.64 to 0.2, a real change, so the silence comes from the second
    // Register having dropped the connection.
    m_settings->Set("MusicVolume", Variant(0.2f));
    EXPECT_TRUE(m_calls.empty());
}

TEST_F(SettingsHandlerTest, RegisteringAgainReplacesTheValue)
{
    m_settings->Set("MusicVolume", Variant(0.2f));
    m_settings->Register("MusicVolume", "again", Variant(0.9f), SettingsHandler::kPersistent,
                         SettingsHandler::kPublic);
    EXPECT_FLOAT_EQ(m_settings->GetFloat("MusicVolume"), 0.9f);
}

// A reader that keeps what it read while the revision stays must see every way a value can change, and
// keeps its copy when nothing did.
TEST_F(SettingsHandlerTest, EveryChangeOfAValueRaisesTheRevision)
{
    // The entries run in this order on one store, and each must find a value it can really change.
    // "user defaults" relies on "register" having put Game.DirectAim at 1, so that loading "0"
    // makes a difference.
    const std::vector<std::pair<const char*, std::function<void(SettingsHandler&)>>> changes = {
        {"set", [](SettingsHandler& s) { s.Set("MusicVolume", Variant(0.3f)); }},
        {"take", [](SettingsHandler& s) { s.TakeString("Cutscene.Name"); }},
        {"reset", [](SettingsHandler& s) { s.ResetToDefaults(SettingsHandler::kPersistent); }},
        {"register",
         [](SettingsHandler& s) {
             s.Register("Game.DirectAim", "", Variant(1), SettingsHandler::kPersistent,
                        SettingsHandler::kPublic);
         }},
        {"user defaults",
         [this](SettingsHandler& s) {
             m_userDefaults->values["Game.DirectAim"] = "0";
             s.LoadFromUserDefaults();
         }},
    };
    // Moves the setting off its default "Intro", so that "take" has something to put back.
    m_settings->Set("Cutscene.Name", Variant("Outro"));
    m_settings->Set("MusicVolume", Variant(0.5f));
    for (const auto& [name, change] : changes) {
        const uint64_t before = SettingsHandler::GetRevision();
        change(*m_settings);
        EXPECT_GT(SettingsHandler::GetRevision(), before) << name;
    }
    const uint64_t kept = SettingsHandler::GetRevision();
    // Writes back the value just read; neither this nor a refused write to an unknown key may
    // raise the revision.
    m_settings->Set("MusicVolume", Variant(m_settings->GetFloat("MusicVolume")));
    m_settings->Set("NoSuchKey", Variant(1));
    EXPECT_EQ(SettingsHandler::GetRevision(), kept) << "nothing changed";

    // The revision is static and keeps rising across Destroy and Create, so a reader holding a
    // number from the old store cannot mistake the new one for it.
    SettingsHandler::Destroy();
    EXPECT_GT(SettingsHandler::GetRevision(), kept) << "the store is gone";
    const uint64_t gone = SettingsHandler::GetRevision();
    // Replaces the pointer left behind by Destroy and gives TearDown a store to drop.
    m_settings = &SettingsHandler::Create();
    EXPECT_GT(SettingsHandler::GetRevision(), gone) << "a new store";
}

// The persistence codes are single bits, which lets masks combine them. Matching is
// case-sensitive: "Persistent" is unknown and gives 9, the bits of temporary (1) and profile (8).
// An unknown visibility gives 2, outside the two known codes.
TEST(SettingsHandlerCodes, PersistenceAndVisibilityTexts)
{
    EXPECT_EQ(SettingsHandler::ParsePersistence("temporary"), 1);
    EXPECT_EQ(SettingsHandler::ParsePersistence("persistent"), 2);
    EXPECT_EQ(SettingsHandler::ParsePersistence("permanent"), 4);
    EXPECT_EQ(SettingsHandler::ParsePersistence("profile"), 8);
    EXPECT_EQ(SettingsHandler::ParsePersistence("Persistent"), 9);
    EXPECT_EQ(SettingsHandler::ParseVisibility("internal"), 0);
    EXPECT_EQ(SettingsHandler::ParseVisibility("public"), 1);
    EXPECT_EQ(SettingsHandler::ParseVisibility("hidden"), 2);
}

// Definition files in a fresh bundle folder.
class SettingsDefinitionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "vek-settings-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so it needs the string's
        // own writable buffer, and pattern then holds the real path.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        fs::create_directories(m_folder / "Bundle" / "Definitions");
        m_settings = &SettingsHandler::Create();
    }
    void TearDown() override
    {
        SettingsHandler::Destroy();
        fs::remove_all(m_folder);
    }

    // Wraps the given elements in a root element, writes them over any earlier file and loads the
    // result. The path passed to LoadDefinitions is relative to the bundle folder handed to Init.
    void Load(const std::string& settings)
    {
        // The stream is a temporary that ends with this statement, which closes the file before it
        // is read below.
        std::ofstream(m_folder / "Bundle" / "Definitions" / "settings.xml")
            << "<?xml version='1.0'?>\n<Settings>" << settings << "</Settings>\n";
        FileHandler::Init((m_folder / "Bundle").string(), (m_folder / "User").string());
        m_settings->LoadDefinitions("Definitions/settings.xml");
    }

    // Builds one element with all its attributes. The value is inserted unescaped, so it must not
    // contain a single quote or markup characters.
    static std::string Setting(const char* key, const char* type, const char* value,
                               const char* persistence = "persistent")
    {
        return std::string("<Setting Key='") + key + "' Description='d' Type='" + type + "' Persistence='" +
               persistence + "' Visibility='public' DefaultValue='" + value + "'/>";
    }

    fs::path m_folder;
    SettingsHandler* m_settings = nullptr;
};

TEST_F(SettingsDefinitionsTest, TypesDecideHowTheDefaultIsRead)
{
    // A number may have a blank in front, while a string keeps its blanks. "True" becomes the
    // number 1. Vectors accept blanks or semicolons and read back joined by semicolons, so "1 2 3"
    // gives "1;2;3". The color entry is skipped without an error, and loading goes on with the one
    // after it.
    Load(Setting("A.Int", "int", " 42") + Setting("A.Float", "float", "0.64") +
         Setting("A.Bool", "bool", "True") + Setting("A.String", "string", " two words ") +
         Setting("A.Vec2", "vec2", "3;4") + Setting("A.Vec3", "vec3", "1 2 3") +
         Setting("A.Color", "color", "1 2 3 4") + Setting("A.Odd", "int", "1", "sometimes"));

    EXPECT_TRUE(m_settings->ValueEquals("A.Int", Variant(42)));
    EXPECT_TRUE(m_settings->ValueEquals("A.Float", Variant(0.64f)));
    EXPECT_TRUE(m_settings->ValueEquals("A.Bool", Variant(1)));
    EXPECT_TRUE(m_settings->ValueEquals("A.String", Variant(" two words ")));
    EXPECT_EQ(m_settings->GetString("A.Vec2"), "3;4");
    EXPECT_EQ(m_settings->GetString("A.Vec3"), "1;2;3");
    EXPECT_FALSE(m_settings->Has("A.Color"));
    // An unknown persistence is temporary and profile together: not kept, reset by a flush.
    m_settings->Set("A.Odd", Variant(5));
    EXPECT_FALSE(m_settings->IsDirty());
    m_settings->Flush();
    EXPECT_EQ(m_settings->GetInt("A.Odd"), 1);
}

TEST_F(SettingsDefinitionsTest, LaterDeclarationWins)
{
    Load(Setting("A.Int", "int", "1") + Setting("A.Int", "int", "2"));
    EXPECT_EQ(m_settings->GetInt("A.Int"), 2);
}

// Settings are registered as the file is read, so those ahead of a faulty element remain after the
// exception.
TEST_F(SettingsDefinitionsTest, BrokenFilesNameThePathAndKeepEarlierSettings)
{
    const std::string prefix = "Could not read settings definition Definitions/settings.xml, reason: ";
    const struct
    {
        std::string settings;
        std::string expected;
    } cases[] = {
        {Setting("A.Int", "int", "1") +
             "<Setting Key='B' Type='int' Persistence='temporary' Visibility='public' "
             "DefaultValue='1'/>",
         prefix + "Missing attribute: /Settings/Setting/@Description"},
        {Setting("A.Int", "int", "1") +
             "<Setting Key='B' Description='' Type='color' Persistence='temporary' "
             "Visibility='public'/>",
         prefix + "Missing attribute: /Settings/Setting/@DefaultValue"},
    };
    for (const auto& c : cases) {
        try {
            Load(c.settings);
            // Reached only when Load did not throw; without it a load that wrongly succeeds would
            // pass unnoticed.
            ADD_FAILURE() << "loaded " << c.settings;
        } catch (const CheckReleaseError& error) {
            EXPECT_EQ(error.what(), c.expected);
        }
        EXPECT_TRUE(m_settings->Has("A.Int"));
    }

    FileHandler::Init((m_folder / "Bundle").string(), (m_folder / "User").string());
    try {
        m_settings->LoadDefinitions("Definitions/missing.xml");
        ADD_FAILURE() << "loaded a missing file";
    } catch (const CheckReleaseError& error) {
        // Made a std::string because the other side is a literal, and two character pointers would
        // be compared by address.
        EXPECT_EQ(std::string(error.what()),
                  "Could not read settings definition Definitions/missing.xml, reason: "
                  "Could not read file Definitions/missing.xml");
    }
}

} // namespace
} // namespace vek
