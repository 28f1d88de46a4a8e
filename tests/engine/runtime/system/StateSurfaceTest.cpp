/*
 * Checks how a state surface passes input to its children, owns them and takes its size from the
 * screen. Recording children write each call and their own deletion to a log held by the test,
 * which makes the order visible. An error state is the exception that leaves its children out.
 */
#include "engine/runtime/system/StateSurface.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/system/ErrorState.h"
#include "engine/runtime/input/UserInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

// The log is held by reference and is written even in the destructor, so it must outlive the
// child.
class RecordingChild final : public ISurfaceChild
{
public:
    RecordingChild(std::string name, bool takes, std::vector<std::string>& log)
        : m_name(std::move(name)), m_takes(takes), m_log(log)
    {
    }
    ~RecordingChild() override { m_log.push_back("delete " + m_name); }

    bool HandleInput(UserInput&) override
    {
        m_log.push_back("input " + m_name);
        return m_takes;
    }

private:
    std::string m_name;
    bool m_takes;
    std::vector<std::string>& m_log;
};

class PlainState final : public StateSurface
{
};

class StateSurfaceTest : public ::testing::Test
{
protected:
    // A state needs a screen when it is constructed, so one is set before each test. Its size has
    // fractions on purpose.
    void SetUp() override { Screen::SetScreens({Screen{fpRect(0, 0, 1280.7f, 720.9f), 1280.7f, 720.9f}}); }
    void TearDown() override { Screen::SetScreens({}); }
};

TEST_F(StateSurfaceTest, ChildrenAreAskedInOrderUntilOneTakesTheInput)
{
    struct Case
    {
        std::vector<bool> takes;
        bool handled;
        std::vector<std::string> asked;
    };
    // In the second case child 1 takes the input, so child 2 is never asked.
    const Case cases[] = {
        {{}, false, {}},
        {{false, true, true}, true, {"input 0", "input 1"}},
        {{false, false}, false, {"input 0", "input 1"}},
    };
    for (const Case& test : cases) {
        // Declared outside the inner block so that it still exists when the state deletes its
        // children at the block's end.
        std::vector<std::string> log;
        {
            PlainState state;
            for (size_t i = 0; i < test.takes.size(); ++i)
                state.AddChild(std::make_unique<RecordingChild>(std::to_string(i), test.takes[i], log));
            UserInput input;
            EXPECT_EQ(state.HandleInput(input), test.handled);
            EXPECT_EQ(log, test.asked);
            log.clear();
        }
        std::vector<std::string> deleted;
        for (size_t i = 0; i < test.takes.size(); ++i)
            deleted.push_back("delete " + std::to_string(i));
        EXPECT_EQ(log, deleted) << "children are deleted in list order";
    }
}

TEST_F(StateSurfaceTest, StateCoversScreenZeroInWholePixels)
{
    PlainState state;
    // The fractions are cut off and not rounded: 1280.7 becomes 1280, where rounding would give
    // 1281.
    EXPECT_EQ(state.GetRect(), iRect(0, 0, 1280, 720));
}

TEST_F(StateSurfaceTest, StateNeedsAScreen)
{
    Screen::SetScreens({});
    EXPECT_THROW(PlainState(), CheckReleaseError);
}

TEST_F(StateSurfaceTest, ErrorStateIgnoresItsChildren)
{
    std::vector<std::string> log;
    // The child would take the input if asked, so both a true result and a log entry would reveal
    // a call.
    ErrorState state([](const System::SystemMessage&) { return 0; });
    state.AddChild(std::make_unique<RecordingChild>("0", true, log));
    UserInput input;
    EXPECT_FALSE(state.HandleInput(input));
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace vek
