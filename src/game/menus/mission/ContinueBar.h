#pragma once

#include <functional>

namespace vek {

class IndicatorBar;
class MenuItem;

// The end-of-mission panels' "indicatorbar_bot": cancel and "continue", both hidden until the panel is done,
// each running `close`. Null when the layout has no bar.
IndicatorBar* SetUpContinueBar(MenuItem& panel, const std::function<void()>& close);
// Shows "continue", toggled; nothing without a bar.
void RevealContinue(IndicatorBar* bar);

} // namespace vek
