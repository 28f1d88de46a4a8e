#pragma once

namespace vek {

// Registers the factories of Logos (0), GamepadInfo (1) and SaveInfo (2) with the engine's state registry.
void RegisterStartupStates();

} // namespace vek
