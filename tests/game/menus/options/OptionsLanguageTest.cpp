/*
 * Follows a language change from the choice to the rebuilt page, and compares the line keys of the
 * sample languages. A load passes through three stages: the worker reads, the pumped main-thread
 * work swaps the lines in, and a completion posted to FakeQueue closes the notice. FinishLoad runs
 * them in that order, so until a test calls it the load counts as running and the notice stays up.
 */
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/runtime/work/IWorkQueue.h"
#include "engine/runtime/work/WorkQueues.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "game/menus/options/OptionsToggle.h"

#include "OptionsMenuFixture.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vek {
namespace {

// The main-thread queue as the menu sees it: jobs wait until the test runs them.
class FakeQueue : public IWorkQueue
{
public:
    void Post(const WorkJob& job) override
    {
        // The lock lets a job be posted from a different thread than the one that runs it.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(job);
    }
    bool IsBusy() const override
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return !m_jobs.empty();
    }
    // Takes the waiting jobs out under the lock and runs them without it, since a job that posts
    // again would otherwise block on the same mutex. Such a new job waits for the next call: with
    // two jobs, the first of which posts a third, this returns 2 and leaves one.
    size_t RunAll()
    {
        std::vector<WorkJob> jobs;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            jobs.swap(m_jobs);
        }
        for (const WorkJob& job : jobs)
            job();
        return jobs.size();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<WorkJob> m_jobs;
};

class OptionsLanguageTest : public test::OptionsMenuFixture
{
protected:
    void SetUp() override
    {
        OptionsMenuFixture::SetUp();
        CreateWorkQueues();
    }
    void TearDown() override
    {
        // The menu goes first, then the workers stop, and the base tears down what both used. By
        // then m_queue, which was handed to Choose by reference, is still alive.
        m_menu.reset();
        System::StopWorkQueues();
        OptionsMenuFixture::TearDown();
    }
    // The worker's read, the main thread's swap, then the menu's completion.
    size_t FinishLoad()
    {
        // The order matters, as each stage hands on to the next. The result counts the
        // completions, 1 for one finished load.
        WaitForWorker();
        PumpWorkQueues();
        return m_queue.RunAll();
    }

    FakeQueue m_queue;
};

TEST_F(OptionsLanguageTest, ChoosingALanguageWaitsBehindANoticeThenNamesItAndRebuildsThePage)
{
    Open();
    // Page 3 is the language page under the default definition, after game, video and sound.
    m_menu->SelectCategory(3, true, true);
    const auto& page = m_menu->GetCategories()[3];
    ASSERT_EQ(page.items.size(), 2u);
    auto& english = dynamic_cast<OptionsToggle&>(*page.items[0]);
    auto& german = dynamic_cast<OptionsToggle&>(*page.items[1]);
    EXPECT_TRUE(english.GetButton()->toggled);
    EXPECT_FALSE(german.GetButton()->toggled);
    english.OnActivated();
    EXPECT_FALSE(OptionsLanguage::IsLoadRunning()) << "the chosen one changes nothing";

    // Choose is called directly instead of through the toggle, so that the completion lands in the
    // test's own queue.
    OptionsLanguage::Choose("de", m_queue);
    ASSERT_TRUE(OptionsLanguage::IsLoadRunning());
    // This pointer keeps the popup alive after OptionsLanguage lets go of it, so IsClosed can
    // still be asked.
    const std::shared_ptr<BasicPopup> wait = OptionsLanguage::GetWaitPopup();
    ASSERT_NE(wait, nullptr);
    EXPECT_FLOAT_EQ(wait->GetCloseDelay(), 0.58f) << "the notice stays up at least that long";
    EXPECT_EQ(wait->GetText(), "Please wait…");
    OptionsLanguage::Choose("en", m_queue);
    EXPECT_EQ(GetPopupStack().size(), 1u) << "a second choice during a load is ignored";

    EXPECT_EQ(FinishLoad(), 1u);
    EXPECT_FALSE(OptionsLanguage::IsLoadRunning());
    EXPECT_TRUE(wait->IsClosed());
    EXPECT_EQ(OptionsLanguage::GetWaitPopup(), nullptr);
    EXPECT_EQ(Settings().GetString("Language.Custom"), "de");
    EXPECT_EQ(LocalizationHandler::Instance()->GetCurrentLanguage(), "de");

    UpdateInfo info;
    info.dt = 1.0f / 60.0f;
    // The first frame after the load refreshes the page's toggles; the column's label is read
    // after one more.
    m_menu->Update(info);
    EXPECT_TRUE(german.GetButton()->toggled) << "the page's rows are refreshed";
    EXPECT_FALSE(english.GetButton()->toggled);
    m_menu->Update(info);
    EXPECT_EQ(m_menu->GetCategories()[0].button->GetInnerLabel()->GetDisplayText(), "Spiel");
}

TEST_F(OptionsLanguageTest, ALanguageWithoutAFileChangesNothingAndStillClosesTheNotice)
{
    // Sets a known language first, so that a failed load can be seen to leave the setting alone.
    Settings().Set("Language.Custom", Variant(std::string("en")));
    OptionsLanguage::Choose("xx", m_queue);
    const std::shared_ptr<BasicPopup> wait = OptionsLanguage::GetWaitPopup();
    ASSERT_NE(wait, nullptr);
    // The failed read still posts its completion, which is what closes the notice and ends the
    // load.
    EXPECT_EQ(FinishLoad(), 1u);
    EXPECT_TRUE(wait->IsClosed());
    EXPECT_FALSE(OptionsLanguage::IsLoadRunning());
    EXPECT_EQ(Settings().GetString("Language.Custom"), "en");
    EXPECT_EQ(LocalizationHandler::Instance()->GetCurrentLanguage(), "en");
    EXPECT_TRUE(OptionsLanguage::TakeLanguageChanged()) << "the pages refresh all the same";
}

// A line missing from one language shows the player a key, or English in the middle of German.
TEST_F(OptionsLanguageTest, EverySampleLanguageHasTheLinesOfEveryOther)
{
    LocalizationHandler& localization = *LocalizationHandler::Instance();
    const auto& languages = LanguageDefinition::GetTable();
    // With a single language the comparison below would hold whatever its lines were.
    ASSERT_GE(languages.GetCount(), 2u);
    // Keys are gathered per language and in one union, and each language is then held against the
    // union. With {a, b} and {a, c} the union is {a, b, c}, so the first is reported to lack c and
    // the second b.
    std::map<std::string, std::set<std::string>> keysByLanguage;
    std::set<std::string> allKeys;
    for (size_t i = 0; i < languages.GetCount(); ++i) {
        const std::string language = languages.GetAt(i)->GetName().str();
        // Has to come before GetLineKeys, which lists the lines of the language loaded last.
        ASSERT_TRUE(localization.LoadLanguage(language)) << language;
        for (const const_string_ref& key : localization.GetLineKeys()) {
            keysByLanguage[language].insert(key.str());
            allKeys.insert(key.str());
        }
    }
    for (const auto& [language, keys] : keysByLanguage)
        for (const std::string& key : allKeys)
            EXPECT_TRUE(keys.count(key)) << language << " lacks \"" << key << "\"";
}

} // namespace
} // namespace vek
