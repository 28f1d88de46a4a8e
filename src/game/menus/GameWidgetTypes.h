#pragma once

namespace vek {

// Registers the game's widget types with the widget factory, in the game's fixed order; once at start-up.
void RegisterGameWidgetTypes();

} // namespace vek
