/*
 * Shows modifiers to the player through name texts, barks, attached effects, tutorials and rig
 * animations. Update looks for instances still marked Fresh and gives them to Present, which
 * clears the mark and stores the ids of the spawned effects in the instance, where RemoveEffects
 * later reads them.
 */
#include "game/battle/actors/ModifierSimulator.h"

#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/presentation/TutorialSimulator.h"
#include "game/battle/presentation/WorldTextSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/ModifierDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/objects/EffectSimulator.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Effect.h"

namespace vek {

void ModifierSimulator::SpawnNameText(Actor& actor, const ModifierDefinition& definition)
{
    if (definition.localizedNameId.empty() || definition.worldTextDefinition.empty())
        return;
    m_owner.GetWorldTextSimulator().SpawnForActorWithIcon(actor, definition.worldTextDefinition,
                                                          LocalizedName(definition), definition.icon);
}

void ModifierSimulator::OnAttack(Actor& actor)
{
    // The front instance speaks for its group, so a stack of three shows its name once per call.
    for (const auto& [name, instances] : actor.Modifiers)
        if (!instances.empty() && instances.front().Definition->worldTextOnAttack)
            SpawnNameText(actor, *instances.front().Definition);
}

bool ModifierSimulator::Present(Actor& actor, const std::string& name, ActorModifier& instance)
{
    // Cleared before anything is spawned, so an instance whose effects fail to spawn is not
    // presented again on the next frame.
    instance.Fresh = false;
    const ModifierDefinition& definition = *instance.Definition;
    if (definition.worldTextOnAdded)
        SpawnNameText(actor, definition);
    m_owner.GetActorSimulator().GetBarkSimulator().BarkModifier(actor, name);
    const fpVector2 centre = actor.Body.GetPosition() + actor.Body.BoxOrigin + actor.Body.BoxSize * 0.5f;
    bool spawned = false;
    for (const ModifierDefinition::OngoingEffect& ongoing : definition.ongoingEffects) {
        Effect* effect = m_owner.GetEntitySimulator().SpawnEffect(ongoing.effect.view(), centre, 0.0f, false);
        if (!effect)
            continue;
        spawned = true;
        instance.OngoingEffects.push_back(effect->Id);
        effect->Scale = actor.ActorDef->effectScale;
        // The effect is meant to last as long as the instance, whose removal takes it out by id.
        effect->KeepWhenFinished = true;
        m_owner.GetEffectSimulator().AttachEffect(*effect, actor, ongoing.bone);
    }
    if (!definition.activateTutorial.empty() && definition.activateTutorialInstantly)
        m_owner.GetTutorialSimulator().ShowPopup(definition.activateTutorial.str(), actor);
    return spawned;
}

void ModifierSimulator::Update()
{
    bool spawned = false;
    m_world.Registry.Actors.ForEach([this, &spawned](Actor& actor) {
        // Present stands left of the || so that it still runs once `spawned` is true; the other
        // way round, later instances would be skipped.
        for (auto& [name, instances] : actor.Modifiers)
            for (ActorModifier& instance : instances)
                if (instance.Fresh)
                    spawned = Present(actor, name, instance) || spawned;
    });
    // One flush after the walk serves the effects of all actors, and frames without a new effect
    // do none.
    if (spawned)
        m_owner.GetEntitySimulator().FlushPendingAdds();
}

bool ModifierSimulator::PlayModifierAnimation(Actor& actor)
{
    // When several modifiers have an animation, the map's order decides which one plays.
    for (const auto& [name, instances] : actor.Modifiers)
        for (const ActorModifier& instance : instances)
            if (!instance.Definition->animation.empty()) {
                actor.RaiseAnimationTrigger(instance.Definition->animation.str());
                actor.RefreshAnimation = true;
                return true;
            }
    return false;
}

} // namespace vek
