#pragma once

namespace vek {

// The in-game definition stage, posted to the worker by the in-game state: the first call loads stage 3
// with its checks (which build the animation machines), then builds the loot lookup and logs its drop
// chances; later calls do nothing. Worker thread (tests: any one thread).
void LoadDefinitionStage3();

} // namespace vek
