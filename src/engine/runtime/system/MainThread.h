#pragma once

#include <cstdint>

namespace vek {

// Records the calling thread as the main thread and reads the number of logical processors. Called once
// at launch, before the worker thread exists.
void RecordMainThreadAndCpuCount();

// Any thread.
bool IsMainThread();

// Logical processors; 1 until RecordMainThreadAndCpuCount has run.
int32_t GetCpuCount();

} // namespace vek
