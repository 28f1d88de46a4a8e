/*
 * Appends a counter to an objective's localized text when its numbers call for one.
 */
#include "game/menus/mission/ObjectiveRowText.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LocalizedFormat.h"

namespace vek {

std::string ObjectiveRowText(const std::string& textId, int32_t count, int32_t target)
{
    std::string text = LocalizationHandler::LineOrKey(textId);
    // Count 2 with target 5 adds " (2/5)", count 3 with target 0 adds " (3)", and target 1 adds
    // nothing.
    if (target > 1)
        text += (LocalizedFormat(" (%1%/%2%)") % int(count) % int(target)).Str();
    else if (target == 0 && count > 0)
        text += (LocalizedFormat(" (%1%)") % int(count)).Str();
    return text;
}

} // namespace vek
