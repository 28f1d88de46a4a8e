/*
 * Runs the localization handler against a small language folder on disk, covering the start-up
 * choice, lookups, overlay files and language switches. The base fixture writes the files for a
 * suite, then gives each test new settings, a fake platform and a new handler whose change events
 * it counts. Load picks the start-up language from the custom setting, the platform and the
 * fallback setting. The derived fixture adds work queues: a worker does the loading, while the
 * table swap and the completions wait until the test pumps the other queue.
 */
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/settings/IPlatformServices.h"
#include "engine/foundation/settings/LanguageDefinition.h"
#include "engine/foundation/settings/LocalizedFormat.h"
#include "engine/foundation/settings/PlatformServices.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/runtime/work/WorkQueues.h"

#include "../../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>

namespace vek {
namespace {

// Lets a test dictate the preferred language; the other services are stubs that open nothing and
// offer no user defaults.
class FakePlatform final : public IPlatformServices
{
public:
    explicit FakePlatform(std::string language) : m_language(std::move(language)) {}
    std::string GetPreferredLanguage() const override { return m_language; }
    bool OpenUrl(const std::string&) override { return false; }
    std::shared_ptr<IUserDefaults> GetUserDefaults() override { return nullptr; }

private:
    std::string m_language;
};

// nofile is defined but has no file on disk, while fr has a file in a subfolder but no entry here.
// Both must count as unavailable.
constexpr const char* kLanguages = R"(<LanguageDefinitions>
  <Language><File>en</File><LocalizedNameId>language_en</LocalizedNameId><FlagImage>flag_en</FlagImage></Language>
  <Language><File>pt</File><LocalizedNameId>language_pt</LocalizedNameId></Language>
  <Language><File>de</File></Language>
  <Language><File>ja</File></Language>
  <Language><File>nofile</File></Language>
</LanguageDefinitions>)";

class LocalizationHandlerTest : public ::testing::Test
{
protected:
    // Runs before the first test of each suite built on this fixture, so the derived suite writes
    // a folder of its own.
    static void SetUpTestSuite()
    {
        s_bundle = new test::TempFolder;
        s_bundle->Write("Bundle/Definitions/languages.xml", kLanguages);
        // One file holds the special cases of the parser: a comment, a CRLF ending, a leading tab,
        // an escaped line break, quotes and a repeated key.
        s_bundle->Write("Bundle/Language/en.csv", "greeting\tHello\tshown on the title\n"
                                                  "# a comment\tnot a row\n"
                                                  "shared\tfrom en\r\n"
                                                  "\tleading\tLeading tab\n"
                                                  "multi\tone\\ntwo\n"
                                                  "quoted\t\"in quotes\"\n"
                                                  "greeting\tSecond row\n");
        // Written b before a, so that the expected order of the overlays differs from the order of
        // creation.
        s_bundle->Write("Bundle/Language/en_b.csv", "shared\tfrom b\nordered\tb\n");
        s_bundle->Write("Bundle/Language/en_a.csv", "shared\tfrom a\nordered\ta\nextra\tExtra\n");
        s_bundle->Write("Bundle/Language/pt.csv", "greeting\tOla\n");
        // de has an overlay but no main file, and still counts as a language that can be loaded.
        s_bundle->Write("Bundle/Language/de_extra.csv", "greeting\tHallo\n");
        s_bundle->Write("Bundle/Language/ja.csv", "greeting\tKonnichiwa\n");
        s_bundle->Write("Bundle/Language/sub/fr_x.csv", "greeting\tBonjour\n");
        // The definitions path is relative to the bundle folder set here, so this has to come
        // before LoadFiles.
        InitFiles();
        // Rows live for the whole run, so the table is filled once for every test of this binary.
        const_cast<DefinitionTable<LanguageDefinition>&>(LanguageDefinition::GetTable())
            .LoadFiles("Definitions/languages.xml");
    }
    static void TearDownTestSuite()
    {
        delete s_bundle;
        s_bundle = nullptr;
    }
    static void InitFiles() { FileHandler::Init(*s_bundle / "Bundle", *s_bundle / "user"); }

    void SetUp() override
    {
        InitFiles();
        RecordMainThreadAndCpuCount();
        // The language settings and a platform have to be in place before Load, which chooses from
        // them.
        SettingsHandler& settings = SettingsHandler::Create();
        settings.Register("Language.Custom", "", Variant(""), SettingsHandler::kPersistent,
                          SettingsHandler::kInternal);
        settings.Register("Language.Fallback", "", Variant("en"), SettingsHandler::kPermanent,
                          SettingsHandler::kInternal);
        UsePreferredLanguage("en-GB");
        m_localization = &LocalizationHandler::Create();
        m_connection = m_localization->GetLanguageChangedEvent().Connect([this] { ++m_changes; });
    }
    void TearDown() override
    {
        // The callback captures this fixture, so it is disconnected before the handler it listens
        // to goes. Settings and platform follow, in the reverse order of SetUp.
        m_connection.reset();
        LocalizationHandler::Destroy();
        SettingsHandler::Destroy();
        SetPlatformServices(nullptr);
    }

    static void UsePreferredLanguage(const std::string& language)
    {
        SetPlatformServices(std::make_shared<FakePlatform>(language));
    }

    std::string Line(const char* key) const { return m_localization->GetLine(key).str(); }

    static test::TempFolder* s_bundle;
    LocalizationHandler* m_localization = nullptr;
    ConnectionHandle m_connection;
    int m_changes = 0;
};

test::TempFolder* LocalizationHandlerTest::s_bundle = nullptr;

TEST_F(LocalizationHandlerTest, MainFileThenOverlaysInByteOrderAndTheFirstRowOfAKeyWins)
{
    m_localization->Load("Language");
    EXPECT_EQ(m_localization->GetCurrentLanguage(), "en");
    // Three files are merged, yet listeners hear of one change.
    EXPECT_EQ(m_changes, 1);
    struct Case
    {
        const char* key;
        const char* text;
    };
    // en.csv comes first, then en_a.csv, then en_b.csv, and a key keeps its first row: shared
    // stays "from en" although both overlays have it, and ordered comes from a. The comment row
    // yields no key, so looking it up gives the same marker as an unknown key.
    const Case cases[] = {
        {"greeting", "Hello"},
        {"shared", "from en"},
        {"ordered", "a"},
        {"extra", "Extra"},
        {"leading", "Leading tab"},
        {"multi", "one\ntwo"},
        {"quoted", "in quotes"},
        {"# a comment", "!MISSING LINE!"},
        {"unknown", "!MISSING LINE!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Line(c.key), c.text);
    }
    std::vector<std::string> keys;
    for (const const_string_ref key : m_localization->GetLineKeys())
        keys.push_back(key.str());
    // Sorted so that the check doesn't depend on the order of the table. Keys that occur in
    // several rows are listed once.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"extra", "greeting", "leading", "multi", "ordered", "quoted",
                                              "shared"}));
}

TEST_F(LocalizationHandlerTest, LookupsByAnyTextAndTheirMissingForms)
{
    m_localization->Load("Language");
    std::string text = "unchanged";
    EXPECT_FALSE(m_localization->TryGetLine("unknown", text));
    // A failed lookup leaves the caller's string as it was.
    EXPECT_EQ(text, "unchanged");
    EXPECT_TRUE(m_localization->TryGetLine(std::string("greeting"), text));
    EXPECT_EQ(text, "Hello");
    EXPECT_TRUE(m_localization->HasLine(const_string_ref("greeting")));
    // The beginning of an existing key is not a match.
    EXPECT_FALSE(m_localization->HasLine(std::string_view("greet")));

    // The handler and the format class use different markers, so the text shows which of the two
    // missed the key.
    EXPECT_EQ(m_localization->GetLine("unknown").str(), "!MISSING LINE!");
    EXPECT_EQ(LocalizedFormat::FromKey("unknown").Str(), "!LINE MISSING!");
    EXPECT_EQ(LocalizedFormat::FromKey("greeting").Str(), "Hello");

    EXPECT_EQ(LocalizationHandler::LineOrKey("greeting"), "Hello");
    EXPECT_EQ(LocalizationHandler::LineOrKey("unknown"), "!MISSING LINE!");
    // Without a handler, the static lookup hands back the key itself instead of a marker.
    LocalizationHandler::Destroy();
    EXPECT_EQ(LocalizationHandler::LineOrKey("greeting"), "greeting");
    // m_localization still pointed at the destroyed handler, so it gets a live one before
    // TearDown.
    m_localization = &LocalizationHandler::Create();
}

TEST_F(LocalizationHandlerTest, StartUpLanguageChoice)
{
    struct Case
    {
        const char* custom;
        const char* preferred;
        const char* fallback;
        const char* language;
        const char* greeting;
    };
    // Candidates are tried in order: the custom setting, the full preferred name, the part before
    // its dash, the fallback. For zz / pt the custom zz has no files, so pt is loaded; for xx-YY
    // neither form exists, and the fallback en is the result.
    const Case cases[] = {
        {"", "en-GB", "en", "en", "Hello"},   {"", "pt-BR", "en", "pt", "Ola"},
        {"", "pt", "en", "pt", "Ola"},        {"", "xx-YY", "en", "en", "Hello"},
        {"", "ja", "en", "ja", "Konnichiwa"}, {"de", "pt", "en", "de", "Hallo"},
        {"zz", "pt", "en", "pt", "Ola"},      {"nofile", "nofile", "ja", "ja", "Konnichiwa"},
        {"", "fr", "en", "en", "Hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.custom) + " / " + c.preferred);
        // Each case needs a handler that has loaded nothing yet and settings back at their
        // defaults.
        TearDown();
        SetUp();
        SettingsHandler::Instance()->Set("Language.Custom", Variant(c.custom));
        SettingsHandler::Instance()->Set("Language.Fallback", Variant(c.fallback));
        // The platform can still be replaced after the handler was created, because the choice is
        // made in Load.
        UsePreferredLanguage(c.preferred);
        m_localization->Load("Language");
        EXPECT_EQ(m_localization->GetCurrentLanguage(), c.language);
        EXPECT_EQ(Line("greeting"), c.greeting);
        // Of the languages loaded here, ja alone reports that its lines do not break at spaces.
        EXPECT_EQ(m_localization->BreaksAtSpaces(), std::string(c.language) != "ja");
    }
}

TEST_F(LocalizationHandlerTest, AFallbackWithoutFilesFailsTheStartUp)
{
    for (const char* fallback : {"nofile", ""}) {
        SCOPED_TRACE(fallback);
        SettingsHandler::Instance()->Set("Language.Fallback", Variant(fallback));
        // xx has no files and the custom setting is empty, so the choice falls through to the
        // fallback under test.
        UsePreferredLanguage("xx");
        // Caught by hand because the message is compared too, which EXPECT_THROW does not do.
        try {
            m_localization->Load("Language");
            ADD_FAILURE() << "no error";
        } catch (const CheckReleaseError& error) {
            EXPECT_STREQ(error.what(), "Default language file not present.");
        }
        // The same handler serves both rounds, so this also shows that neither failed start raised
        // the event.
        EXPECT_EQ(m_changes, 0);
    }
}

class LocalizationQueueTest : public LocalizationHandlerTest
{
protected:
    void SetUp() override
    {
        LocalizationHandlerTest::SetUp();
        CreateWorkQueues();
        m_localization->Load("Language");
        // The start-up load has raised the event already; the tests count from here.
        m_changes = 0;
    }
    void TearDown() override
    {
        // The queues stop first, because queued work can still refer to the handler and to this
        // fixture, which the base tears down next.
        System::StopWorkQueues();
        LocalizationHandlerTest::TearDown();
    }

    LocalizationHandler::Completion Record()
    {
        return [this](bool success) { m_result = success; };
    }
    // Waits for the worker but pumps nothing, so a finished load stays pending until the test
    // calls Pump.
    static void WaitForWorker()
    {
        while (GetThreadedWorkQueue()->IsBusy())
            std::this_thread::yield();
    }

    // Empty until a completion arrives; false means that one arrived and reported failure.
    std::optional<bool> m_result;
};

TEST_F(LocalizationQueueTest, ReloadingTheCurrentLanguageReadsNothingAndStillReportsSuccess)
{
    EXPECT_TRUE(m_localization->LoadLanguage("en", Record(), GetPumpedWorkQueue()));
    m_localization->LoadAsync("en", Record(), *GetPumpedWorkQueue());
    // An idle worker shows that no read was scheduled for the language that is already active.
    EXPECT_FALSE(GetThreadedWorkQueue()->IsBusy());
    // This asks whether a result is present, not whether it is true.
    EXPECT_FALSE(m_result) << "completions arrive through the queue";
    GetPumpedWorkQueue()->Pump();
    EXPECT_EQ(m_result, true);
    EXPECT_EQ(m_changes, 0);
}

TEST_F(LocalizationQueueTest, SynchronousLoadsFallBackToTheLanguageBeforeTheDash)
{
    struct Case
    {
        const char* language;
        bool success;
        const char* current;
    };
    // The rows build on each other: pt-BR loads pt, the three failures leave pt in place instead
    // of turning to the fallback setting, and de replaces it. That makes the two changes counted
    // at the end.
    const Case cases[] = {{"pt-BR", true, "pt"},
                          {"xx-YY", false, "pt"},
                          {"xx", false, "pt"},
                          {"fr", false, "pt"},
                          {"de", true, "de"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Clears the previous outcome, so that a completion that failed to arrive would show.
        m_result.reset();
        EXPECT_EQ(m_localization->LoadLanguage(c.language, Record(), GetPumpedWorkQueue()), c.success);
        GetPumpedWorkQueue()->Pump();
        EXPECT_EQ(m_result, c.success);
        EXPECT_EQ(m_localization->GetCurrentLanguage(), c.current);
    }
    EXPECT_EQ(m_changes, 2);
}

TEST_F(LocalizationQueueTest, AnAsyncLoadSwapsTheTableOnTheMainThread)
{
    // Taken from the en table and read again after that table has been replaced.
    const const_string_ref before = m_localization->GetLine("greeting");
    m_localization->LoadAsync("pt-BR", Record(), *GetPumpedWorkQueue());
    WaitForWorker();
    EXPECT_EQ(m_localization->GetCurrentLanguage(), "en")
        << "the old table stays until the main thread swaps";
    EXPECT_EQ(Line("greeting"), "Hello");

    // The first Pump runs the swap, which raises the event and posts the completion. Work posted
    // during a Pump waits for the next one, hence the second call below.
    GetPumpedWorkQueue()->Pump();
    EXPECT_EQ(m_localization->GetCurrentLanguage(), "pt");
    EXPECT_EQ(m_changes, 1);
    EXPECT_FALSE(m_result) << "the completion is posted by the swap";
    GetPumpedWorkQueue()->Pump();
    EXPECT_EQ(m_result, true);
    EXPECT_EQ(Line("greeting"), "Ola");
    // shared exists in en but not in pt: the swap replaces the whole table and merges nothing.
    EXPECT_EQ(Line("shared"), "!MISSING LINE!");
    EXPECT_EQ(before.str(), "Hello") << "a handed-out line outlives the switch";
}

TEST_F(LocalizationQueueTest, AFailedAsyncLoadKeepsTheActiveTable)
{
    m_localization->LoadAsync("xx", Record(), *GetPumpedWorkQueue());
    WaitForWorker();
    // One Pump is enough here, as no swap has to run before the completion.
    GetPumpedWorkQueue()->Pump();
    EXPECT_EQ(m_result, false);
    EXPECT_EQ(m_localization->GetCurrentLanguage(), "en");
    EXPECT_EQ(Line("greeting"), "Hello");
    EXPECT_EQ(m_changes, 0);
}

} // namespace
} // namespace vek
