#pragma once

namespace vek {

// Registers the game's application states and types with the engine; run once by System::Init.
void RegisterGameTypes();

} // namespace vek
