#pragma once

#include <cstdint>
#include <string>

namespace vek {

class Door;
class GameObject;
class Entity;
class Simulator;
class World;
struct UpdateInfo;

// Interaction with doors and objects. Until actors interact it runs nothing each frame; doors are opened,
// closed, locked and unlocked here.
class InteractionSimulator
{
public:
    InteractionSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world) {}

    void Update(const UpdateInfo&) {}
    // The door's open flag (its activation's active flag) and its unlocked flag (enabled) become open and
    // not locked. When it opens or closes: its animation machine gets "activate" or "deactivate" and, when
    // animated, its definition's "ActivateSound" or "DeactivateSound" plays at it. An open door forgets the
    // unexplored rooms it led to and lets bodies and shots through; then the cells and nodes it covers are
    // brought up to date.
    void SetDoorState(Door& door, bool open, bool locked, bool animate);
    // Whether the entity may use the target for the function mask; checking only asks. Until the
    // interaction rules exist: an enabled game object other than the entity whose "Interactable" "Type"
    // shares a bit with the mask.
    bool CanInteract(uint32_t entityId, uint32_t targetId, int32_t functions, bool checking) const;
    // The object's animation machine gets "activate" and its enabled flag turns over. Nothing for an id
    // that is no game object.
    void InteractWithForce(uint32_t attackerId, uint32_t objectId, int32_t functions, bool forced,
                           bool force);

    // The same without an acting entity: the object's machine (an actor's too, such as a turret's) gets
    // "activate" or "deactivate" and its active flag follows. A stand-in until activating objects exists:
    // no sound, no linked objects.
    void ActivateObject(uint32_t objectId, bool activate);
    // The verb of the interaction on offer, kept for the HUD.
    void SetPromptText(const std::string& text) { m_promptText = text; }
    const std::string& GetPromptText() const { return m_promptText; }

    // The entity uses the target: a map console opens the space map outside combat and boardings (unless a
    // quest keeps the crew aboard: "interaction_fail" and the quest's tutorial indicator), loot is picked up,
    // a door opens or closes (its lock kept), anything else gets "activate".
    void Interact(uint32_t entityId, uint32_t targetId, int32_t functions);

    // The enabled flag (unlocked, for a door). A stand-in: no sound even when not silent.
    void SetObjectEnabled(GameObject& object, bool enabled, bool silent);

    // With the loot function in the mask: the enabled loot objects whose interaction area covers the
    // actor's tile are picked up.
    void TouchObjects(Entity& actor, int32_t functions, bool checking);

private:
    Simulator& m_owner;
    World& m_world;
    std::string m_promptText;
};

} // namespace vek
