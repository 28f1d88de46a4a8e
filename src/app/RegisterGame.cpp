#include "app/RegisterGame.h"

namespace vek {

void RegisterGameTypes()
{
    // The game's states (ids 0 to 5) and its widget, asset, script, sequence, action and perk types are
    // registered here as they come to exist. Until then the engine fades in over no state.
}

} // namespace vek
