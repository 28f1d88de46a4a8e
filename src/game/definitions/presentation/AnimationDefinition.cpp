/*
 * Compiles the loaded animation definitions into creation data, kept in a shared map by animation
 * name. Each state becomes either a leaf or a renamed copy of a machine already in the map, so
 * table order decides what can be nested. After the in-game stage the machines are built, and then
 * the rigs of game objects and actors are checked against them.
 */
#include "game/definitions/presentation/AnimationDefinition.h"

#include "engine/foundation/definitions/DefinitionStageCheck.h"
#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"

namespace vek {
namespace {

using CreationData = BehaviorMachineState::StateCreationData;

// Written only by the loader while stage 3 loads.
DefinitionTable<AnimationDefinition> g_table("Animations", "Animation", "Name", "Definitions/animations.xml",
                                             kInGameDefinitionStage);

std::vector<Transition> CompileTransitions(const StateMachineDefinition::State& state)
{
    std::vector<Transition> transitions;
    for (const StateMachineDefinition::Transition& transition : state.Transitions)
        transitions.push_back({transition.Input, transition.Destination, transition.StealInput});
    return transitions;
}

// Gives the child data for one state; `machine` serves only to name the animation in the error
// text.
std::shared_ptr<CreationData> CompileState(const StateMachineDefinition& machine,
                                           const StateMachineDefinition::State& state,
                                           const AnimationMachineMap& machines)
{
    std::vector<Transition> transitions = CompileTransitions(state);
    if (state.Machine.empty()) {
        auto leaf = std::make_shared<CreationData>();
        leaf->name = state.Name;
        leaf->transitions = std::move(transitions);
        // The leaf keeps a bare pointer into the definition, so the table's record and its States
        // vector must stay in place as long as the compiled machine is used. The cast is needed
        // because userData isn't a pointer to const.
        leaf->userData = const_cast<StateMachineDefinition::State*>(&state);
        return leaf;
    }
    const auto nested = machines.find(state.Machine);
    VEK_CHECK(nested != machines.end(), "Animation '" + machine.Name + "': state '" + state.Name +
                                            "' nests the animation machine '" + state.Machine +
                                            "', which no animation before it defines");
    // The copy takes this state's name, transitions and restart flag without altering the machine
    // in the map, which other states may nest as well.
    auto data = std::make_shared<CreationData>(*nested->second);
    data->name = state.Name;
    // The state's own transitions go after those the nested machine already has.
    data->transitions.insert(data->transitions.end(), transitions.begin(), transitions.end());
    data->restartOnEnter = state.ResetOnEnter;
    return data;
}

// Building comes first because both checks look up names in the finished map.
const DefinitionStageCheck g_build(kInGameDefinitionStage, [] {
    BuildAnimationMachines(g_table, GetAnimationMachines());
    CheckRigAnimations(GameObjectDefinition::GetTable(), GetAnimationMachines());
    CheckRigAnimations(ActorDefinition::GetTable(), GetAnimationMachines());
});

} // namespace

const DefinitionTable<AnimationDefinition>& AnimationDefinition::GetTable()
{
    return g_table;
}

AnimationMachineMap& GetAnimationMachines()
{
    // Created on the first call, so it doesn't depend on the order in which globals are
    // initialised; 16 is the least number of buckets it starts with.
    static AnimationMachineMap machines(16);
    return machines;
}

void BuildAnimationMachines(const DefinitionTable<AnimationDefinition>& table, AnimationMachineMap& machines)
{
    for (size_t i = 0; i < table.GetCount(); ++i) {
        const AnimationDefinition& definition = *table.GetAt(i);
        auto machine = std::make_shared<CreationData>();
        machine->name = definition.Name;
        machine->initialState = definition.InitialState;
        for (const StateMachineDefinition::State& state : definition.States)
            machine->children.push_back(CompileState(definition, state, machines));
        // Stored only after its states are compiled, so with A before B in the table and an empty
        // map, B may nest A, but neither A nesting B nor A nesting itself is found.
        machines[definition.Name] = std::move(machine);
    }
}

} // namespace vek
