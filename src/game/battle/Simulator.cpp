/*
 * Owns the simulators of a running mission and drives them: CreateSimulators builds them,
 * HandleInput and Update call them one after another in a fixed order, and DestroySimulators takes
 * them down. They meet through the shared World and through the Simulator reference that Make
 * hands to them, so the order of calls decides who sees whose changes within the same frame.
 * CreateSimulators has to run before input, updates, saving or loading, because those paths use
 * the slots without a null test. A trace note is written ahead of the steps, so the last note
 * names the step that was under way. Saving, loading and the change of difficulty also pass
 * through here.
 */
#include "game/battle/Simulator.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/debug/DebugOption.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/physics/ProjectileSimulator.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/battle/presentation/TipSimulator.h"
#include "game/battle/presentation/TutorialSimulator.h"
#include "game/battle/presentation/WorldTextSimulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/battle/ships/ZoneSimulator.h"
#include "game/battle/turns/RoundCountdownSimulator.h"
#include "game/battle/turns/TurnSimulator.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/mission/crew/CrewSimulator.h"
#include "game/mission/crew/ExperienceSimulator.h"
#include "game/mission/crew/ShopSimulator.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/flow/ConversationSimulator.h"
#include "game/mission/flow/EncounterSimulator.h"
#include "game/mission/flow/EscalationSimulator.h"
#include "game/mission/flow/EvacSimulator.h"
#include "game/mission/flow/MissionCompleteSimulator.h"
#include "game/mission/flow/ModalSimulator.h"
#include "game/mission/flow/QuestSimulator.h"
#include "game/mission/objects/AttachmentSimulator.h"
#include "game/mission/objects/EffectSimulator.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/mission/objects/LootSimulator.h"
#include "game/mission/perks/AuraSimulator.h"
#include "game/mission/perks/PerkSimulator.h"
#include "game/mission/presentation/CameraSimulator.h"
#include "game/mission/presentation/HitFeedbackSimulator.h"
#include "game/mission/presentation/MusicSimulator.h"
#include "game/mission/presentation/PointerSimulator.h"
#include "game/script/ScriptSimulator.h"
#include "game/script/SequenceSimulator.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>

namespace vek {
namespace {

// The two values of World::EncounterState in which UpdateInputLock leaves the current actor's walk
// alone. They are plain integers and have to agree with whoever writes that state.
constexpr int32_t kEncounterStarting = 1;
constexpr int32_t kEncounterRunning = 2;

// A null actor counts as not alive, and so does one whose removal has begun, even if it still has
// hit points.
bool IsAlive(const Actor* actor)
{
    return actor && actor->RemovalState == 0 && actor->HitPoints > 0;
}

} // namespace

// Only keeps the two references, which must outlive this object; the slots stay empty until
// CreateSimulators fills them.
Simulator::Simulator(World& world, UserInterface& userInterface)
    : m_world(world), m_userInterface(userInterface)
{
}

Simulator::~Simulator()
{
    // The entities are cleared while the other simulators still stand, so code that runs as an
    // entity goes can still reach them. The slot is null when CreateSimulators never ran or the
    // simulators are already destroyed.
    if (m_entities) {
        m_trace.Note("EntitySimulator::Clear");
        m_entities->Clear();
    }
    DestroySimulators();
    // Dropped last, so the connections are still held while the simulators are being destroyed.
    m_connections.clear();
}

// Fills one slot, replacing what is in it. While the new simulator's constructor runs, its own
// slot is still null, and on a first creation so are the slots made after it; a constructor may
// therefore only use simulators made earlier.
template <class T> void Simulator::Make(std::unique_ptr<T>& slot, const char* name)
{
    m_trace.Note(name);
    // The one in place goes first, so that two never stand at once.
    slot.reset();
    slot = std::make_unique<T>(*this, m_world);
}

template <class T> void Simulator::Destroy(std::unique_ptr<T>& slot, const char* name)
{
    // An empty slot is passed over without a trace note, so destroying twice does no harm. The
    // pointer is already null while the simulator's destructor runs, so that destructor cannot
    // find itself through the owner.
    if (!slot)
        return;
    m_trace.Note(name);
    slot.reset();
}

void Simulator::CreateSimulators()
{
    // The order matters to constructors that reach for another simulator: a new one belongs below
    // those it uses while being built, and needs its counterpart in DestroySimulators.
    Make(m_scripts, "ScriptSimulator");
    Make(m_physics, "PhysicsSimulator");
    Make(m_entities, "EntitySimulator");
    Make(m_tileMaps, "TileMapSimulator");
    Make(m_actors, "ActorSimulator");
    Make(m_turns, "TurnSimulator");
    Make(m_encounters, "EncounterSimulator");
    Make(m_gameObjects, "GameObjectSimulator");
    Make(m_interaction, "InteractionSimulator");
    Make(m_projectiles, "ProjectileSimulator");
    Make(m_camera, "CameraSimulator");
    Make(m_worldTexts, "WorldTextSimulator");
    Make(m_crew, "CrewSimulator");
    Make(m_conversations, "ConversationSimulator");
    Make(m_experience, "ExperienceSimulator");
    Make(m_effects, "EffectSimulator");
    Make(m_loot, "LootSimulator");
    Make(m_missionComplete, "MissionCompleteSimulator");
    Make(m_modals, "ModalSimulator");
    Make(m_perks, "PerkSimulator");
    Make(m_quests, "QuestSimulator");
    Make(m_shop, "ShopSimulator");
    Make(m_evac, "EvacSimulator");
    Make(m_hitFeedback, "HitFeedbackSimulator");
    Make(m_sequences, "SequenceSimulator");
    Make(m_roundCountdown, "RoundCountdownSimulator");
    Make(m_tips, "TipSimulator");
    Make(m_pointers, "PointerSimulator");
    Make(m_tutorial, "TutorialSimulator");
    Make(m_auras, "AuraSimulator");
    Make(m_attachments, "AttachmentSimulator");
    Make(m_music, "MusicSimulator");
    Make(m_escalation, "EscalationSimulator");
    Make(m_zones, "ZoneSimulator");
    // These objects are temporaries that end with their statement, so whatever lasts of an option
    // is what its constructor does.
    DebugOption(DebugOption::kButton, "cash", "game");
    DebugOption(DebugOption::kButton, "unfreezeInput", "game debug");
    DebugOption(DebugOption::kButton, "resetSession", "system");
    DebugOption(DebugOption::kToggle, "spawnManual", "game");
}

// The reverse of the declaration order.
void Simulator::DestroySimulators()
{
    Destroy(m_zones, "ZoneSimulator");
    Destroy(m_escalation, "EscalationSimulator");
    Destroy(m_music, "MusicSimulator");
    Destroy(m_attachments, "AttachmentSimulator");
    Destroy(m_auras, "AuraSimulator");
    Destroy(m_tutorial, "TutorialSimulator");
    Destroy(m_pointers, "PointerSimulator");
    Destroy(m_tips, "TipSimulator");
    Destroy(m_roundCountdown, "RoundCountdownSimulator");
    Destroy(m_sequences, "SequenceSimulator");
    Destroy(m_hitFeedback, "HitFeedbackSimulator");
    Destroy(m_evac, "EvacSimulator");
    Destroy(m_shop, "ShopSimulator");
    Destroy(m_quests, "QuestSimulator");
    Destroy(m_perks, "PerkSimulator");
    Destroy(m_modals, "ModalSimulator");
    Destroy(m_loot, "LootSimulator");
    Destroy(m_effects, "EffectSimulator");
    // Not a mirror of CreateSimulators: the script simulator is made first there, yet goes before
    // the simulators below, whose destructors must not count on it. MissionCompleteSimulator is
    // out of step too: made after the loot simulator, it outlives the game object simulator.
    Destroy(m_scripts, "ScriptSimulator");
    Destroy(m_experience, "ExperienceSimulator");
    Destroy(m_conversations, "ConversationSimulator");
    Destroy(m_crew, "CrewSimulator");
    Destroy(m_worldTexts, "WorldTextSimulator");
    Destroy(m_camera, "CameraSimulator");
    Destroy(m_projectiles, "ProjectileSimulator");
    Destroy(m_interaction, "InteractionSimulator");
    Destroy(m_gameObjects, "GameObjectSimulator");
    Destroy(m_missionComplete, "MissionCompleteSimulator");
    Destroy(m_encounters, "EncounterSimulator");
    Destroy(m_turns, "TurnSimulator");
    Destroy(m_actors, "ActorSimulator");
    Destroy(m_tileMaps, "TileMapSimulator");
    Destroy(m_entities, "EntitySimulator");
    Destroy(m_physics, "PhysicsSimulator");
}

// Requires World::Characters to be set, since the pointer is dereferenced untested; Update, by
// contrast, skips its two character passes when it is null.
RigidCharacterSimulator& Simulator::GetRigidCharacterSimulator() const
{
    return *m_world.Characters;
}

void Simulator::Update(const UpdateInfo& frame)
{
    const float dt = frame.dt;
    m_trace.Note("DebugTools");
    UpdateDebugTools();
    m_trace.Note("MissionEnd");
    UpdateMissionEnd(dt);
    m_trace.Note("EncounterSimulator::Update");
    // Runs before the loading test, so a load that begins or ends in this very update already
    // counts for this frame.
    m_encounters->Update(frame);
    // While loading, the frame stops here: debug tools, mission end and encounters still advance,
    // but the input lock does not tick and no pending entities are flushed.
    if (m_encounters->IsLoading())
        return;
    m_trace.Note("PhysicsSimulator::Update");
    m_physics->Update(frame);
    m_trace.Note("LootSimulator::Update");
    m_loot->Update(frame);
    m_trace.Note("TileMapSimulator::Update");
    m_tileMaps->Update(frame);
    m_trace.Note("GameObjectSimulator::Update");
    m_gameObjects->Update(frame);
    m_trace.Note("ActorSimulator::Update");
    m_actors->Update(frame);
    m_trace.Note("TurnSimulator::Update");
    m_turns->Update(frame);
    m_trace.Note("PhysicsSimulator::Step");
    // Physics has two turns in the frame: its update precedes the actors and turns, and the step
    // follows them, so it works with what they set in this frame.
    m_physics->Step(frame);
    m_trace.Note("ProjectileSimulator::Update");
    m_projectiles->Update(frame);
    m_trace.Note("WorldTextSimulator::Update");
    m_worldTexts->Update(frame);
    m_trace.Note("EntitySimulator::FlushPendingRemovals");
    // Settles the removals and adds queued by the steps above before the camera and later steps
    // run. The second flush near the end does the same for those later steps, so their requests do
    // not wait for the next frame.
    m_entities->FlushPendingRemovals();
    m_trace.Note("EntitySimulator::FlushPendingAdds");
    m_entities->FlushPendingAdds();
    m_trace.Note("CameraSimulator::Update");
    // The camera has to update before the conversations, which take the time factor it returns.
    const float timeFactor = m_camera->Update(frame);
    m_trace.Note("ConversationSimulator::Update");
    m_conversations->Update(frame, timeFactor);
    m_trace.Note("ExperienceSimulator::Update");
    m_experience->Update(frame);
    m_trace.Note("InteractionSimulator::Update");
    m_interaction->Update(frame);
    m_trace.Note("EvacSimulator::Update");
    m_evac->Update(frame);
    m_trace.Note("MissionCompleteSimulator::Update");
    m_missionComplete->Update(frame);
    m_trace.Note("SequenceSimulator::Update");
    m_sequences->Update(frame);
    m_trace.Note("RoundCountdownSimulator::Update");
    m_roundCountdown->Update(frame);
    m_trace.Note("TipSimulator::Update");
    m_tips->Update(frame);
    m_trace.Note("TutorialSimulator::Update");
    m_tutorial->Update(frame);
    m_trace.Note("MusicSimulator::Update");
    m_music->Update(frame);
    m_trace.Note("EscalationSimulator::Update");
    m_escalation->Update(frame);
    m_trace.Note("PerkSimulator::Update");
    m_perks->Update(frame);
    m_trace.Note("ZoneSimulator::Update");
    m_zones->Update(frame);
    m_trace.Note("CrewSimulator::Update");
    m_crew->Update(frame);
    m_trace.Note("TileMapSimulator::RevealFog");
    m_tileMaps->RevealFog();
    m_trace.Note("QuestSimulator::Update");
    m_quests->Update(frame);
    m_trace.Note("ScriptSimulator::Update");
    m_scripts->Update(frame);
    m_trace.Note("HitFeedbackSimulator::Update");
    m_hitFeedback->Update(frame);
    m_trace.Note("PointerSimulator::Update");
    m_pointers->Update(frame);
    m_trace.Note("RigidCharacterSimulator::UpdateFirstPass");
    // The characters update in two passes around the attachments and auras, so the second pass
    // comes after both have made this frame's changes.
    if (m_world.Characters)
        m_world.Characters->UpdateFirstPass(dt);
    m_trace.Note("AttachmentSimulator::Update");
    m_attachments->Update(frame);
    m_trace.Note("AuraSimulator::Update");
    m_auras->Update(frame);
    m_trace.Note("RigidCharacterSimulator::UpdateAttachedPass");
    if (m_world.Characters)
        m_world.Characters->UpdateAttachedPass(dt);
    m_trace.Note("EffectSimulator::Update");
    m_effects->Update(frame);
    m_trace.Note("TacticsCursor::Update");
    m_world.Cursor.Update(dt);
    m_trace.Note("InputLock");
    UpdateInputLock();
    m_trace.Note("EntitySimulator::FlushPendingRemovals");
    m_entities->FlushPendingRemovals();
    m_trace.Note("EntitySimulator::FlushPendingAdds");
    m_entities->FlushPendingAdds();
    m_trace.Note("PhysicsSimulator::ApplyQueued");
    // Comes after the last flush, when the entities of this frame are settled.
    m_physics->ApplyQueued();
}

// Stops the current actor's walk in the frame in which input becomes locked while roaming. Only
// the step from zero counts: a tick from 0 to 1 stops the actor, while 1 to 2 or 1 to 0 does
// nothing, so a walk started under a standing lock goes on.
void Simulator::UpdateInputLock()
{
    // Read before Tick, since the change can only be told by comparing both values.
    const int32_t before = m_world.InputLock.GetValue();
    m_world.InputLock.Tick();
    const bool locked = before == 0 && m_world.InputLock.GetValue() != 0;
    if (!locked || m_world.GetSession().GetGameState() != GameState::Roaming ||
        m_world.EncounterState == kEncounterStarting || m_world.EncounterState == kEncounterRunning)
        return;
    if (Actor* actor = m_actors->GetCurrentActor(); IsAlive(actor))
        m_actors->GetMovementSimulator().StopActor(*actor);
}

bool Simulator::HandleInput(UserInput& input)
{
    m_trace.Note("AimingTouchFlags");
    // Cleared ahead of the handlers, so flags set during the last input do not carry over into
    // this one.
    m_world.AimingTouchFlags.fill(false);
    m_trace.Note("DebugPlacementInput");
    HandleDebugPlacementInput(input);
    m_trace.Note("TurnSimulator::HandleInput");
    // The handlers share one input object, so what an earlier one changes in it is seen by those
    // after it; moving a line changes who comes first.
    m_turns->HandleInput(input);
    m_trace.Note("GameObjectSimulator::HandleInput");
    m_gameObjects->HandleInput(input);
    m_trace.Note("CameraSimulator::HandleInput");
    m_camera->HandleInput(input);
    m_trace.Note("ActorSimulator::HandleInput");
    m_actors->HandleInput(input);
    m_trace.Note("PhysicsSimulator::HandleInput");
    m_physics->HandleInput(input);
    m_trace.Note("ConversationSimulator::HandleInput");
    m_conversations->HandleInput(input);
    m_trace.Note("EncounterSimulator::HandleInput");
    m_encounters->HandleInput(input);
    m_trace.Note("MissionCompleteSimulator::HandleInput");
    m_missionComplete->HandleInput(input);
    m_trace.Note("SequenceSimulator::HandleInput");
    m_sequences->HandleInput(input);
    m_trace.Note("TacticsCursor::HandleInput");
    // Noted just before the cursor's turn, so only a pan ended by the cursor itself hands the view
    // back to the automatic camera, not one that the camera simulator ended above.
    const bool manualCamera = m_world.View.Panned;
    m_world.Cursor.HandleInput(input);
    if (manualCamera && !m_world.View.Panned)
        m_camera->ResumeAutoCamera(nullptr);
    // The result is constant and tells the caller nothing about whether a handler used the input.
    return false;
}

void Simulator::SaveState(OutputArchive& out) const
{
    // World first, entities second: LoadState reads the archive in the same order, so both must
    // change together.
    m_world.SaveState(out);
    m_entities->SaveEntities(out);
}

void Simulator::LoadState(InputArchive& in, Random& random)
{
    m_world.LoadState(in);
    m_entities->LoadEntities(in, random);
    // Needs the world and the entities both restored, hence last.
    RepairAfterLoad();
}

// Covers more than sequences: in combat a walking actor also makes it false. An unfinished
// "conversation" blocks in any game state, whereas outside combat walking does not matter.
bool Simulator::HasNoBlockingSequence() const
{
    for (const SequencePtr& sequence : m_world.Sequences)
        if (!sequence->Done &&
            (sequence->GetTypeName() == "spawn" || sequence->GetTypeName() == "triggerTrap" ||
             sequence->GetTypeName() == "conversation"))
            return false;
    if (m_world.GetSession().GetGameState() != GameState::Combat)
        return true;
    bool walking = false;
    // ForEach visits the actors to the end, so the flag is or-ed with its old value; otherwise a
    // standing actor would wipe out a walking one before it.
    m_world.Registry.Actors.ForEach(
        [&walking](const Actor& actor) { walking = walking || !actor.WalkPath.steps.empty(); });
    return !walking;
}

void Simulator::SetDifficulty(const std::string& difficulty)
{
    Persistent& campaign = m_world.GetSession().GetPersistent();
    // Choosing the present difficulty again costs nothing: no setting is written and no actions
    // are rebuilt.
    if (difficulty == campaign.Difficulty)
        return;
    campaign.Difficulty = difficulty;
    // The lowest index can only fall: from 2, a change to index 3 leaves 2, and a later one to 1
    // makes it 1. A name that the table lacks is still stored as the difficulty but leaves this
    // index untouched.
    if (const std::optional<size_t> index = DifficultyDefinition::GetTable().FindIndex(difficulty))
        campaign.LowestDifficultyIndex = std::min(campaign.LowestDifficultyIndex, uint32_t(*index));
    if (SettingsHandler* settings = SettingsHandler::Instance())
        settings->Set("Game.Difficulty", Variant(difficulty));
    // Comes after the campaign holds the new value, so actions rebuilt from it match the new
    // difficulty.
    m_world.Registry.Actors.ForEach([this](Actor& actor) { m_actors->RebuildActorActions(actor); });
}

} // namespace vek
