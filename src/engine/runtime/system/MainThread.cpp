#include "engine/runtime/system/MainThread.h"

#include <thread>

#include <unistd.h>

namespace vek {
namespace {

// Written once before the worker exists; read from any thread afterwards.
std::thread::id g_mainThread;
int32_t g_cpuCount = 1;

} // namespace

void RecordMainThreadAndCpuCount()
{
    g_mainThread = std::this_thread::get_id();
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    g_cpuCount = online > 0 ? static_cast<int32_t>(online) : 1;
}

bool IsMainThread()
{
    return std::this_thread::get_id() == g_mainThread;
}

int32_t GetCpuCount()
{
    return g_cpuCount;
}

} // namespace vek
