#pragma once

namespace vek {

// The game's second definition tables (menus, constants and the rest of stage 2); a second call loads
// nothing. Worker or main thread, never both at once.
void LoadDefinitionStage2();

} // namespace vek
