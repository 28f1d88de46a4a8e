#pragma once

namespace vek {

// The game's screens are laid out for 1920 x 1080 virtual units, scaled down by the safe-area margin of
// the setting "Screen.SafeAreaScale", which it follows from Init to Shutdown. The main screen shows at
// least 1536 of those units across, so that its menus keep their columns apart. Main thread only.
namespace ScreenResolution {

void Init();
void Shutdown();
void Apply(float safeAreaScale);

} // namespace ScreenResolution
} // namespace vek
