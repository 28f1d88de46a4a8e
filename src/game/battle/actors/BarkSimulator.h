#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

class Actor;
class Simulator;
class World;

// The actors' short spoken lines. A stand-in until barks exist: it keeps the bark types asked for and says
// nothing.
class BarkSimulator
{
public:
    BarkSimulator(Simulator&, World&) {}

    void Update(float /*dt*/) {}
    // The bark of a hit about to be taken.
    void BarkDamaged(Actor&, int32_t /*damage*/) {}

    // A shot knocked the actor's hat off.
    void BarkLoseHat(const Actor&) { askedTypes.push_back("lose_hat"); }

    // The actor dodged a melee blow.
    void BarkDodged(const Actor&) { askedTypes.push_back("dodged"); }

    // A new modifier is presented.
    void BarkModifier(const Actor&, const std::string& modifier)
    {
        askedTypes.push_back("modifier_" + modifier);
    }

    // The actor charges its weapon for the next turn's shot.
    void BarkCharging(const Actor&) { askedTypes.push_back("charging"); }

    // The chosen AI order: "order_" and the order kind's name.
    void BarkOrder(const Actor&, const std::string& kindName) { askedTypes.push_back("order_" + kindName); }

    std::vector<std::string> askedTypes;
};

} // namespace vek
