#pragma once

#include "engine/ui/indicators/IndicatorBarEntry.h"

namespace vek {

struct MenuComponents;

// What the back action of the extras' menus shares: the cancel cue, and a bar entry that leaves the cue
// to that action, so that a tap on the entry is heard once, as the cancel input is.
void PlayCancelCue(const MenuComponents* context);
IndicatorBarEntry MakeBackEntry(boost::function<void()> back);

} // namespace vek
