#include "game/battle/actors/ModifierSimulator.h"

#include "game/definitions/actors/ModifierDefinition.h"
#include "game/world/entities/Actor.h"

namespace vek {

void ModifierSimulator::AddModifier(Actor& actor, std::shared_ptr<const ModifierDefinition> definition)
{
    std::vector<ActorModifier>& instances = actor.Modifiers[definition->GetName().str()];
    instances.emplace_back(std::move(definition));
}

ActorModifier* ModifierSimulator::ApplyModifier(Actor& actor, const std::string& name)
{
    std::shared_ptr<const ModifierDefinition> definition = ModifierDefinition::GetTable().Find(name);
    if (!definition)
        return nullptr;
    std::vector<ActorModifier>& instances = actor.Modifiers[name];
    if (instances.empty())
        AddModifier(actor, std::move(definition));
    return instances.empty() ? nullptr : &instances.back();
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

void ModifierSimulator::RemoveAllModifiers(Actor& actor)
{
    actor.Modifiers.clear();
}

namespace {

bool AnyInstance(const Actor& actor, bool ModifierDefinition::*flag)
{
    for (const auto& [name, instances] : actor.Modifiers)
        for (const ActorModifier& instance : instances)
            if ((*instance.Definition).*flag)
                return true;
    return false;
}

} // namespace

bool ModifierSimulator::DisablesMove(const Actor& actor)
{
    return AnyInstance(actor, &ModifierDefinition::disableMove);
}

bool ModifierSimulator::DisablesAction(const Actor& actor)
{
    return AnyInstance(actor, &ModifierDefinition::disableAction);
}

bool ModifierSimulator::DisablesCover(const Actor& actor)
{
    return AnyInstance(actor, &ModifierDefinition::disableCover);
}

} // namespace vek
