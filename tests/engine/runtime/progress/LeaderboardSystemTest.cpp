/*
 * Checks how leaderboard definitions are read from Definitions/leaderboards.xml. A test writes its
 * XML into a temporary bundle, makes that the file root and calls Load. Successful loads are
 * judged by the boards found by name and by the events raised, and failed ones by the text of the
 * CheckReleaseError.
 */
#include "engine/runtime/progress/LeaderboardSystem.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/files/FileHandler.h"

#include "../../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

class LeaderboardSystemTest : public ::testing::Test
{
protected:
    // Has to run before Load, which reads from the root set here.
    void Mount(const std::string& xml)
    {
        m_temp.Write("Bundle/Definitions/leaderboards.xml", xml);
        FileHandler::Init(m_temp / "Bundle", m_temp / "user");
    }

    // The load's error message, or "" when it succeeds.
    std::string LoadError()
    {
        try {
            m_system.Load();
        } catch (const CheckReleaseError& error) {
            return error.what();
        }
        return "";
    }

    test::TempFolder m_temp;
    LeaderboardSystem m_system;
};

TEST_F(LeaderboardSystemTest, ReadsEveryChildOfTheRootAndAnnouncesEachInOrder)
{
    // The element name does not matter, so Board is read like Leaderboard, and the comment node is
    // passed over. Both "kills" elements are announced, giving five events for four boards.
    Mount("<Leaderboards>"
          "<Leaderboard Name='kills'/>"
          "<!-- a comment -->"
          "<Board Name='time' Sort='Descending' Display='Seconds' AdditionalFieldCount='2'/>"
          "<Leaderboard Name='odd' Sort='descending' Display='Minutes'/>"
          "<Leaderboard Name='ms' Display='Milliseconds' Sort='Ascending'/>"
          "<Leaderboard Name='kills' Display='Numeric' AdditionalFieldCount='1'/>"
          "</Leaderboards>");
    std::vector<std::string> announced;
    const ConnectionHandle connection = m_system.GetDefinedEvent().Connect(
        [&announced](const std::string& name) { announced.push_back(name); });
    ASSERT_EQ(LoadError(), "");
    EXPECT_EQ(announced, (std::vector<std::string>{"kills", "time", "odd", "ms", "kills"}));

    // Sort and Display words are matched with their exact case. "descending" and "Minutes" are
    // unknown and give 0, while an omitted Sort gives 1, the same as Ascending. An omitted field
    // count is 0.
    const struct
    {
        const char* name;
        int32_t sort;
        int32_t display;
        int32_t additionalFields;
    } cases[] = {
        {"kills", 1, 1, 1}, // the later element replaced the first
        {"time", 2, 2, 2},
        {"odd", 0, 0, 0},
        {"ms", 1, 3, 0},
    };
    const auto& boards = m_system.GetLeaderboards();
    EXPECT_EQ(boards.size(), 4u);
    for (const auto& c : cases) {
        const auto found = boards.find(c.name);
        ASSERT_NE(found, boards.end()) << c.name;
        EXPECT_EQ(found->second.name, c.name);
        EXPECT_EQ(found->second.sort, c.sort) << c.name;
        EXPECT_EQ(found->second.display, c.display) << c.name;
        EXPECT_EQ(found->second.additionalFieldCount, c.additionalFields) << c.name;
    }
}

TEST_F(LeaderboardSystemTest, AnyFailureNamesTheLeaderboardsAndItsCause)
{
    const struct
    {
        const char* what;
        const char* xml; // null: no file at all
        const char* cause;
    } cases[] = {
        {"missing name", "<Leaderboards><Leaderboard Sort='Descending'/></Leaderboards>",
         "Missing attribute: /Leaderboards/Leaderboard/@Name"},
        {"malformed", "<Leaderboards><Leaderboard Name='a'>", "Could not parse"},
        {"no file", nullptr, "Could not read file Definitions/leaderboards.xml"},
    };
    for (const auto& c : cases) {
        // Each case gets its own folder; with a shared one, the case without a file would find the
        // XML of the case before it.
        test::TempFolder temp;
        if (c.xml)
            temp.Write("Bundle/Definitions/leaderboards.xml", c.xml);
        FileHandler::Init(temp / "Bundle", temp / "user");
        LeaderboardSystem system;
        try {
            system.Load();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const CheckReleaseError& error) {
            const std::string message = error.what();
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for a prefix.
            EXPECT_EQ(message.rfind("Could not load leaderboards definition, ", 0), 0u)
                << c.what << ": " << message;
            // The cause follows the fixed prefix, so the message tells both what failed to load
            // and why.
            EXPECT_NE(message.find(c.cause), std::string::npos) << c.what << ": " << message;
        }
    }
}

} // namespace
} // namespace vek
