#include "engine/runtime/work/WorkQueues.h"

#include "engine/runtime/system/MainThread.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace vek {
namespace {

std::unique_ptr<PumpedWorkQueue> g_pumpedQueue;
std::unique_ptr<ThreadedWorkQueue> g_threadedQueue;
bool g_sleepForWorker = false;

// Written by the worker just before it ends: the message first, then the flag (release).
std::string g_workerError;
std::atomic<bool> g_workerErrorSet{false};

void PublishWorkerError(const std::string& message)
{
    g_workerError = message;
    g_workerErrorSet.store(true, std::memory_order_release);
}

} // namespace

void CreateWorkQueues()
{
    g_workerErrorSet.store(false, std::memory_order_relaxed);
    g_pumpedQueue = std::make_unique<PumpedWorkQueue>();
    g_threadedQueue = std::make_unique<ThreadedWorkQueue>(&PublishWorkerError);
}

PumpedWorkQueue* GetPumpedWorkQueue()
{
    return g_pumpedQueue.get();
}

ThreadedWorkQueue* GetThreadedWorkQueue()
{
    return g_threadedQueue.get();
}

void PumpWorkQueues()
{
    if (g_pumpedQueue)
        g_pumpedQueue->Pump();
    if (GetCpuCount() > 1 || !g_threadedQueue || !g_threadedQueue->IsBusy())
        return;
    if (g_sleepForWorker)
        std::this_thread::sleep_for(std::chrono::microseconds(16393));
    else
        std::this_thread::yield();
}

bool TakeWorkerError(std::string& message)
{
    if (!g_workerErrorSet.load(std::memory_order_acquire))
        return false;
    message = g_workerError;
    g_workerErrorSet.store(false, std::memory_order_relaxed);
    return true;
}

void WaitForWorker()
{
    if (g_threadedQueue)
        g_threadedQueue->WaitUntilIdle();
}

void SetMainThreadSleepsForWorker(bool on)
{
    g_sleepForWorker = on;
}

namespace System {

void StopWorkQueues()
{
    // A running job may still look the worker queue up (and post to it): clear the pointer only once the
    // worker has been joined.
    if (g_threadedQueue)
        g_threadedQueue->Stop();
    g_threadedQueue.reset();
    g_pumpedQueue.reset();
}

} // namespace System
} // namespace vek
