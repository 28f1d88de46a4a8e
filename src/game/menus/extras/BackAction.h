#pragma once

#include "engine/ui/indicators/IndicatorBarEntry.h"

namespace vek {

// The back entry of the extras' menus leaves the cancel cue to their back action, so that a tap on the
// entry is heard once, as the cancel input is.
IndicatorBarEntry MakeBackEntry(boost::function<void()> back);

} // namespace vek
