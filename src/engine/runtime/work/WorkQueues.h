#pragma once

#include "engine/runtime/work/PumpedWorkQueue.h"
#include "engine/runtime/work/ThreadedWorkQueue.h"

#include <string>

namespace vek {

// Creates the main-thread queue, then the worker queue, which starts the worker thread.
void CreateWorkQueues();

// Null before CreateWorkQueues and after System::StopWorkQueues. Owned by the process.
PumpedWorkQueue* GetPumpedWorkQueue();
ThreadedWorkQueue* GetThreadedWorkQueue();

// Main thread, first step of every tick: pumps the main-thread queue; on a single processor it then
// gives a busy worker the processor (a 16393 microsecond sleep while the main thread sleeps for it).
void PumpWorkQueues();

// Main thread. Moves the message of the exception that ended the worker into message; false when there
// is none, or it was taken already.
bool TakeWorkerError(std::string& message);

// Main thread: blocks until the worker has run every job posted so far, or has ended. Runs of a fixed
// number of frames call it before each frame, so what a frame shows does not depend on the machine's speed.
void WaitForWorker();

// Set by loading code while it waits for worker jobs.
void SetMainThreadSleepsForWorker(bool on);

namespace System {

// Deletes the worker queue (stopping and joining its thread), then the main-thread queue.
void StopWorkQueues();

} // namespace System
} // namespace vek
