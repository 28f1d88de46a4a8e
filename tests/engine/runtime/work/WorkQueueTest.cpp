/*
 * Checks the queue whose jobs run on a worker thread, the queue whose jobs run when the owner
 * pumps it, and the thread and main-thread helpers beneath them. The threaded tests hold jobs back
 * with latches and learn of progress through promises, so that nearly all of them force the order
 * they need instead of relying on timing. Failures inside a job reach the test through a handler
 * given to the queue, which is called on the worker.
 */
#include "engine/runtime/system/MainThread.h"
#include "engine/runtime/work/PumpedWorkQueue.h"
#include "engine/runtime/work/Thread.h"
#include "engine/runtime/work/ThreadedWorkQueue.h"
#include "engine/runtime/work/WorkQueues.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vek {
namespace {

// Collects what the worker reports, safe to read from the test thread.
struct FailureLog
{
    // Guards messages, which the worker appends to.
    std::mutex mutex;
    std::vector<std::string> messages;
    // Can be set only once, as a second set_value throws, so a log serves for a single failure and
    // each case makes its own.
    std::promise<void> reported;

    // The handler keeps a pointer to this log, so the log must outlive the queue; the tests
    // declare it first for that reason. The message is stored before the promise is set, so
    // whoever waits on the promise finds it there.
    ThreadedWorkQueue::FailureHandler Handler()
    {
        return [this](const std::string& message) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                messages.push_back(message);
            }
            reported.set_value();
        };
    }
};

TEST(ThreadedWorkQueue, RunsJobsInPostingOrderAndIsBusyAndWaitedForUntilTheLastFinishes)
{
    FailureLog failures;
    ThreadedWorkQueue queue(failures.Handler());
    std::latch started(1);
    std::latch release(1);
    std::vector<std::string> order; // written by the worker only, read after it is idle

    // Holds the worker inside job A until the test releases it. B and C therefore queue up behind
    // a running job, and the busy check below cannot come too late.
    queue.Post([&] {
        started.count_down();
        release.wait();
        order.push_back("A");
    });
    queue.Post([&] { order.push_back("B"); });
    queue.Post([&] { order.push_back("C"); });
    started.wait();
    EXPECT_TRUE(queue.IsBusy());
    release.count_down();
    queue.WaitUntilIdle();
    EXPECT_FALSE(queue.IsBusy());
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(failures.messages.empty());
}

// A job that throws stops the worker for good: its text is reported once, jobs already queued and
// jobs posted later never run, and the queue stays busy. WaitUntilIdle must still return, or the
// test would hang.
TEST(ThreadedWorkQueue, ThrowingJobEndsTheWorkerAndLeavesTheQueueBusy)
{
    struct Case
    {
        const char* name;
        std::function<void()> job;
        std::string message;
    };
    const Case cases[] = {
        {"standard exception", [] { throw std::runtime_error("texture decode failed"); },
         "texture decode failed"},
        {"anything else", [] { throw 42; }, "unknown exception"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        FailureLog failures;
        // Read only after the inner scope has destroyed the queue, when no worker can write to it
        // any more.
        bool laterJobRan = false;
        {
            ThreadedWorkQueue queue(failures.Handler());
            // Keeps the worker occupied until the throwing job and the one behind it are both
            // queued.
            std::latch hold(1);
            // One later job is posted before the failure, one after it was reported.
            queue.Post([&hold] { hold.wait(); });
            queue.Post(test.job);
            queue.Post([&laterJobRan] { laterJobRan = true; });
            hold.count_down();
            failures.reported.get_future().wait();
            queue.Post([&laterJobRan] { laterJobRan = true; });
            queue.WaitUntilIdle();
            EXPECT_TRUE(queue.IsBusy()) << "the wait ends with the worker, not with its jobs";
        }
        EXPECT_EQ(failures.messages, (std::vector<std::string>{test.message}));
        EXPECT_FALSE(laterJobRan);
    }
}

// The destructor has to end a worker that never received a job, without hanging or reporting a
// failure.
TEST(ThreadedWorkQueue, StoppingAnIdleWorkerRunsNothing)
{
    FailureLog failures;
    {
        ThreadedWorkQueue queue(failures.Handler());
        EXPECT_FALSE(queue.IsBusy());
    }
    EXPECT_TRUE(failures.messages.empty());
}

TEST(ThreadedWorkQueue, JobMayPostToItsOwnQueue)
{
    FailureLog failures;
    ThreadedWorkQueue queue(failures.Handler());
    std::promise<void> second;
    // The inner Post comes from the worker itself. A queue that held a plain mutex while running a
    // job would deadlock here.
    queue.Post([&] { queue.Post([&second] { second.set_value(); }); });
    second.get_future().wait();
    // The promise is set from within the job, so the worker may still be busy with it at this
    // point. Waiting lets the job end before the local promise is destroyed.
    queue.WaitUntilIdle();
    std::lock_guard<std::mutex> lock(failures.mutex);
    EXPECT_TRUE(failures.messages.empty());
}

TEST(WorkQueues, RunningJobStillFindsTheWorkerQueueWhileTheQueuesStop)
{
    // Like an asynchronous load, the job looks the worker queue up to post its next step; the stop must
    // not clear the pointer under it.
    CreateWorkQueues();
    std::latch started(1);
    bool foundQueue = false;
    GetThreadedWorkQueue()->Post([&] {
        started.count_down();
        // Gives the main thread time to get into StopWorkQueues while this job is still running.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ThreadedWorkQueue* queue = GetThreadedWorkQueue();
        foundQueue = queue != nullptr;
        if (queue)
            queue->Post([] {});
    });
    // The stop must meet a job that has already begun, not one still in the queue.
    started.wait();
    System::StopWorkQueues();
    EXPECT_TRUE(foundQueue);
    EXPECT_EQ(GetThreadedWorkQueue(), nullptr);
    EXPECT_EQ(GetPumpedWorkQueue(), nullptr);
}

// A pump runs only the jobs that were queued when it began. Otherwise a job that posts itself
// again would keep a single pump running forever.
TEST(PumpedWorkQueue, JobsPostedWhilePumpingWaitForTheNextPump)
{
    PumpedWorkQueue queue;
    std::vector<std::string> order;
    queue.Post([&] {
        order.push_back("first");
        queue.Post([&order] { order.push_back("completion"); });
    });
    EXPECT_TRUE(queue.IsBusy());
    queue.Pump();
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(queue.IsBusy());
    queue.Pump();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "completion"}));
    EXPECT_FALSE(queue.IsBusy());
}

// The exception reaches the caller of Pump, and the job queued behind the throwing one is not kept
// for later. The queue stays usable: the next pump runs just the job posted afterwards.
TEST(PumpedWorkQueue, ThrowingJobLeavesThePumpAndDropsTheRestOfItsBatch)
{
    PumpedWorkQueue queue;
    std::vector<std::string> order;
    queue.Post([] { throw std::runtime_error("bad completion"); });
    queue.Post([&order] { order.push_back("dropped"); });
    EXPECT_THROW(queue.Pump(), std::runtime_error);
    queue.Post([&order] { order.push_back("next"); });
    queue.Pump();
    EXPECT_EQ(order, (std::vector<std::string>{"next"}));
}

TEST(WorkerThread, WorkerIsNotTheMainThread)
{
    // Records the calling thread as the main one, so it has to come before the IsMainThread
    // checks.
    RecordMainThreadAndCpuCount();
    EXPECT_TRUE(IsMainThread());
    EXPECT_GE(GetCpuCount(), 1);
    FailureLog failures;
    ThreadedWorkQueue queue(failures.Handler());
    std::promise<bool> onWorker;
    queue.Post([&onWorker] { onWorker.set_value(IsMainThread()); });
    EXPECT_FALSE(onWorker.get_future().get());
}

TEST(WorkerThread, EmptyJobIsRefusedBeforeAThreadStarts)
{
    // An exception on the new thread could not reach this check, so the constructor itself must
    // refuse the empty function.
    EXPECT_THROW(Thread(std::function<void()>(), "empty"), std::bad_function_call);
}

} // namespace
} // namespace vek
