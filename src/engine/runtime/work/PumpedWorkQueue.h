#pragma once

#include "engine/runtime/work/IWorkQueue.h"

#include <deque>
#include <mutex>

namespace vek {

// Jobs for the main thread, run when the tick pumps the queue.
class PumpedWorkQueue final : public IWorkQueue
{
public:
    void Post(const WorkJob& job) override;
    // True while jobs wait for the next pump.
    bool IsBusy() const override;

    // Main thread only. Runs every job posted before the call, in order; jobs they post wait for the next
    // pump. A job's exception leaves the pump, and the rest of that batch is dropped by the next one.
    void Pump();

private:
    mutable std::mutex m_mutex;
    std::deque<WorkJob> m_pending;
    std::deque<WorkJob> m_running;
};

} // namespace vek
