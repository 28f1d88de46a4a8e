/*
 * Wraps std::thread so that the job runs under a name and is joined at the latest on destruction.
 */
#include "engine/runtime/work/Thread.h"

#include <system_error>
#include <utility>

#include <pthread.h>

namespace vek {

Thread::Thread(std::function<void()> job, const std::string& name)
{
    if (!job)
        throw std::bad_function_call();
    try {
        // "ThreadedWorkQueue" becomes "ThreadedWorkQue"; pthread_setname_np rejects longer names
        // and would leave the thread without its own.
        m_thread = std::thread([job = std::move(job), name = name.substr(0, 15)] {
            pthread_setname_np(pthread_self(), name.c_str());
            job();
        });
    } catch (const std::system_error& error) {
        throw std::system_error(error.code(), "thread constructor failed");
    }
}

Thread::~Thread()
{
    Join();
}

void Thread::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace vek
