/*
 * Collects jobs from other threads and runs them unlocked, so a job can post again without a
 * deadlock.
 */
#include "engine/runtime/work/PumpedWorkQueue.h"

#include <utility>

namespace vek {

void PumpedWorkQueue::Post(const WorkJob& job)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.push_back(job);
}

bool PumpedWorkQueue::IsBusy() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_pending.empty();
}

void PumpedWorkQueue::Pump()
{
    // The previous batch's jobs, with their captures, live until this point.
    m_running.clear();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::swap(m_pending, m_running);
    }
    for (const WorkJob& job : m_running)
        job();
}

} // namespace vek
