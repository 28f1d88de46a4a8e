#include "game/battle/actors/ActorSimulator.h"

#include "engine/foundation/math/fpRect.h"
#include "game/battle/Simulator.h"
#include "game/mission/presentation/CameraSimulator.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

namespace vek {

void ActorSimulator::UpdateCurrentActor(float dt)
{
    Actor* current = GetCurrentActor();
    if (!current)
        return;
    if (!IsPlayerControlled(*current)) {
        m_knownTargets.UpdateAIActor(*current, dt);
        return;
    }
    DebugFlags& debug = GetDebugFlags();
    if (debug.noClip != debug.noClipActive)
        SetNoClip(*current);
    if (!debug.noClipActive)
        return;
    const fpRect& view = m_world.ViewRect;
    current->Body.SetPosition({view.x + view.width * 0.5f, view.y + view.height * 0.5f});
    current->WalkPath.Clear();
    // Free of the graph until it is let go where it can stand.
    m_movement.DetachFromGraph(*current);
}

void ActorSimulator::SetNoClip(Actor& actor)
{
    DebugFlags& debug = GetDebugFlags();
    debug.noClipActive = debug.noClip;
    if (debug.noClipActive) {
        m_world.View.Panned = true;
        return;
    }
    // Where it cannot stand it stays free of the graph until moved somewhere it can.
    if (!m_movement.SnapActor(actor)) {
        debug.noClip = true;
        debug.noClipActive = true;
        return;
    }
    m_owner.GetCameraSimulator().ResumeAutoCamera(&actor);
    m_movement.InvalidatePaths();
    // Plans made while it stood elsewhere are stale.
    m_knownTargets.GetController().Reset();
}

} // namespace vek
