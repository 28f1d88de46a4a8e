#pragma once

#include <memory>
#include <string>

namespace vek {

class Actor;
class ModifierDefinition;
class Simulator;
class World;

// The modifiers on actors. A stand-in until the modifier rules exist: it adds and removes instances and
// applies none of their changes.
class ModifierSimulator
{
public:
    ModifierSimulator(Simulator&, World&) {}

    // A fresh instance of the definition.
    void AddModifier(Actor& actor, std::shared_ptr<const ModifierDefinition> definition);
    void RemoveModifier(Actor& actor, const std::string& name);
    bool HasModifier(const Actor& actor, const std::string& name) const;
};

} // namespace vek
