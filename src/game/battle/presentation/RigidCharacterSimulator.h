#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/math/fpRect.h"
#include "game/battle/presentation/IObjectCharacters.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vek {

class Actor;
class AnimationMarkerDefinition;
class Entity;
struct HitSource;
class PhysicalObject;
class RigidCharacter;
class Simulator;
class World;

// Keeps the rigid characters of the battle's entities by entity id. Until the battle's characters exist it
// holds nothing; the world owns it and deletes it through this base. The battle owner updates it twice a
// frame: the free characters first, those attached to another entity later.
class RigidCharacterSimulator : public IObjectCharacters
{
public:
    // A frame marker heard lately: how often it came since its entry was made, and the seconds until it is
    // dropped.
    struct FrameMarker
    {
        std::string name;
        float timer = 0.0f;
        int32_t count = 0;
        const AnimationMarkerDefinition* definition = nullptr;
    };

    // An entity's character as the renderer reads it.
    struct CharacterRecord
    {
        std::shared_ptr<RigidCharacter> character;
        Color4 tint = Color4White();
        // Relative to the body position.
        fpRect bounds;
        fpRect worldBounds;

        // Kept by the face, feet and frame-marker steps (see the end of the class).
        static constexpr uint8_t kFootPlantingAllowed = 1;
        static constexpr uint8_t kWeaponHidden = 2;
        // Of the "Idle" pose at time 0 in the character's own space: the height of the right foot above the
        // placement point and both feet's x; 0 without the bone or the clip.
        float rightFootDepth = 0.0f;
        float leftFootX = 0.0f;
        float rightFootX = 0.0f;
        float footPlantingWeight = 0.0f; // 0 to 1
        float talkBlend = 0.0f;          // 0 to 1
        float blinkTimer = 0.0f;         // seconds to the next blink
        int32_t rightEyeShape = -1;
        int32_t leftEyeShape = -1;
        uint8_t flags = 0;
        std::vector<FrameMarker> frameMarkers;
    };

    RigidCharacterSimulator() = default;
    RigidCharacterSimulator(const RigidCharacterSimulator&) = delete;
    RigidCharacterSimulator& operator=(const RigidCharacterSimulator&) = delete;
    ~RigidCharacterSimulator() override = default;

    bool GetBoneTransform(uint32_t entityId, std::string_view bone, AffineTransform& out,
                          int32_t mask) const override;
    bool RaycastCharacters(uint32_t entityId, fpVector2 start, fpVector2 displacement, CharacterRayHit& hit,
                           int32_t filter) const override;

    // An entity joining or leaving the battle.
    void CreateCharacter(Entity&) {}
    void DestroyCharacter(Entity&) {}
    void UpdateFirstPass(float /*dt*/) {}
    void UpdateAttachedPass(float /*dt*/) {}

    // Null for an entity without a character.
    const CharacterRecord* FindCharacter(uint32_t entityId) const
    {
        const auto found = Registry.find(entityId);
        return found == Registry.end() ? nullptr : &found->second;
    }

    // The character registry, by entity id; filled where characters are made.
    std::unordered_map<uint32_t, CharacterRecord> Registry;

private:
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

    // The battle that body parts and step sounds go to; without one they do nothing.
    void ConnectBattle(World& world, Simulator& simulator);

    // At an actor's creation: the eye shapes and the first blink.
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
    void PlayStepSound(FrameMarker& entry, uint32_t entityId);
    // Each bone's distance in bones from the hit bone and the point its pieces are pushed at.
    void MeasureBreak(const RigidCharacter& character, int32_t hitBone, fpVector2 hitPoint);
    // The hit bone of a hit: the named box's, else the nearest box's; -1 without boxes.
    int32_t FindHitBone(const RigidCharacter& character, const HitSource& source) const;
    // The share of the impulse that reaches a piece on the bone: 1 at the hit, a fifth less per bone.
    float PushShare(int32_t bone) const;

    World* m_world = nullptr;
    Simulator* m_simulator = nullptr;
    // Reused by every break; empty when the break pushes nothing.
    std::vector<int32_t> m_boneDistances;
    std::vector<fpVector2> m_pushPoints;
};

} // namespace vek
