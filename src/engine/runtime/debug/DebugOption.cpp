/*
 * Holds the table of the engine's own options and turns each row into a short-lived DebugOption.
 * The table stores plain string pointers, and the strings are copied only when a descriptor is
 * built.
 */
#include "engine/runtime/debug/DebugOption.h"

#include <utility>

namespace vek {
namespace {

struct OptionDeclaration
{
    int32_t kind;
    const char* name;
    const char* group;
};

// Each row gives kind, name and group in that order; a new row needs no other change here, as the
// loop below walks the whole array.
constexpr OptionDeclaration kSystemOptions[] = {
    {DebugOption::kToggle, "slowMo", "system"},         {DebugOption::kToggle, "speedUp", "system"},
    {DebugOption::kToggle, "still", "system"},          {DebugOption::kButton, "step", "system"},
    {DebugOption::kButton, "clearDebugDraw", "system"}, {DebugOption::kToggle, "showLog", "system"},
    {DebugOption::kToggle, "showFps", "perf"},          {DebugOption::kToggle, "instCounts", "perf"},
    {DebugOption::kButton, "resetProgress", "system"},  {DebugOption::kButton, "resetAchievements", "system"},
    {DebugOption::kToggle, "menuLayout", "system"},     {DebugOption::kToggle, "captureMode", "system"},
    {DebugOption::kToggle, "captureModeKey", "system"}, {DebugOption::kButton, "memoryProbe", "perf"},
    {DebugOption::kToggle, "disableBlurDarkness", "system"},
};

} // namespace

// Takes the strings by value and moves them in, so a descriptor owns its text and doesn't depend
// on the caller's.
DebugOption::DebugOption(int32_t kind, std::string name, std::string group)
    : m_kind(kind), m_name(std::move(name)), m_group(std::move(group))
{
}

void System::DeclareDebugOptions()
{
    // Built and dropped: no debug menu collects them yet.
    for (const OptionDeclaration& option : kSystemOptions)
        DebugOption(option.kind, option.name, option.group);
}

} // namespace vek
