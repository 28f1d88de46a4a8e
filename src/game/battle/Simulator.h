#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"
#include "game/battle/SimulatorTrace.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vek {

class Actor;
class ActorSimulator;
class AttachmentSimulator;
class AuraSimulator;
class CameraSimulator;
class ConversationSimulator;
class CrewSimulator;
class EffectSimulator;
class EncounterSimulator;
class EntitySimulator;
class EscalationSimulator;
class EvacSimulator;
class ExperienceSimulator;
class GameObjectSimulator;
class HitFeedbackSimulator;
class InputArchive;
class InteractionSimulator;
class LootSimulator;
class MissionCompleteSimulator;
class ModalSimulator;
class MusicSimulator;
class OutputArchive;
class PerkSimulator;
class PhysicsSimulator;
class PointerSimulator;
class ProjectileSimulator;
class QuestSimulator;
class Random;
class RigidCharacterSimulator;
class RoundCountdownSimulator;
class ScriptSimulator;
class SequenceSimulator;
class ShopSimulator;
class TileMap;
class TileMapSimulator;
class TipSimulator;
class TurnSimulator;
class TutorialSimulator;
class UserInterface;
class World;
class WorldTextSimulator;
class ZoneSimulator;
struct UpdateInfo;
struct UserInput;

// The owner of the 34 battle simulators of a mission. It makes them in one fixed order, updates them in
// another, hands them the input in a third and destroys them in a fourth (after the world's entities are
// cleared), and carries the battle as a whole: the battle start with the leader and the player's ship, the
// mission's end with its popup and fade, the battle part of the save, the autosave check, the difficulty
// and the debug operations. Every simulator is made with the owner and the world and reaches the others
// through the owner. Built on the worker thread with the game, then main thread only.
class Simulator
{
public:
    // The switches of the debug options; nothing in the game sets them, a developer's tool may.
    struct DebugFlags
    {
        // Adds 5000 to the campaign's money once.
        bool cash = false;
        // Clears the world's input lock once.
        bool unfreezeInput = false;
        bool resetSession = false;
        // The next debug spawn becomes the entity that the placement input moves.
        bool spawnManual = false;
    };

    Simulator(World& world, UserInterface& userInterface);
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;
    ~Simulator();

    // Makes the simulators, in their order, and declares the debug options.
    void CreateSimulators();

    // The frame's steps in their order; while an encounter loads only the debug tools, the mission's end
    // and the encounter run.
    void Update(const UpdateInfo& frame);
    // Hands the input to every simulator that takes it, in their order. Never reports it used.
    bool HandleInput(UserInput& input);

    // A new campaign's battle: the leader, the player's ship, the leader aboard, roaming.
    void OnBattleStart();
    // The world's leader; else the first actor of the constants' "Captain", made the leader; else a new
    // one at the player ship's entry point, of the player's faction and in the crew. Null (logged once per
    // owner) when no actor definition has the captain's name.
    Actor* GetLeaderActor();
    // The world's player ship, else one generated from the constants' "PlayerShip", docking in the given
    // seconds, whose crew then comes aboard. Null (logged once per owner) when its patch cannot make a ship.
    TileMap* GetOrCreatePlayerShip(float dockingTime);
    // The player ship's player start; without a ship, the first ship's that has one; else (0, 0). Pixels.
    fpVector2 GetPlayerShipEntryPoint() const;
    // The world's evacuation ship, else one generated from the encounter's faction's "Evac" (the
    // constants' "EvacShip" for an empty name) and made the world's. Null (logged) when it cannot be made.
    TileMap* GetOrCreateEvacShip(const std::string& encounterName);

    // The world's record, then its entity list.
    void SaveState(OutputArchive& out) const;
    // The same, the loaded entities made with the generator; then the party is rebuilt, the camera goes to
    // the current actor (else the first of the party), the roaming crew is placed (a second captain leaves),
    // a shown space map is entered again, and the quests and alerts are refreshed. Throws
    // InputArchive::CorruptData.
    void LoadState(InputArchive& in, Random& random);

    // Whether an autosave may be written now: not while a "spawn", "triggerTrap" or "conversation" sequence
    // is unfinished, nor in combat while an actor has a walk pending.
    bool HasNoBlockingSequence() const;
    // A new difficulty: the campaign's, its lowest index, the setting "Game.Difficulty" and every actor's
    // actions. Nothing for the current one.
    void SetDifficulty(const std::string& difficulty);

    // Debug operations of the game's debug menus.
    std::vector<std::string> ListDebugSpawnActorNames() const;
    std::vector<std::string> ListDebugSpawnGameObjectNames() const;
    // Kind 1 an actor, 0 a game object, on the first free floor tile around the current actor (else the
    // leader); an actor joins the turns, and the player's side when it has no faction or the player's.
    void SpawnDebugEntity(const std::string& definitionName, int32_t kind);
    void SetCurrentActorWeapon(const std::string& weapon);
    void SetCurrentActorHat(const std::string& hat);
    // A new leader of that definition where the old one stood, which leaves.
    void TeleportLeader(const std::string& definitionName);
    // Removes the modifier from the current actor, or adds it with no rounds left.
    void ApplyModifierToCurrentActor(const std::string& modifier);
    std::vector<std::string> ListConversationNames() const;
    std::vector<std::string> ListTestableConversations() const;
    void StartConversationTest(int32_t index);
    void StopConversationTest(int32_t index);
    DebugFlags& GetDebugFlags() { return m_debugFlags; }

    // Notes the owner's steps into the list from now on; null stops. The list must outlive the owner or
    // the next call.
    void SetTrace(std::vector<std::string>* steps) { m_trace.Record(steps); }

    World& GetWorld() const { return m_world; }
    UserInterface& GetUserInterface() const { return m_userInterface; }
    // The world's; it must exist.
    RigidCharacterSimulator& GetRigidCharacterSimulator() const;
    // Each valid from CreateSimulators until the destruction.
    PhysicsSimulator& GetPhysicsSimulator() const { return *m_physics; }
    EntitySimulator& GetEntitySimulator() const { return *m_entities; }
    TileMapSimulator& GetTileMapSimulator() const { return *m_tileMaps; }
    ActorSimulator& GetActorSimulator() const { return *m_actors; }
    TurnSimulator& GetTurnSimulator() const { return *m_turns; }
    EncounterSimulator& GetEncounterSimulator() const { return *m_encounters; }
    MissionCompleteSimulator& GetMissionCompleteSimulator() const { return *m_missionComplete; }
    GameObjectSimulator& GetGameObjectSimulator() const { return *m_gameObjects; }
    InteractionSimulator& GetInteractionSimulator() const { return *m_interaction; }
    ProjectileSimulator& GetProjectileSimulator() const { return *m_projectiles; }
    CameraSimulator& GetCameraSimulator() const { return *m_camera; }
    WorldTextSimulator& GetWorldTextSimulator() const { return *m_worldTexts; }
    CrewSimulator& GetCrewSimulator() const { return *m_crew; }
    ConversationSimulator& GetConversationSimulator() const { return *m_conversations; }
    ExperienceSimulator& GetExperienceSimulator() const { return *m_experience; }
    ScriptSimulator& GetScriptSimulator() const { return *m_scripts; }
    EffectSimulator& GetEffectSimulator() const { return *m_effects; }
    LootSimulator& GetLootSimulator() const { return *m_loot; }
    ModalSimulator& GetModalSimulator() const { return *m_modals; }
    PerkSimulator& GetPerkSimulator() const { return *m_perks; }
    QuestSimulator& GetQuestSimulator() const { return *m_quests; }
    ShopSimulator& GetShopSimulator() const { return *m_shop; }
    EvacSimulator& GetEvacSimulator() const { return *m_evac; }
    HitFeedbackSimulator& GetHitFeedbackSimulator() const { return *m_hitFeedback; }
    SequenceSimulator& GetSequenceSimulator() const { return *m_sequences; }
    RoundCountdownSimulator& GetRoundCountdownSimulator() const { return *m_roundCountdown; }
    TipSimulator& GetTipSimulator() const { return *m_tips; }
    PointerSimulator& GetPointerSimulator() const { return *m_pointers; }
    TutorialSimulator& GetTutorialSimulator() const { return *m_tutorial; }
    AuraSimulator& GetAuraSimulator() const { return *m_auras; }
    AttachmentSimulator& GetAttachmentSimulator() const { return *m_attachments; }
    MusicSimulator& GetMusicSimulator() const { return *m_music; }
    EscalationSimulator& GetEscalationSimulator() const { return *m_escalation; }
    ZoneSimulator& GetZoneSimulator() const { return *m_zones; }

private:
    template <class T> void Make(std::unique_ptr<T>& slot, const char* name);
    template <class T> void Destroy(std::unique_ptr<T>& slot, const char* name);
    void DestroySimulators();
    void UpdateDebugTools();
    void UpdateMissionEnd(float dt);
    // Takes what a failed mission costs from the campaign's money and counts the failure; the cost.
    int32_t ApplyMissionFailCost();
    void ShowDefeatPopup(int32_t cost);
    void OnDefeatPopupClosed();
    void StartRestartFade();
    void UpdateInputLock();
    void HandleDebugPlacementInput(UserInput& input);
    void RepairAfterLoad();
    // A ship of the "ship" or "evac" level; null, logged, when its patch cannot make one.
    TileMap* SpawnFixedShip(const char* level, const std::string& patchset, const std::string& patch,
                            const std::string& hull, bool playerShip, float dockingTime);

    std::vector<Event<>::ConnectionHandle> m_connections;
    uint32_t m_placementId = 0;
    iVector2 m_placementStep;
    bool m_placeRequest = false;
    World& m_world;
    UserInterface& m_userInterface;
    std::unique_ptr<PhysicsSimulator> m_physics;
    std::unique_ptr<EntitySimulator> m_entities;
    std::unique_ptr<TileMapSimulator> m_tileMaps;
    std::unique_ptr<ActorSimulator> m_actors;
    std::unique_ptr<TurnSimulator> m_turns;
    std::unique_ptr<EncounterSimulator> m_encounters;
    std::unique_ptr<MissionCompleteSimulator> m_missionComplete;
    std::unique_ptr<GameObjectSimulator> m_gameObjects;
    std::unique_ptr<InteractionSimulator> m_interaction;
    std::unique_ptr<ProjectileSimulator> m_projectiles;
    std::unique_ptr<CameraSimulator> m_camera;
    std::unique_ptr<WorldTextSimulator> m_worldTexts;
    std::unique_ptr<CrewSimulator> m_crew;
    std::unique_ptr<ConversationSimulator> m_conversations;
    std::unique_ptr<ExperienceSimulator> m_experience;
    std::unique_ptr<ScriptSimulator> m_scripts;
    std::unique_ptr<EffectSimulator> m_effects;
    std::unique_ptr<LootSimulator> m_loot;
    std::unique_ptr<ModalSimulator> m_modals;
    std::unique_ptr<PerkSimulator> m_perks;
    std::unique_ptr<QuestSimulator> m_quests;
    std::unique_ptr<ShopSimulator> m_shop;
    std::unique_ptr<EvacSimulator> m_evac;
    std::unique_ptr<HitFeedbackSimulator> m_hitFeedback;
    std::unique_ptr<SequenceSimulator> m_sequences;
    std::unique_ptr<RoundCountdownSimulator> m_roundCountdown;
    std::unique_ptr<TipSimulator> m_tips;
    std::unique_ptr<PointerSimulator> m_pointers;
    std::unique_ptr<TutorialSimulator> m_tutorial;
    std::unique_ptr<AuraSimulator> m_auras;
    std::unique_ptr<AttachmentSimulator> m_attachments;
    std::unique_ptr<MusicSimulator> m_music;
    std::unique_ptr<EscalationSimulator> m_escalation;
    std::unique_ptr<ZoneSimulator> m_zones;
    DebugFlags m_debugFlags;
    SimulatorTrace m_trace;
    // One log line each per owner, however often the battle asks.
    bool m_missingCaptainLogged = false;
    bool m_missingShipLogged = false;
};

} // namespace vek
