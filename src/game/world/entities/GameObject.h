#pragma once

#include "engine/foundation/archive/PropertyMap.h"
#include "engine/foundation/math/EasedCountdown.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/text/const_string_ref.h"
#include "game/definitions/presentation/VisualRig.h"
#include "game/world/entities/Entity.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vek {

class BehaviorMachine;
class GameObjectDefinition;

// Every interactive thing of a battle defined in "Definitions/gameobjects.xml", actors included (entity
// type 1). The battle simulators change the fields; the unnamed ones are kept by them.
class GameObject : public Entity
{
public:
    enum GameObjectTypeEnum : int32_t
    {
        kPlain = 0, // also doors and loot containers
        kActor = 1,
    };

    // How the object can be used.
    struct ActivationState
    {
        bool Active = false;
        bool Enabled = true;
        bool Flag = false;
        int32_t Value = 0;
        const_string_ref FirstName;
        const_string_ref SecondName;

        friend bool operator==(const ActivationState&, const ActivationState&) = default;
    };

    // A hit of a shot in flight as its volley's trace predicted it.
    struct PredictedHit
    {
        float Time = 0.0f; // of the shot's flight
        uint32_t ProjectileId = 0;
        int32_t Damage = 0;
    };

    // An extra visual shown with the object; the renderer reads it by name. One that names a character is
    // hung on the object's character at the bone.
    struct VisualPart
    {
        const_string_ref Name;
        const_string_ref Character;
        const_string_ref Bone;
        // Drawn right after this shape; empty: before all shapes.
        const_string_ref DrawBehind;
        int32_t SelectionMask = 0;
        float Depth = 0.0f;
    };

    // Instantiates the rig's animation machine from GetAnimationMachines(); a name the registry lacks throws
    // std::out_of_range.
    // The random value and the trap's start round are drawn from the generator.
    GameObject(GameObjectTypeEnum objectType, std::shared_ptr<const GameObjectDefinition> definition,
               Random& random);
    ~GameObject() override;

    void Save(OutputArchive& out) const override;
    // Throws InputArchive::CorruptData; the object is not to be used after a throw.
    void Load(InputArchive& in) override;

    // The object's own rig, copied from the definition's on first use.
    VisualRig& GetVisualRig();
    void AddVisualPart(const VisualPart& part);
    // Removes every part of that name; marks the visuals dirty even when none has it.
    void RemoveVisualPart(const_string_ref name);
    const std::vector<VisualPart>& GetVisualParts() const { return VisualParts; }

    // 1 in that state, 0 in another, 2 without a machine or a current state.
    int IsInAnimationState(const std::string& name) const;
    // Raises the trigger on the machine, if any; for an object that is not an actor also marks the
    // animation changed.
    void RaiseAnimationTrigger(const std::string& trigger);
    // The machine's own current state (not that of a machine nested in it); empty without a machine.
    std::string GetAnimationStateName() const;

    const GameObjectTypeEnum ObjectType;
    std::shared_ptr<BehaviorMachine> AnimationMachine;
    float AnimationValue = 0.0f; // read by the rigid-character simulator
    bool AnimationChanged = false;
    fpVector2 Facing{1.0f, 0.0f}; // x < 0 faces left
    int32_t HitPoints = 0;
    bool NoHitPoints = false; // never a target
    bool SuppressDestructionSpawn = false;
    bool SuppressDestructionCamera = false;
    // A pop-up cover's state: 0 raised, 1 lowered for an actor on its way, 2 lowered, 3 lowered for an actor
    // on or heading for its tile. Other objects keep 0.
    int32_t OccupancyState = 0;
    const_string_ref Faction;
    const_string_ref ArmorType;
    PropertyMap Properties;
    const_string_ref SimName;
    float SimValue = 0.0f;
    int32_t ObjectiveId = 0; // the mission objective it was spawned for; 0 for none
    // Rounds left; -1 for ever. At 0 the object is taken away.
    int32_t TurnsAlive = 0;
    // Runs while the object is taken away.
    EasedCountdown FadeCountdown;
    bool SimFlag = false;
    float TrapValue = 0.0f;
    int32_t TrapStartRound = 0;
    int32_t TrapCounter = 0;
    bool VisualsDirty = false;
    ActivationState Activation;
    std::vector<VisualPart> VisualParts;
    // Not saved; a shot's entries go with it.
    std::vector<PredictedHit> PredictedHits;
    std::shared_ptr<const GameObjectDefinition> Definition;
    std::optional<VisualRig> OwnVisualRig;

    // Per frame, not saved: the presentation fade (0 shown, 1 gone) and where it is heading, and how many
    // of the definition's hit-point triggers have fired.
    bool FadingOut = false;
    float Fade = 0.0f;
    int32_t FiredTriggers = 0;
    // Seconds until the next floating text above it may start; not saved.
    float WorldTextDelay = 0.0f;
};

} // namespace vek
