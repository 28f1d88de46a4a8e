#pragma once

namespace vek {

class Simulator;
class World;

// The in-game shop and crew recruiting. A stand-in until the shop exists.
class ShopSimulator
{
public:
    ShopSimulator(Simulator&, World&) {}
};

} // namespace vek
