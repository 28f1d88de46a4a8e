#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/math/fpRect.h"
#include "game/battle/presentation/IObjectCharacters.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vek {

class Actor;
class AnimationMarkerDefinition;
class AnimationPlayer;
class Entity;
class GameObject;
class PhysicalObject;
class RigidCharacterFactory;
class Simulator;
class World;
struct HitSource;
struct VisualRig;

// Keeps the rigid characters of the battle's entities by entity id: makes them as entities join, follows
// their animation machines, aims, tints and places them, and answers bone queries and hit-box ray casts.
// The world owns it and deletes it through this base. The battle owner updates it twice a frame: the free
// characters first, those attached to another entity later.
class RigidCharacterSimulator : public IObjectCharacters
{
public:
    // A frame marker that fired lately, counted until its timer runs out.
    struct FrameMarker
    {
        std::string name;
        float timer = 0.0f; // seconds
        int32_t count = 0;
        const AnimationMarkerDefinition* definition = nullptr;
    };

    // An entity's character as the renderer reads it.
    struct CharacterRecord
    {
        static constexpr uint8_t kFootPlantingAllowed = 1;
        static constexpr uint8_t kWeaponHidden = 2;

        std::shared_ptr<RigidCharacter> character;
        // The character's colour of the last update.
        Color4 tint = Color4White();
        // Relative to the placement point.
        fpRect bounds;
        fpRect worldBounds;
        // The simulator's clock at the last update.
        double lastUpdateTime = 0.0;
        float grayedAmount = 0.0f; // 0 to 1
        // The entity hangs on a carrier and is updated after it.
        bool attached = false;
        // Of the idle pose at its start, in the character's own space; 0 without the bone or the clip.
        float rightFootDepth = 0.0f;
        float leftFootX = 0.0f;
        float rightFootX = 0.0f;
        float footPlantingWeight = 0.0f; // 0 to 1
        float talkBlend = 0.0f;          // 0 to 1
        float blinkTimer = 0.0f;         // seconds
        int32_t rightEyeShape = -1;
        int32_t leftEyeShape = -1;
        uint8_t flags = 0;
        std::vector<FrameMarker> frameMarkers;
        // The animation state the character last followed; empty before the first.
        std::string syncedState;
    };

    // The debug switches, shared by every simulator of the process.
    struct DebugFlags
    {
        bool showAnimations = false;
        bool noFootPlanting = false;
        bool debugFootPlanting = false;
        bool disableActorDarkening = false;
    };

    // Characters are made by the factory for the world's entities; the battle owner reaches the other
    // simulators.
    RigidCharacterSimulator(RigidCharacterFactory& factory, World& world, Simulator& simulator);
    // A bare registry that makes and updates nothing: the renderer's and the ray cast's own fixtures fill it.
    RigidCharacterSimulator() = default;
    RigidCharacterSimulator(const RigidCharacterSimulator&) = delete;
    RigidCharacterSimulator& operator=(const RigidCharacterSimulator&) = delete;
    ~RigidCharacterSimulator() override;

    static DebugFlags& GetDebugFlags();

    bool GetBoneTransform(uint32_t entityId, std::string_view bone, AffineTransform& out,
                          int32_t mask) const override;
    bool RaycastCharacters(uint32_t entityId, fpVector2 start, fpVector2 displacement, CharacterRayHit& hit,
                           int32_t filter) const override;

    // An entity joining the battle, leaving it, or changing its visuals.
    void CreateCharacter(Entity& entity);
    void RemoveCharacter(Entity& entity);
    void RecreateCharacter(Entity& entity);

    // Advances the clock and every character that hangs on nothing.
    void UpdateFirstPass(float dt);
    // The characters that hang on a carrier, after their carriers.
    void UpdateAttachedPass(float dt);

    // Fills the actor's aim curve from its "Muzzle" bone over nine aim poses; without the bone the pivot is
    // half the collision box up.
    void MeasureAimCurve(Actor& actor);
    // Points the weapon at the aim angle (radians, positive down): turns the rotate bone, or weighs the up,
    // front and down channels of the nested player.
    void SetAimPose(Actor& actor, float angle, int32_t subPlayer);
    // The weights of the up, front and down channels of an aimed compound at the angle.
    static std::array<float, 3> AimWeights(float angle);

    // Null for an entity without a character.
    const CharacterRecord* FindCharacter(uint32_t entityId) const
    {
        const auto found = Registry.find(entityId);
        return found == Registry.end() ? nullptr : &found->second;
    }

    // The character registry, by entity id.
    std::unordered_map<uint32_t, CharacterRecord> Registry;

private:
    // Creation.
    CharacterRecord* AddCharacter(Entity& entity, const std::string& name);
    void ApplyTextureDeck(const Entity& entity, const VisualRig& rig, RigidCharacter& character) const;
    void CreatePhysicalObjectCharacter(PhysicalObject& object);
    void CreateGameObjectCharacter(GameObject& object);
    void AttachVisualParts(GameObject& object, RigidCharacter& character);

    // The passes.
    void RebuildGrayedOut();
    bool IsInView(const Entity& entity, const CharacterRecord& record) const;
    void UpdateRecord(uint32_t id, CharacterRecord& record, uint32_t parentId);
    void UpdateGameObject(GameObject& object, CharacterRecord& record, float dt, uint32_t parentId);
    void UpdatePhysicalObject(PhysicalObject& object, CharacterRecord& record, float dt, uint32_t parentId);
    void UpdateGrayedAmount(const GameObject& object, CharacterRecord& record, float dt) const;
    // The actor whose conversation line is shown. A stand-in until conversations name their speaker: none.
    static uint32_t SpeakTarget() { return 0; }
    // The rig's placement with the shake, on the ship's draw offset, turned or mirrored by the facing.
    void PlaceGameObject(const GameObject& object, CharacterRecord& record, fpVector2 shake) const;
    // Flash red, then greyed towards black; a child's also times its carrier's colour.
    void SetColour(CharacterRecord& record, float flash, float alpha, uint32_t parentId) const;
    static void StoreBounds(CharacterRecord& record);

    // The animation machine.
    void SyncState(GameObject& object, CharacterRecord& record);
    void ApplyState(GameObject& object, CharacterRecord& record);
    void PlayStateAnimation(GameObject& object, CharacterRecord& record);
    void SyncEveryFrame(GameObject& object, CharacterRecord& record);
    static void SetAimWeights(AnimationPlayer& nested, float angle);

    RigidCharacterFactory* m_factory = nullptr;
    World* m_world = nullptr;
    Simulator* m_simulator = nullptr;
    double m_clock = 0.0;
    std::unordered_set<uint32_t> m_grayedOutIds;
    std::string m_grayedOutFaction;
    // The camera's view with a margin, as of the last first pass.
    fpRect m_view;
    // Reused by every ray cast.
    mutable std::vector<fpVector2> m_polygon;

    // ---- Talk, blink, feet, frame markers, body parts (RigidCharacterFace/Feet/Markers/BodyParts.cpp) ----
public:
    // Where a foot stands: the ground's height and its upward normal; an infinite height when there is none.
    struct GroundProbe
    {
        float y = 0.0f;
        fpVector2 normal{0.0f, -1.0f};
    };

    // At an actor's creation: the eye shapes. It draws nothing; the first update draws the first interval.
    static void StartBlinking(CharacterRecord& record);
    // Every update of an actor, after its character advanced: hides the eyes for a tenth of a second every 3
    // to 12 seconds.
    static void UpdateBlink(CharacterRecord& record, float dt);
    // Every update of an actor, before its character advances: head and jaw move while it is the speak
    // target and settle within 0.2 s after. The clock is the simulator's, in seconds.
    static void UpdateTalk(CharacterRecord& record, bool speaking, double clock, float dt);

    // At an actor's creation: where its feet stand in the idle pose.
    static void MeasureIdleFeet(CharacterRecord& record);
    // Every update of an actor, after its character advanced: the feet stand on the floors and slopes under
    // them, the legs bent to reach. The draw offset is the ship's under the actor.
    static void PlantFeet(CharacterRecord& record, const Actor& actor, fpVector2 drawOffset, float dt);
    // The ground under x (world pixels, without the ship's draw offset) from the path nodes near the actor.
    static GroundProbe ProbeGround(const Actor& actor, float x);
    // The amount (0 or negative) to add to the actor's y so that it stands on the ground under its feet;
    // idle feet measure the idle pose, else the current foot bones.
    float GetGroundOffset(const Actor& actor, fpVector2 position, bool idleFeet) const;

    // Connected to each character's frame markers: a known marker plays the actor's step sound, skipping
    // its first firings and repeats that come too soon.
    void OnFrameMarker(const std::string& marker, uint32_t entityId);
    // Every update: the marker entries age by the time step; run-out ones are dropped.
    static void UpdateFrameMarkers(CharacterRecord& record, float dt);

    // Breaks the entity's character into physical body parts pushed by the hit, and throws off its
    // attachments that name a physical object.
    void SpawnBodyParts(Entity& entity, int32_t damage, bool splash, const HitSource& source);
    // Throws the named attachment off as a physical object pushed by the impulse at the point; a popped hat
    // keeps its item name. Null when nothing was thrown.
    PhysicalObject* DetachPart(Entity& entity, const_string_ref part, fpVector2 point, fpVector2 impulse,
                               bool pop);

private:
    static float NextBlinkInterval();
    void PlayStepSound(FrameMarker& entry, uint32_t entityId);
    // Each bone's distance in bones from the hit bone and the point its pieces are pushed at.
    void MeasureBreak(const RigidCharacter& character, int32_t hitBone, fpVector2 hitPoint);
    // The hit bone of a hit: the named box's, else the nearest box's; -1 without boxes.
    int32_t FindHitBone(const RigidCharacter& character, const HitSource& source) const;
    // The share of the impulse that reaches a piece on the bone: 1 at the hit, a fifth less per bone.
    float PushShare(int32_t bone) const;

    // Reused by every break; empty when the break pushes nothing.
    std::vector<int32_t> m_boneDistances;
    std::vector<fpVector2> m_pushPoints;
};

} // namespace vek
