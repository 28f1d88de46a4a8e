#pragma once

// Start-up and teardown of the engine's services, in their fixed order. Main thread only.
namespace vek::System {

// The very first step of the launch: the log and the main-thread identity.
void PreInit();

// Called by Init only, inside its error handler.
void CreateSubsystems();

// Called by Shutdown after the worker is joined and the current state deleted.
void TearDownSubsystems();

} // namespace vek::System
