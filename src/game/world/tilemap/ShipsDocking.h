#pragma once

namespace vek {

class World;

// Whether any ship of the world is still sliding in to dock.
bool AnyShipDockingIn(const World& world);

} // namespace vek
