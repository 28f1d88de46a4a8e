#pragma once

#include "platform/shell/HeadlessHost.h"

#include <memory>

// The start-up steps every shell shares, before and after its views exist. Main thread only.
namespace vek::EngineLaunch {

// Keys of the settings the platform layer reads.
inline constexpr const char* kVSyncSetting = "Screen.VSync";
inline constexpr const char* kForcePhoneSetting = "Screen.ForcePhone";

// Pre-initialisation, the desktop's services when asked for, the file roots and the settings with their
// stored values, the platform's own among them.
void StartServices(const HeadlessHostOptions& options, const GameHooks& gameHooks);
// The input handler with the "controls" context ("controls.cfg") loaded, added and active.
std::shared_ptr<InputHandler> CreateControlsInput();

} // namespace vek::EngineLaunch
