/*
 * Exercises the log handler, which passes a message to the listeners whose channel selector and
 * level admit it, as a line built from each listener's own format. The fixture creates the single
 * instance, drops the console listener and records lines and levels through listeners of its own.
 * Tests then log through the static call and inspect what was heard, also with nested calls and
 * several threads. Tests of the console output and of the instance's lifetime manage the handler
 * themselves.
 */
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/CheckReleaseError.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace vek {
namespace {

struct Heard
{
    std::string line;
    LogHandler::LevelType level;
};

// Create registers the console listener itself under the first id, so listeners added by the tests
// start at 2.
constexpr int kConsoleId = 1;

class LogHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_log = &LogHandler::Create();
        m_log->RemoveListener(kConsoleId); // keeps the test output quiet
    }
    void TearDown() override { LogHandler::Destroy(); }

    // Adds a listener that records what it hears.
    int Record(int selector, LogHandler::LevelType level, const char* format = "%1%")
    {
        return m_log->AddListener(selector, level, boost::format(format),
                                  [this](const std::string& line, int lvl) {
                                      // Worker threads can call this at the same time, so the push
                                      // is guarded. The tests read m_heard without the lock, once
                                      // the logging is over.
                                      std::lock_guard<std::mutex> lock(m_mutex);
                                      m_heard.push_back({line, lvl});
                                  });
    }

    LogHandler* m_log = nullptr;
    std::mutex m_mutex;
    std::vector<Heard> m_heard;
};

TEST_F(LogHandlerTest, IdsFollowTheConsoleListenerAndAreNeverReused)
{
    const int first = Record(0, 0);
    EXPECT_EQ(first, 2);
    m_log->RemoveListener(first);
    // The freed id 2 is not handed out again, so an old id can't remove a newer listener.
    EXPECT_EQ(Record(0, 0), 3);
}

TEST_F(LogHandlerTest, RemovingAnUnknownOrRemovedIdChangesNothing)
{
    const int kept = Record(LogChannel::kSystem, 0);
    const int removed = Record(LogChannel::kSystem, 0);
    m_log->RemoveListener(removed);
    m_log->RemoveListener(removed);
    m_log->RemoveListener(99);
    LogHandler::Log(LogChannel::kSystem, LogHandler::kInfo, "still here");
    ASSERT_EQ(m_heard.size(), 1u);
    EXPECT_EQ(m_heard[0].line, "still here");
    // kept is 2 and removed was 3, so the next id is 4: the removals without effect used up no
    // ids.
    EXPECT_EQ(Record(0, 0), kept + 2);
}

TEST_F(LogHandlerTest, SelectorAndLevelDecideWhoHears)
{
    struct Case
    {
        int selector;
        LogHandler::LevelType listenerLevel;
        int channel;
        LogHandler::LevelType messageLevel;
        bool heard;
    };
    // A message passes if its channel matches or the selector is kAll, and if its level is at
    // least the listener's. Equal levels pass, and so does the plain number 6 for a kFatal
    // listener. A fatal message on kSystem still doesn't reach a kScreen listener.
    const Case cases[] = {
        {LogChannel::kAll, 0, LogChannel::kSystem, LogHandler::kDebug, true},
        {LogChannel::kAll, 0, LogChannel::kScreen, LogHandler::kDebug, true},
        {LogChannel::kAll, LogHandler::kError, LogChannel::kAssets, LogHandler::kWarning, false},
        {LogChannel::kScreen, LogHandler::kWarning, LogChannel::kScreen, LogHandler::kWarning, true},
        {LogChannel::kScreen, LogHandler::kWarning, LogChannel::kScreen, LogHandler::kInfo, false},
        {LogChannel::kScreen, LogHandler::kWarning, LogChannel::kSystem, LogHandler::kFatal, false},
        {LogChannel::kSystem, LogHandler::kFatal, LogChannel::kSystem, 6, true},
        {LogChannel::kScript, LogHandler::kInfo, LogChannel::kScript, LogHandler::kInfo, true},
    };
    for (const Case& c : cases) {
        m_heard.clear();
        const int id = Record(c.selector, c.listenerLevel);
        LogHandler::Log(c.channel, c.messageLevel, "message");
        // Removed within the case, so that earlier listeners can't add to the count of later ones.
        m_log->RemoveListener(id);
        EXPECT_EQ(m_heard.size(), c.heard ? 1u : 0u)
            << "selector " << c.selector << " level " << c.listenerLevel << " channel " << c.channel
            << " message level " << c.messageLevel;
        if (c.heard && !m_heard.empty()) {
            EXPECT_EQ(m_heard[0].level, c.messageLevel);
        }
    }
}

TEST_F(LogHandlerTest, FormatsAreFedTheMessageAndItsValues)
{
    struct Case
    {
        const char* format;
        const char* pattern;
    };
    // The percent signs in the message are plain data, since it is fed as a value and not parsed
    // as a format. A format may use some of the values or none; the unused ones cause no error.
    const Case cases[] = {
        {"%1%", "50% of 100%"},
        {"[%2%/%3%] %1%", R"(\[3/4\] 50% of 100%)"},
        {"%5%: %1%", "error: 50% of 100%"},
        {"%6%", R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})"},
        {"no placeholder", "no placeholder"},
    };
    for (const Case& c : cases) {
        m_heard.clear();
        const int id = Record(LogChannel::kAssets, 0, c.format);
        LogHandler::Log(LogChannel::kAssets, LogHandler::kError, "50% of 100%");
        m_log->RemoveListener(id);
        ASSERT_EQ(m_heard.size(), 1u) << c.format;
        // regex_match has to cover the whole line, so extra text before or after would fail.
        EXPECT_TRUE(std::regex_match(m_heard[0].line, std::regex(c.pattern))) << m_heard[0].line;
    }
}

TEST_F(LogHandlerTest, CallbacksMayLogAndRemoveListenersWithoutDeadlock)
{
    // Captured by reference, because the id is known only after AddListener returns; by the time
    // of the first message it holds the real value.
    int selfId = 0;
    int calls = 0;
    selfId = m_log->AddListener(LogChannel::kInput, 0, boost::format("%1%"), [&](const std::string&, int) {
        ++calls;
        // Removing itself before it logs keeps the nested message from calling this listener again
        // without end.
        m_log->RemoveListener(selfId);
        LogHandler::Log(LogChannel::kInput, LogHandler::kInfo, "nested");
    });
    Record(LogChannel::kInput, 0);
    LogHandler::Log(LogChannel::kInput, LogHandler::kInfo, "outer");
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(m_heard.size(), 2u);
    // The first listener logs from inside its callback, so the second hears the nested line before
    // the outer message gets to it. The outer message still arrives, although the list changed in
    // the meantime.
    EXPECT_EQ(m_heard[0].line, "nested");
    EXPECT_EQ(m_heard[1].line, "outer");
}

TEST_F(LogHandlerTest, MessagesFromOtherThreadsWhileListenersChange)
{
    Record(LogChannel::kDefinitions, 0);
    constexpr int kThreads = 4;
    constexpr int kMessages = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([] {
            // kMessages needs no capture: a constexpr local that is read just for its value can be
            // used in a lambda directly.
            for (int i = 0; i < kMessages; ++i)
                LogHandler::Log(LogChannel::kDefinitions, LogHandler::kInfo, "worker");
        });
    // Changes the listener list while the workers log. These listeners select another channel, so
    // they add nothing to the count.
    for (int i = 0; i < 200; ++i)
        m_log->RemoveListener(Record(LogChannel::kScreen, 0));
    for (auto& thread : threads)
        thread.join();
    // 4 threads with 500 messages each make 2000, and a lost or doubled one breaks the equality.
    // The joins come first, so m_heard no longer changes.
    EXPECT_EQ(m_heard.size(), static_cast<size_t>(kThreads * kMessages));
}

TEST_F(LogHandlerTest, InvalidChannelIsACheckError)
{
    // -1 and kCount lie just outside the two ends of the channel range.
    EXPECT_THROW(LogHandler::Log(-1, LogHandler::kInfo, "x"), CheckReleaseError);
    EXPECT_THROW(LogHandler::Log(LogChannel::kCount, LogHandler::kInfo, "x"), CheckReleaseError);
}

// The stamp has 23 characters, 10 for the date, a space and 12 for the time with milliseconds, so
// 25 columns leave two spaces in front. The fixture is not used because it removes the console
// listener.
TEST(LogHandlerConsole, RightAlignsTheTimeStampInTwentyFiveColumns)
{
    LogHandler::Create();
    ::testing::internal::CaptureStdout();
    LogHandler::Log(LogChannel::kFiles, LogHandler::kWarning, "disk full");
    const std::string out = ::testing::internal::GetCapturedStdout();
    LogHandler::Destroy();
    EXPECT_TRUE(
        std::regex_match(out, std::regex(R"(  \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} warning: disk full\n)")))
        << out;
}

// Runs without the fixture, which would have created an instance already. Logging and a second
// Destroy tolerate the absence of an instance, whereas a second Create is refused.
TEST(LogHandlerLifecycle, LogWithoutInstanceDoesNothingAndCreateIsOnce)
{
    EXPECT_EQ(LogHandler::Instance(), nullptr);
    ::testing::internal::CaptureStdout();
    LogHandler::Log(LogChannel::kSystem, LogHandler::kFatal, "nobody hears this");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

    LogHandler& log = LogHandler::Create();
    EXPECT_EQ(LogHandler::Instance(), &log);
    EXPECT_THROW(LogHandler::Create(), CheckReleaseError);
    LogHandler::Destroy();
    EXPECT_EQ(LogHandler::Instance(), nullptr);
    LogHandler::Destroy();
}

} // namespace
} // namespace vek
