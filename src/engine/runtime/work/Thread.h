#pragma once

#include <functional>
#include <string>
#include <thread>

namespace vek {

// Runs one job on a new operating-system thread. The owner joins it; destruction joins too.
class Thread
{
public:
    // Throws std::bad_function_call for an empty job, and std::system_error "thread constructor failed"
    // when the system cannot start the thread. The name is cut to the system's 15 characters.
    Thread(std::function<void()> job, const std::string& name);
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    ~Thread();

    // Waits for the job to end; does nothing after the first call.
    void Join();

private:
    std::thread m_thread;
};

} // namespace vek
