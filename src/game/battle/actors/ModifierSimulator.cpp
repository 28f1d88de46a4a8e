#include "game/battle/actors/ModifierSimulator.h"

#include "game/definitions/actors/ModifierDefinition.h"
#include "game/world/entities/Actor.h"

namespace vek {

void ModifierSimulator::AddModifier(Actor& actor, std::shared_ptr<const ModifierDefinition> definition)
{
    std::vector<ActorModifier>& instances = actor.Modifiers[definition->GetName().str()];
    instances.emplace_back(std::move(definition));
}

void ModifierSimulator::RemoveModifier(Actor& actor, const std::string& name)
{
    actor.Modifiers.erase(name);
}

bool ModifierSimulator::HasModifier(const Actor& actor, const std::string& name) const
{
    const auto found = actor.Modifiers.find(name);
    return found != actor.Modifiers.end() && !found->second.empty();
}

} // namespace vek
