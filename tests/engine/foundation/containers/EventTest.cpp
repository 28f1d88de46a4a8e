/*
 * Checks the order in which an event calls its handlers and how connections end. Connect returns a
 * handle whose release ends the connection, ConnectPermanent needs none, and ConnectOwned ties the
 * connection to a shared owner. Releasing a handle just marks the connection as dead; a later
 * emit, purge or connect frees its node. The tests watch this through call logs and through the
 * use count of a token captured by the handlers. Further tests change the event from inside a
 * handler, throw out of one, and work on the event from two threads.
 */
#include "engine/foundation/containers/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vek {
namespace {

// Records which handlers ran, in order.
struct CallLog
{
    std::vector<std::string> calls;
    std::function<void()> Recorder(const std::string& name)
    {
        // The recorder keeps the log's address, so the log must not move or go away while the
        // event may still call it.
        return [this, name] { calls.push_back(name); };
    }
};

TEST(Event, HandlersRunNewestFirst)
{
    Event<> event;
    CallLog log;
    auto a = event.Connect(log.Recorder("A"));
    auto b = event.Connect(log.Recorder("B"));
    auto c = event.Connect(log.Recorder("C"));
    event.Emit();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"C", "B", "A"}));
}

TEST(Event, ReleasedHandleIsSkippedAndItsNodeFreedByTheEmit)
{
    Event<> event;
    CallLog log;
    // The handler captures a copy, so the use count shows whether the event still holds that
    // handler: 2 while it does, 1 once it is freed.
    auto token = std::make_shared<int>(0);
    auto a = event.Connect(log.Recorder("A"));
    auto b = event.Connect([&log, token] { log.calls.push_back("B"); });
    auto c = event.Connect(log.Recorder("C"));
    EXPECT_EQ(token.use_count(), 2);

    b.reset();
    EXPECT_EQ(token.use_count(), 2) << "releasing a handle must not touch the event";
    event.Emit();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"C", "A"}));
    EXPECT_EQ(token.use_count(), 1) << "the dead node is still linked after the emit";
}

TEST(Event, DeadHeadAndTailAreUnlinkedByPurgeAndByConnect)
{
    struct Case
    {
        const char* name;
        std::function<void(Event<>&)> cleanUp;
    };
    const Case cases[] = {
        {"purge", [](Event<>& event) { event.PurgeDeadConnections(); }},
        {"connect", [](Event<>& event) { event.ConnectPermanent([] {}); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Event<> event;
        int calls = 0;
        auto token = std::make_shared<int>(0);
        // The walk starts at the newest connection, so this one is the tail and newest is the
        // head. Both hold the token, and the count falls to 1 only if both ends are unlinked.
        auto oldest = event.Connect([token] {});
        auto middle = event.Connect([&calls] { ++calls; });
        auto newest = event.Connect([token] {});
        oldest.reset();
        newest.reset();
        test.cleanUp(event);
        EXPECT_EQ(token.use_count(), 1);
        EXPECT_EQ(calls, 0) << "cleaning up calls no handler";
        event.Emit();
        EXPECT_EQ(calls, 1);
    }
}

TEST(Event, HandlerConnectedDuringEmitRunsFirstInTheNextEmit)
{
    Event<> event;
    CallLog log;
    ConnectionHandle late;
    auto a = event.Connect(log.Recorder("A"));
    auto b = event.Connect([&] {
        log.calls.push_back("B");
        // Without this test each emit would connect another handler and release the one before.
        // The new handler goes in ahead of the walk's position, so the emit under way does not
        // reach it.
        if (!late)
            late = event.Connect(log.Recorder("late"));
    });
    event.Emit();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"B", "A"}));
    log.calls.clear();
    event.Emit();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"late", "B", "A"}));
}

TEST(Event, HandlerReleasingItsOwnHandleFinishesAndIsNotCalledAgain)
{
    Event<int> event;
    std::vector<int> seen;
    ConnectionHandle self;
    self = event.Connect([&](int value) {
        // The handle goes away while its own handler runs. The next line still uses the captures,
        // so the event has to keep the function alive until it returns.
        self.reset();
        seen.push_back(value); // still running after its handle went away
    });
    event.Emit(1);
    event.Emit(2);
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST(Event, EmitAndPurgeWithoutHandlersLeaveTheEventUsable)
{
    Event<std::string, int> event;
    event.Emit("nobody", 1);
    event.PurgeDeadConnections();
    int calls = 0;
    // Adds up the values instead of counting calls: the result 2 comes from the second emit, and
    // the 1 emitted earlier reached no one.
    const auto handle = event.Connect([&calls](const std::string&, int value) { calls += value; });
    event.Emit("somebody", 2);
    EXPECT_EQ(calls, 2);
}

TEST(Event, PermanentConnectionSurvivesEveryPurge)
{
    Event<> event;
    int calls = 0;
    event.ConnectPermanent([&calls] { ++calls; });
    for (int i = 0; i < 3; ++i) {
        event.PurgeDeadConnections();
        event.Emit();
    }
    EXPECT_EQ(calls, 3);
}

// ConnectOwned needs the shared base to find the owner; connecting by plain pointer works with a
// listener on the stack.
struct Listener : std::enable_shared_from_this<Listener>
{
    void OnValue(const std::string& text, int number) { seen.push_back(text + std::to_string(number)); }
    std::vector<std::string> seen;
};

TEST(Event, MemberFunctionConnectionPassesEveryArgument)
{
    Event<std::string, int> event;
    Listener listener;
    auto handle = event.Connect(&listener, &Listener::OnValue);
    event.Emit("crew", 3);
    handle.reset();
    event.Emit("crew", 4);
    EXPECT_EQ(listener.seen, (std::vector<std::string>{"crew3"}));
}

TEST(Event, OwnerBoundConnectionEndsWithItsOwner)
{
    Event<std::string, int> event;
    auto owner = std::make_shared<Listener>();
    std::weak_ptr<Listener> watch = owner;
    // No handle is kept here: the connection lasts as long as the owner, whose one strong
    // reference is the local pointer.
    event.ConnectOwned(owner.get(), &Listener::OnValue);
    event.Emit("a", 1);
    EXPECT_EQ(owner->seen, (std::vector<std::string>{"a1"}));
    owner.reset();
    EXPECT_TRUE(watch.expired()) << "the event must not keep its owner alive";
    event.Emit("a", 2); // must not call into the destroyed owner
}

TEST(Event, OwnerBoundConnectionNeedsASharedOwner)
{
    Event<std::string, int> event;
    // Lives on the stack with no shared_ptr to it, so there is no owner to bind to and connecting
    // throws at once.
    Listener unowned;
    EXPECT_THROW(event.ConnectOwned(&unowned, &Listener::OnValue), std::bad_weak_ptr);
}

TEST(Event, ReferenceArgumentReachesEveryHandler)
{
    Event<int&> event;
    auto a = event.Connect([](int& value) { value += 1; });
    auto b = event.Connect([](int& value) { value *= 10; });
    int value = 2;
    event.Emit(value);
    // (2 * 10) + 1 is 21; the other order would give (2 + 1) * 10, or 30.
    EXPECT_EQ(value, 21) << "newest (times ten) first, then plus one";
}

TEST(Event, ThrowingHandlerStopsTheEmitButNotTheEvent)
{
    Event<> event;
    CallLog log;
    bool fail = true;
    auto a = event.Connect(log.Recorder("A"));
    // Connected last, so it runs before A. Its exception leaves through Emit and A is not reached,
    // yet the next emit has to walk both handlers again.
    auto b = event.Connect([&] {
        log.calls.push_back("B");
        if (fail)
            throw std::runtime_error("handler failed");
    });
    EXPECT_THROW(event.Emit(), std::runtime_error);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"B"}));
    fail = false;
    log.calls.clear();
    event.Emit();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"B", "A"}));
}

// Two threads connect, release and emit at once: every handler connected for the whole run is called once
// per emit, and no walk touches a freed node (the sanitizer build checks the latter).
TEST(Event, ConcurrentConnectReleaseAndEmit)
{
    Event<> event;
    std::atomic<int> stableCalls{0};
    // Connected before the thread starts and held past the last emit, so its count must match the
    // number of emits exactly.
    auto stable = event.Connect([&stableCalls] { stableCalls.fetch_add(1); });
    constexpr int kRounds = 20000;
    std::thread churn([&event] {
        for (int i = 0; i < kRounds; ++i) {
            // The handle dies at the end of the round, so nodes keep turning dead while the other
            // thread walks them. It is still alive during the purge below, which therefore cleans
            // up after earlier rounds.
            auto handle = event.Connect([] {});
            if (i % 3 == 0)
                event.PurgeDeadConnections();
        }
    });
    for (int i = 0; i < kRounds; ++i)
        event.Emit();
    // The thread uses the event by reference, so it must finish before the event is destroyed;
    // destroying a thread that was not joined would also end the program.
    churn.join();
    EXPECT_EQ(stableCalls.load(), kRounds);
}

} // namespace
} // namespace vek
