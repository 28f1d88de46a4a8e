/*
 * Feeds sequences of window changes to the lifecycle and checks its reaction after each. A
 * reaction tells whether the loop runs, which channels fire and whether touches are cancelled. The
 * lifecycle remembers earlier changes, so the same change can give different reactions, and a
 * sequence has to be played in order on one object. A second test checks the signals written to
 * the log.
 */
#include "platform/shell/ApplicationLifecycle.h"

#include "../../support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

using Lifecycle = ApplicationLifecycle;

// One window change and the reaction expected right after it.
struct Step
{
    Lifecycle::WindowChangeType change;
    bool loopRunning;
    // In the table, 0 fires when the window resigns and 1 then 2 when it becomes active again. The
    // order is compared, and an empty list means that nothing fires.
    std::vector<int32_t> channels;
    // Expected on changes that take the window away, even when no channel fires, as for a minimise
    // after the focus was already lost.
    bool cancelTouches;
};

TEST(ApplicationLifecycle, WindowChangesDriveTheLoopAndFireEachChannelOncePerChange)
{
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    // Platforms may report one user action as two changes, such as focus lost and minimised. The
    // second must not fire the channels again, though it can still stop the loop.
    const std::vector<Case> cases = {
        {"minimise stops the loop and resigns; restore starts it and becomes active",
         {{Lifecycle::kMinimized, false, {0}, true}, {Lifecycle::kRestored, true, {1, 2}, false}}},
        {"hide and show work as minimise and restore",
         {{Lifecycle::kHidden, false, {0}, true}, {Lifecycle::kShown, true, {1, 2}, false}}},
        {"focus lost resigns while the loop keeps running; focus gained becomes active",
         {{Lifecycle::kFocusLost, true, {0}, true}, {Lifecycle::kFocusGained, true, {1, 2}, false}}},
        {"focus lost then minimise resigns once; restore then focus gained becomes active once",
         {{Lifecycle::kFocusLost, true, {0}, true},
          {Lifecycle::kMinimized, false, {}, true},
          {Lifecycle::kRestored, true, {1, 2}, false},
          {Lifecycle::kFocusGained, true, {}, false}}},
        {"focus gained behind a minimised window starts nothing",
         {{Lifecycle::kMinimized, false, {0}, true},
          {Lifecycle::kFocusGained, false, {}, false},
          {Lifecycle::kShown, true, {1, 2}, false}}},
        {"a restore of a running window is no lifecycle change",
         {{Lifecycle::kRestored, true, {}, false}, {Lifecycle::kFocusGained, true, {}, false}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new object for each case, so that no state leaks from one sequence into the next.
        Lifecycle lifecycle;
        for (size_t i = 0; i < test.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            const Step& step = test.steps[i];
            const Lifecycle::Reaction reaction = lifecycle.OnWindowChange(step.change);
            EXPECT_EQ(reaction.loopRunning, step.loopRunning);
            EXPECT_EQ(reaction.channels, step.channels);
            EXPECT_EQ(reaction.cancelTouches, step.cancelTouches);
            // The state asked for later must agree with the one in the reaction.
            EXPECT_EQ(lifecycle.IsLoopRunning(), step.loopRunning);
        }
    }
}

TEST(ApplicationLifecycle, LogsThePlatformSignals)
{
    test::LogCapture log;
    Lifecycle lifecycle;
    lifecycle.OnWindowChange(Lifecycle::kMinimized);
    lifecycle.OnWindowChange(Lifecycle::kRestored);
    // The minimise logs two signals although it fires just one channel, so the log cannot be
    // derived from the channel list.
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"Signal: WillResignActive", "Signal: DidEnterBackground",
                                        "Signal: WillEnterForeground", "Signal: DidBecomeActive"}));
}

} // namespace
} // namespace vek
