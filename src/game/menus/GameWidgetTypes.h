#pragma once

namespace vek {

class GameTypeRegistrar;

// Registers the game's eighteen widget types in the game's fixed order. A type whose widget class is
// still to come makes a plain widget (as an unregistered type does) and says so once.
void RegisterGameWidgetTypes(GameTypeRegistrar& registrar);

} // namespace vek
