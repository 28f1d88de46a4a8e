/*
 * Looks up an id's line in the current language, falling back to the id when no handler exists.
 */
#include "game/session/LocalizedText.h"

#include "engine/foundation/LocalizationHandler.h"

namespace vek {

std::string LocalizedText(const_string_ref id)
{
    const LocalizationHandler* localization = LocalizationHandler::Instance();
    return localization ? std::string(localization->GetLine(id.c_str()).view()) : std::string(id.view());
}

} // namespace vek
