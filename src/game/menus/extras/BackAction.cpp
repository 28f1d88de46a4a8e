/*
 * Wraps the given action in a cancel entry and clears the entry's click cue.
 */
#include "game/menus/extras/BackAction.h"

#include <utility>

namespace vek {

IndicatorBarEntry MakeBackEntry(boost::function<void()> back)
{
    IndicatorBarEntry entry = IndicatorBarEntry::MakeCancel(std::move(back));
    entry.clickCue = "";
    return entry;
}

} // namespace vek
