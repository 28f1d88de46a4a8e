#pragma once

namespace vek {

class GameTypeRegistrar;

// Registers the game's application states 0 to 5 in id order, each made from the request sender and the
// components.
void RegisterGameStates(GameTypeRegistrar& registrar);

} // namespace vek
