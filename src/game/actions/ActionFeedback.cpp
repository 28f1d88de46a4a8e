/*
 * Turns a line id into the text an action shows as its reason for being unavailable, replacing the
 * previous text.
 */
#include "game/actions/ActionFeedback.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "game/actions/Action.h"

#include <string>

namespace vek {

void SetFeedback(Action& action, const char* lineId)
{
    const LocalizationHandler* language = LocalizationHandler::Instance();
    action.Feedback = language ? language->GetLine(LineKey(lineId)).str() : std::string(lineId);
}

} // namespace vek
