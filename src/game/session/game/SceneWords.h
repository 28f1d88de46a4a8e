#pragma once

#include <string>

namespace vek {

class StateSurface;

// The game's words of what the current state shows, for scripted runs that wait for them:
// "menu=" the layout sprite of the front end's current menu, or of the HUD's top modal menu (the space
// map's menu beneath the modals), "popup=" the title id of the popup on screen, "loading=" 0 or 1, and
// in game "space=" 0 or 1, "game=" combat, roaming or initial, "turn=" the faction whose turn it is,
// "encounter=" the current encounter; "saves=" the saves written this run. A word without a value says
// "none". Main thread only.
std::string DescribeGameScene(const StateSurface* state);

} // namespace vek
