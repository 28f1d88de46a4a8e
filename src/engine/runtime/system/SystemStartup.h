#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vek {

class IIndicator;
struct GameHooks;
struct UpdateInfo;

// Start-up and teardown of the engine's services, in their fixed order. Main thread only.
namespace System {

// The very first step of the launch: the log, the main-thread identity and the application events.
void PreInit();

// The settings store with the engine's own settings, the game's settings files and the persisted values;
// the platform calls it once the file roots are set. Runs once until the teardown deletes the store. A
// broken settings file throws CheckReleaseError (the store then exists without the settings that follow).
void RegisterSettings(const GameHooks& gameHooks);

// Called by Init only, inside its error handler. A CheckReleaseError leaves the services made before the
// failing step in place.
void CreateSubsystems();

// Called by Shutdown after the worker is joined and the current state deleted; copes with services that
// were never made.
void TearDownSubsystems();

// The text markup's indicator factory: an indicator for the input action, scaled down to `size` pixels
// of height when it is taller (size 0 keeps it). Only while the services exist.
std::shared_ptr<IIndicator> CreateIndicator(const std::string& name, int32_t size);
// Once per tick: updates every indicator still alive; forgets them all once none is.
void UpdateIndicators(const UpdateInfo& info);

} // namespace System
} // namespace vek
