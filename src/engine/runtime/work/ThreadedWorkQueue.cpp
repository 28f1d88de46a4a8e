#include "engine/runtime/work/ThreadedWorkQueue.h"

#include "engine/runtime/system/MainThread.h"

#include <exception>
#include <thread>
#include <utility>

namespace vek {

ThreadedWorkQueue::ThreadedWorkQueue(FailureHandler onFailure)
    : m_onFailure(std::move(onFailure)), m_thread([this] { Run(); }, "ThreadedWorkQueue")
{
}

ThreadedWorkQueue::~ThreadedWorkQueue()
{
    Stop();
}

void ThreadedWorkQueue::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wakeUp.notify_one();
    m_thread.Join();
}

void ThreadedWorkQueue::Post(const WorkJob& job)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.push_back(job);
        ++m_outstanding;
    }
    m_wakeUp.notify_one();
}

bool ThreadedWorkQueue::IsBusy() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_outstanding > 0;
}

void ThreadedWorkQueue::WaitUntilIdle() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_outstanding == 0 || m_ended; });
}

void ThreadedWorkQueue::Run()
{
    RunUntilEnd();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ended = true;
    }
    m_idle.notify_all();
}

void ThreadedWorkQueue::RunUntilEnd()
{
    while (!m_stop) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // One wait only: a wake-up without jobs runs an empty batch.
            if (m_pending.empty() && !m_stop)
                m_wakeUp.wait(lock);
            std::swap(m_pending, m_running);
        }
        if (!RunBatch())
            return;
        // Outside the lock: a job's captures may post to this queue when they are destroyed.
        const auto finished = static_cast<int32_t>(m_running.size());
        m_running.clear();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_outstanding -= finished;
        }
        m_idle.notify_all();
    }
}

// False when the worker must end: asked to stop, or a job threw.
bool ThreadedWorkQueue::RunBatch()
{
    bool first = true;
    for (const WorkJob& job : m_running) {
        if (m_stop)
            return false;
        // A single processor lets the main thread in between jobs.
        if (!first && GetCpuCount() < 2)
            std::this_thread::yield();
        first = false;
        try {
            job();
        } catch (const std::exception& error) {
            m_onFailure(error.what());
            return false;
        } catch (...) {
            m_onFailure("unknown exception");
            return false;
        }
    }
    return true;
}

} // namespace vek
