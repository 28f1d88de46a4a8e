#pragma once

#include "engine/foundation/math/Random.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace vek {

class CameraPanController;
class Entity;
class MenuDefinition;
class Sequence;
class Simulator;
class World;
struct UpdateInfo;
struct UserInput;

// The battle camera: picks what it looks at (the player's pan, the head presentation step, the followed
// actor), eases the focus and the zoom towards it, adds shake and recoil, keeps the view near the ships and
// runs bullet time. It alone writes the session's time scale in a battle. It runs on the unscaled frame time
// the game keeps in the session, so a slowed battle does not slow the camera.
class CameraSimulator
{
public:
    static constexpr float kZoomStep = 1.1f;
    static constexpr float kBulletTimeBlendSeconds = 0.2f;

    CameraSimulator(Simulator& owner, World& world);
    ~CameraSimulator();

    // The bullet-time factor of the frame, 1 when time runs normally.
    float Update(const UpdateInfo& frame);
    bool HandleInput(UserInput& input);

    // The centre of the entity's collision box, raised by the camera's height offset.
    fpVector2 GetEntityFocusPoint(const Entity& entity) const;
    // Looks at the entity at once and follows it.
    void SnapToEntity(const Entity& entity);
    // Unless the entity is hidden: ends the player's pan and any hold, restores the zoom and follows the
    // entity (null: the turn's actor).
    void ResumeAutoCamera(const Entity* entity);
    // Glides the focus to the point within the seconds, as a pan of the player's.
    void PanTo(const fpVector2& point, float seconds);
    // May start bullet time on the destroyed object, as its definition says. A hit starts nothing.
    void OnObjectDamaged(const Entity&) {}
    void OnObjectDestroyed(const Entity& entity);
    // Whether the pointer pans the camera; turning it off ends a running pan.
    void SetPanEnabled(bool enabled);
    bool IsPanEnabled() const { return m_panEnabled; }
    void StopPanning();

    // kind: 1 chance, 2 prefer, 3 force; bonus: seconds added to the duration.
    void RequestBulletTime(int32_t kind, float bonus);
    bool IsBulletTimeActive() const;
    float GetTimeFactor() const;
    // Seconds on the camera's own clock, which runs on the unscaled frame time.
    double GetClock() const { return m_clock; }
    CameraPanController& GetPanController() const { return *m_pan; }

private:
    struct Glide
    {
        fpVector2 From;
        fpVector2 To;
        float Duration = 0.0f;
        float Elapsed = 0.0f;
        bool Active = false;
    };

    // Where the focus may go near the docked ships, as of a ships revision, a zoom and a viewport size.
    struct ShipsBounds
    {
        uint64_t revision = 0;
        float zoom = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        bool any = false;
        fpVector2 low;
        fpVector2 high;
    };

    // What the pan controller's settings were read for.
    struct PanInputs
    {
        uint64_t settingsRevision = 0;
        bool combat = false;
        bool phone = false;
        bool enabled = false;
        bool operator==(const PanInputs&) const = default;
    };

    void ConfigurePan();
    bool IsCombat() const;
    bool IsHidden(const Entity& entity) const;
    // False when the step does not steer the camera.
    bool SequenceTarget(Sequence& sequence, float dt, fpVector2& focus);
    fpVector2 FollowTarget() const;
    void Follow(const fpVector2& target, float dt);
    void MoveAtSpeed(const fpVector2& target, float speed, float dt);
    bool StepGlide(Glide& glide, float dt);
    void UpdateZoom(float dt);
    void UpdateBulletTime(float dt);
    void StartSequenceBulletTime(Sequence* head);
    // Some actor-effect step waits for its open tutorial popup.
    bool TutorialPopupHolds() const;
    fpVector2 ShakeOffset(float dt);
    void ClampToShips();
    void PlaceCamera(const fpVector2& offset);

    Simulator& m_owner;
    World& m_world;
    // The menus' row, fixed once its tables have loaded, as the pan controller keeps it.
    const MenuDefinition& m_menu;
    std::unique_ptr<CameraPanController> m_pan;
    std::optional<PanInputs> m_panInputs;
    std::optional<ShipsBounds> m_ships;
    Random m_random;
    double m_clock = 0.0;
    bool m_panEnabled = true;
    uint32_t m_followedId = 0;
    float m_factor = 1.0f;
    // The head step whose bullet-time request was handled.
    const Sequence* m_bulletTimeSequence = nullptr;
    Glide m_panTo;
    Glide m_conversation;
    const Sequence* m_conversationSequence = nullptr;
};

} // namespace vek
