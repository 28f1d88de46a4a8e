/*
 * Owns the actors' sub-simulators and handles actors joining and leaving the battle and changes of
 * the game state. World and session events drive it: a new actor is snapped into place and fitted
 * out, a removed one takes its charge effect with it, and a new game state clears paths, actions
 * and known targets before combat turns start. The remaining methods set weapons and hats and
 * write hats back to the campaign's items. The handlers use the sub-simulators, so they are
 * connected after these are built and disconnected before they go.
 */
#include "game/battle/actors/ActorSimulator.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/debug/DebugOption.h"
#include "game/battle/Simulator.h"
#include "game/battle/turns/TurnSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/items/HatDefinition.h"
#include "game/mission/crew/CrewSimulator.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>

namespace vek {
namespace {

// Both camera flags are on by default, also for a battle run without settings (a benchmark).
bool ReadCameraFlag(std::string_view key)
{
    const SettingsHandler* settings = SettingsHandler::Instance();
    return !settings || settings->GetBool(key);
}

} // namespace

ActorSimulator::DebugFlags& ActorSimulator::GetDebugFlags()
{
    // One set of flags for the whole process, created on first use and kept from one battle to the
    // next.
    static DebugFlags flags;
    return flags;
}

ActorSimulator::ActorSimulator(Simulator& owner, World& world)
    : m_owner(owner), m_world(world), m_movement(owner, world), m_aim(owner, world), m_barks(owner, world),
      m_knownTargets(owner, world), m_modifiers(owner, world), m_actions(owner, world),
      m_alerts(owner, world), m_rubberBand(ReadCameraFlag("TacticsCamera.RubberBand")),
      m_mouseControl(ReadCameraFlag("TacticsCamera.MouseControl"))
{
    // The handles are kept because clearing them is what ends the connections.
    m_connections.push_back(
        world.GetSession().gameStateChangedEvent.Connect(this, &ActorSimulator::OnGameStateChanged));
    m_connections.push_back(world.EntityAdded.Connect(this, &ActorSimulator::OnEntityAdded));
    m_connections.push_back(world.EntityRemoved.Connect(this, &ActorSimulator::OnEntityRemoved));
    DebugOption(DebugOption::kToggle, "noClip", "actor");
    DebugOption(DebugOption::kButton, "refill", "actor");
    DebugOption(DebugOption::kButton, "damage", "actor");
    DebugOption(DebugOption::kToggle, "showSpawnCounts", "game debug");
    DebugOption(DebugOption::kToggle, "postDelay", "game debug");
}

// The events first, so that no handler runs while the sub-simulators go.
ActorSimulator::~ActorSimulator()
{
    m_connections.clear();
}

void ActorSimulator::OnEntityAdded(Entity& entity)
{
    if (!entity.IsActor())
        return;
    // The cast relies on the IsActor test above.
    Actor& actor = static_cast<Actor&>(entity);
    m_movement.SnapActor(actor);
    if (IsPlayerControlled(actor))
        actor.Active = true;
    // A loaded actor brings its actions, perks and hit points from the saved battle.
    const bool fresh = actor.InsertionState == 0;
    if (fresh) {
        // A name for which no action can be created grants nothing, and the loop goes on with the
        // next.
        for (const const_string_ref& name : actor.ActorDef->actions)
            m_actions.GrantDefaultAction(actor, name);
        RebuildActorPerks(actor);
    }
    // Runs for loaded actors too. It comes after the grants, so that it finds the new actions and
    // perks, and before RestoreHitPoints, which fills up to the effective definition worked out
    // here.
    RebuildActorActions(actor);
    if (fresh)
        RestoreHitPoints(actor);
    // An enemy's turn is its guard until the enemy's mind exists; without one it only ends its turns.
    const bool canGuard =
        std::any_of(actor.Actions.begin(), actor.Actions.end(), [](const ActionPtr& action) {
            return action && action->Definition->GetName().view() == "guard";
        });
    if (!IsPlayerControlled(actor) && !canGuard)
        LogHandler::Log(LogChannel::kDefinitions, LogHandler::kWarning,
                        "Battle: actor '" + actor.ActorDef->GetName().str() + "' has no guard action");
}

void ActorSimulator::OnEntityRemoved(Entity& entity)
{
    if (!entity.IsActor())
        return;
    Actor& actor = static_cast<Actor&>(entity);
    // An id of 0 means no effect. It is reset after the removal so that the actor does not keep
    // the id of an entity that is gone.
    if (actor.ChargeEffectId != 0) {
        m_owner.GetEntitySimulator().RemoveEntityById(actor.ChargeEffectId, false, true);
        actor.ChargeEffectId = 0;
    }
    m_world.Spawns.RemoveActor(actor);
}

void ActorSimulator::OnGameStateChanged()
{
    // This clearing has to come before StartTurns: otherwise the first turn would begin with
    // actions, cooldowns and uses left from the previous state. The actors are marked for an
    // animation refresh for the same reason.
    m_movement.InvalidatePaths();
    m_actions.EndAllActions();
    m_knownTargets.GetController().Reset();
    m_world.Registry.Actors.ForEach([](Actor& actor) { actor.RefreshAnimation = true; });
    switch (m_world.GetSession().GetGameState()) {
    case GameState::Combat:
        m_owner.GetTurnSimulator().StartTurns();
        break;
    case GameState::Roaming:
        // Modifiers end with the return to roaming, while entering combat keeps those already
        // present.
        m_modifiers.RemoveEveryModifier();
        break;
    case GameState::Initial:
        break;
    }
}

void ActorSimulator::ResetSelectionToLeader()
{
    Actor* leader = m_owner.GetLeaderActor();
    // Without a leader actor the stored leader id is used, so both lists still get exactly one
    // entry and index 0 stays valid.
    const uint32_t id = leader ? leader->Id : m_world.LeaderActorId;
    m_world.Party.assign(1, id);
    m_world.TurnActorIds.assign(1, id);
    m_world.SelectedTurnActor = 0;
}

bool ActorSimulator::IsPlayerControlled(const Actor& actor) const
{
    return actor.Faction.view() == m_world.PlayerFaction;
}

bool ActorSimulator::IsEverythingIdle() const
{
    bool idle = true;
    m_world.Registry.Actors.ForEach([&idle](const Actor& actor) {
        // A paused walk counts as busy even when it has no steps left.
        if (!actor.WalkPath.steps.empty() || actor.WalkPaused)
            idle = false;
    });
    return idle;
}

void ActorSimulator::SetWeapon(Actor& actor, const_string_ref weapon)
{
    // The weapon is stored first because MeasureAimCurve receives only the actor. Without
    // Characters the curve is left as it was.
    actor.Weapon = weapon;
    if (m_world.Characters)
        m_world.Characters->MeasureAimCurve(actor);
}

void ActorSimulator::SetHat(Actor& actor, const_string_ref hat)
{
    actor.Hat = hat;
}

void ActorSimulator::SetWeaponOverride(Actor& actor, const_string_ref weapon)
{
    // Ending the override with an empty name measures the curve again as well, so the aim follows
    // the weapon now in use.
    actor.ActionWeapon = weapon;
    if (m_world.Characters)
        m_world.Characters->MeasureAimCurve(actor);
}

bool ActorSimulator::UnlockHat(const_string_ref hat)
{
    ItemCollection& items = m_world.GetSession().GetPersistent().Items;
    // The checks run from cheap to costly, and a hat already owned is refused: unlocking the same
    // new hat twice gives true, then false.
    if (hat.empty() || !HatDefinition::GetTable().FindRecord(hat.view()) ||
        ItemCollection::ContainsName(items.Hats, hat.view()))
        return false;
    items.AddName(items.Hats, hat.view());
    return true;
}

void ActorSimulator::StoreCrewHats()
{
    ItemCollection& items = m_world.GetSession().GetPersistent().Items;
    std::vector<Actor*> roster;
    m_owner.GetCrewSimulator().GetCrewRoster(roster);
    // Crew members without a saved loadout are skipped. The loadout stores the id of the hat
    // within the campaign's hats and not its name, so the hat is looked up in that list.
    for (const Actor* actor : roster)
        if (Loadout* loadout = items.FindLoadout(actor->ActorDef->GetName().view()))
            loadout->Hat = ItemCollection::FindId(items.Hats, actor->Hat.view());
}

} // namespace vek
