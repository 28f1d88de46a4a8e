#pragma once

namespace vek {

class Action;

// Puts the localized line of the id into the action's feedback (the id itself without a language).
void SetFeedback(Action& action, const char* lineId);

} // namespace vek
