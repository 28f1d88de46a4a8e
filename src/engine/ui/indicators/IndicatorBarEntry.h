#pragma once

#include <boost/function.hpp>

#include <optional>
#include <string>

namespace vek {

// One button of an indicator bar as its screen describes it: the input action it answers and shows, its
// label, its kind and flags and its callbacks. A plain value.
struct IndicatorBarEntry
{
    enum KindType : int
    {
        kBack = 0,
        kPause = 1,
        kDynamic = 2,
    };

    IndicatorBarEntry() = default;
    IndicatorBarEntry(std::string action, std::string textId, boost::function<void()> click,
                      int glyphAlignment = 0);
    IndicatorBarEntry(std::string action, std::string textId, boost::function<void()> click,
                      boost::function<void()> press, boost::function<void()> release, int glyphAlignment = 0);
    // The back button on "menu_cancel", with the cancel cue.
    static IndicatorBarEntry MakeCancel(boost::function<void()> click);

    // May be empty: the button then works by touch only.
    std::string action;
    // A line id; when not empty the label is its localised text, else `text`.
    std::string textId;
    std::string text;
    int kind = kDynamic;
    // No button at all.
    bool hidden = false;
    bool toggled = false;
    // A button that keeps its place but is not shown.
    bool invisible = false;
    bool frozen = false;
    // Tests the action without consuming it.
    bool observeOnly = false;
    int glyphAlignment = 0;
    std::optional<std::string> clickCue;
    boost::function<void()> click;
    // Called on the action's press instead of the click.
    boost::function<void()> press;
    boost::function<void()> release;
};

} // namespace vek
