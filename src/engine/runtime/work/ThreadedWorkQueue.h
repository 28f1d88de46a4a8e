#pragma once

#include "engine/runtime/work/IWorkQueue.h"
#include "engine/runtime/work/Thread.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace vek {

// Runs its jobs one at a time on the one worker thread, in posting order. A job that throws ends the
// worker: the rest of its batch and every later job never run, and the queue stays busy for good.
class ThreadedWorkQueue final : public IWorkQueue
{
public:
    // Called on the worker (and must not be empty), once, with the message of the exception that ended it
    // ("unknown exception" for one that is no std::exception).
    using FailureHandler = std::function<void(const std::string& message)>;

    // Starts the worker thread ("ThreadedWorkQueue"); see Thread for the failures.
    explicit ThreadedWorkQueue(FailureHandler onFailure);
    // Stops and joins the worker; jobs not yet started are destroyed without running.
    ~ThreadedWorkQueue() override;

    // Asks the worker to stop after its current job and waits for it; jobs not yet started never run. The
    // queue still takes posts. Later calls do nothing.
    void Stop();

    void Post(const WorkJob& job) override;
    // A job is outstanding from its posting until the end of the batch it ran in.
    bool IsBusy() const override;
    // Blocks until no job is outstanding, or the worker has ended (stopped, or a job threw). Not on the
    // worker.
    void WaitUntilIdle() const;

private:
    void Run();
    void RunUntilEnd();
    bool RunBatch();

    std::deque<WorkJob> m_pending;
    // Worker thread only.
    std::deque<WorkJob> m_running;
    int32_t m_outstanding = 0;
    // Set under m_mutex when Run returns.
    bool m_ended = false;
    // Written under m_mutex (so the worker cannot miss it between its test and its wait), read anywhere.
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    mutable std::condition_variable m_idle;
    FailureHandler m_onFailure;
    // Last: it starts once everything above exists.
    Thread m_thread;
};

} // namespace vek
