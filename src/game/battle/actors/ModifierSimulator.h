#pragma once

#include <memory>
#include <string>

namespace vek {

class Actor;
struct ActorModifier;
class ModifierDefinition;
class Simulator;
class World;

// The modifiers on actors. A stand-in until the modifier rules exist: it adds and removes instances (the
// actor's definition is rebuilt by whoever asks), answers for their switches and counts no rounds.
class ModifierSimulator
{
public:
    ModifierSimulator(Simulator&, World&) {}

    // A fresh instance of the definition.
    void AddModifier(Actor& actor, std::shared_ptr<const ModifierDefinition> definition);
    // The named modifier: added when the actor has none of it, else its last instance. Null for a name no
    // definition has.
    ActorModifier* ApplyModifier(Actor& actor, const std::string& name);
    void RemoveModifier(Actor& actor, const std::string& name);
    bool HasModifier(const Actor& actor, const std::string& name) const;
    void RemoveAllModifiers(Actor& actor);

    void Update() {}
    // The turn of the actor ended.
    void OnActorDone(Actor&) { ++m_actorDoneSteps; }
    int GetActorDoneCount() const { return m_actorDoneSteps; }

    // Some instance on the actor stops its walking, its actions or its cover.
    static bool DisablesMove(const Actor& actor);
    static bool DisablesAction(const Actor& actor);
    static bool DisablesCover(const Actor& actor);

private:
    int m_actorDoneSteps = 0;
};

} // namespace vek
