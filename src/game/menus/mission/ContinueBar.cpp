/*
 * Gives a panel's indicator bar two entries that run the same closing callback, and shows the
 * second when asked.
 */
#include "game/menus/mission/ContinueBar.h"

#include "engine/ui/indicators/IndicatorBar.h"

namespace vek {

IndicatorBar* SetUpContinueBar(MenuItem& panel, const std::function<void()>& close)
{
    IndicatorBar* bar = panel.FindChild<IndicatorBar>("indicatorbar_bot");
    if (!bar)
        return nullptr;
    bar->SetEntries2(IndicatorBarEntry::MakeCancel(close),
                     IndicatorBarEntry("menu_accept", "continue", close));
    bar->SetEntryHidden(0, true);
    bar->SetEntryHidden(1, true);
    return bar;
}

// Takes the null that SetUpContinueBar may return. The cancel entry stays hidden.
void RevealContinue(IndicatorBar* bar)
{
    if (!bar)
        return;
    bar->SetEntryHidden(1, false);
    bar->SetEntryToggled(1, true);
}

} // namespace vek
