#pragma once

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/runtime/behavior/BehaviorMachineState.h"
#include "game/definitions/objects/StateMachineDefinition.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace vek {

// An animation state machine ("Definitions/animations.xml", stage 3); read as its base reads it.
class AnimationDefinition : public StateMachineDefinition
{
public:
    static const DefinitionTable<AnimationDefinition>& GetTable();
};

// The compiled machines by animation name, from which game objects instantiate theirs. Filled once the
// in-game stage has loaded; read-only afterwards.
using AnimationMachineMap =
    std::unordered_map<std::string, std::shared_ptr<BehaviorMachineState::StateCreationData>>;
AnimationMachineMap& GetAnimationMachines();

// Compiles every animation of the table, in table order, into `machines` (replacing entries of the same
// name). A state nests a copy of a machine compiled before it, so a machine must come earlier in the table
// than every state that nests it; one that does not throws CheckReleaseError naming both.
void BuildAnimationMachines(const DefinitionTable<AnimationDefinition>& table, AnimationMachineMap& machines);

// Throws CheckReleaseError naming the first game object (or actor) of the table whose visual rig names an
// animation machine that `machines` lacks; otherwise only building an object of it would fail.
template <class T>
void CheckRigAnimations(const DefinitionTable<T>& table, const AnimationMachineMap& machines)
{
    for (const auto& record : table.GetDefinitions()) {
        const T& definition = static_cast<const T&>(*record);
        const const_string_ref animation = definition.visuals.Animation;
        VEK_CHECK(animation.empty() || machines.contains(animation.str()),
                  "Game object '" + definition.GetName().str() + "' names the animation machine '" +
                      animation.str() + "', which no animation defines");
    }
}

} // namespace vek
