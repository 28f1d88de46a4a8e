/*
 * Builds entries: the longer constructor and MakeCancel both go through the shorter one and then
 * set the remaining fields.
 */
#include "engine/ui/indicators/IndicatorBarEntry.h"

#include <utility>

namespace vek {

IndicatorBarEntry::IndicatorBarEntry(std::string action_, std::string textId_, boost::function<void()> click_,
                                     int glyphAlignment_)
    : action(std::move(action_)), textId(std::move(textId_)), glyphAlignment(glyphAlignment_),
      click(std::move(click_))
{
}

IndicatorBarEntry::IndicatorBarEntry(std::string action_, std::string textId_, boost::function<void()> click_,
                                     boost::function<void()> press_, boost::function<void()> release_,
                                     int glyphAlignment_)
    : IndicatorBarEntry(std::move(action_), std::move(textId_), std::move(click_), glyphAlignment_)
{
    // A delegating constructor may not initialise members itself, so these two are assigned.
    press = std::move(press_);
    release = std::move(release_);
}

IndicatorBarEntry IndicatorBarEntry::MakeCancel(boost::function<void()> click)
{
    IndicatorBarEntry entry("menu_cancel", "", std::move(click));
    // Replaces the default kDynamic; IndicatorBarButton::Create gives this kind the back icon, and
    // both label fields stay empty.
    entry.kind = kBack;
    entry.clickCue = "menu_cancel";
    return entry;
}

} // namespace vek
