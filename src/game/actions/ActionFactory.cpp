/*
 * Keeps a map from class name to creator and uses it to turn a definition's name into a new
 * action: the name finds the definition, whose class then finds the creator.
 */
#include "game/actions/ActionFactory.h"

#include "game/definitions/actors/ActionDefinition.h"

#include <unordered_map>
#include <utility>

namespace vek {
namespace {

// Written at start-up only; read from then on.
std::unordered_map<std::string, ActionCreator>& Creators()
{
    // Built on the first call, so registration does not depend on the initialization order of
    // other globals.
    static std::unordered_map<std::string, ActionCreator> creators;
    return creators;
}

} // namespace

void RegisterActionCreator(const std::string& className, ActionCreator creator)
{
    Creators().emplace(className, std::move(creator));
}

ActionPtr CreateAction(std::string_view definitionName)
{
    std::shared_ptr<const ActionDefinition> definition = ActionDefinition::GetTable().Find(definitionName);
    if (!definition)
        return nullptr;
    const auto creator = Creators().find(definition->actionClass.c_str());
    if (creator == Creators().end())
        return nullptr;
    return creator->second(std::move(definition));
}

} // namespace vek
