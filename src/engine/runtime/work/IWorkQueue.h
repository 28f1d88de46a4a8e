#pragma once

#include <functional>

namespace vek {

// A job takes nothing and returns nothing; queues keep their own copy.
using WorkJob = std::function<void()>;

// A queue of jobs that run in posting order on the queue's own thread.
class IWorkQueue
{
public:
    virtual ~IWorkQueue() = default;

    // Any thread.
    virtual void Post(const WorkJob& job) = 0;
    // Any thread: true while posted jobs have not finished.
    virtual bool IsBusy() const = 0;
};

} // namespace vek
