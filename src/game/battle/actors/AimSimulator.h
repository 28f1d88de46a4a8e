#pragma once

#include "engine/foundation/math/fpVector2.h"

#include <cstdint>
#include <vector>

namespace vek {

class Actor;
class Projectile;
class SequenceProjectile;
class Simulator;
class World;
struct DamageInfo;

// The geometry of aiming and the act of shooting: each aiming actor's aim preview (a projectile that is only
// traced, whose path is drawn as the sight line), whether the muzzle line is clear, the linger of the
// "hurt" and "projectile" sequences, and the volley of a weapon. All aim state lives on the actors.
class AimSimulator
{
public:
    // The switches of the debug options; nothing in the game sets them, a developer's tool may.
    struct DebugFlags
    {
        bool aimPath = false;
        bool followCam = false;
        bool drawFire = false;
    };
    static DebugFlags& GetDebugFlags();

    AimSimulator(Simulator& owner, World& world);

    void UpdateSequences(float dt);

    float GetAimAngle(const Actor& actor) const;
    // The facing and facing-relative angle of an absolute aim angle; an actor aiming by a rotate bone keeps
    // its facing, and its relative angle is the absolute one.
    void ResolveAimAngle(const Actor& actor, fpVector2& facing, float& relative, float angle) const;
    // Re-aims the actor at its aim target point without a jump of the shown aim; the change of its goal.
    float UpdateFacingFromAim(Actor& actor);
    // Turns a computer actor towards an absolute angle: its facing and goal at once, the shown aim by the
    // actor hub's turning.
    void AimAt(Actor& actor, float angle);

    Projectile* FindAimPreview(const Actor& actor) const;
    Projectile* GetOrCreateAimPreview(Actor& actor);
    void UpdateAimPreview(Actor& actor);
    void RemoveAimPreview(Actor& actor);
    bool GetPreviewEndPoint(const Actor& actor, fpVector2& point) const;

    // The actor's shot from a position at an absolute angle in the world's reusable preview projectile; the
    // caller traces it. Null when the actor has no weapon projectile.
    Projectile* SimulateShot(Actor& actor, fpVector2 position, float angle);
    bool IsMuzzleClearAt(const Actor& actor, fpVector2 position, float angle) const;
    bool IsAimClear(const Actor& actor) const;
    void DebugDrawTrajectory(const Projectile& projectile, uint32_t colour, float duration) const;

    // One volley of the actor's weapon: every projectile traced first, its damage share and predicted hits
    // fixed, then re-armed to fly. modifier may be null; focusTargetId is the AI's target (0 for none); a
    // burst volley leaves the animation to its action.
    void Fire(Actor& actor, const DamageInfo* modifier, uint32_t focusTargetId, bool burst);

private:
    struct ShotRecord
    {
        float firstDamageTime = 0.0f;
        Projectile* projectile = nullptr;
        fpVector2 direction;
        float traceDistance = 0.0f;
    };

    // Spawned at the muzzle or (traceOnly) the reusable preview; null without a weapon projectile.
    Projectile* CreateProjectile(Actor& actor, fpVector2 position, float angle, bool traceOnly);
    void TracePreview(Actor& actor, Projectile& preview);
    void PredictHits(Actor& actor, SequenceProjectile& sequence, bool newSequence, uint32_t focusTargetId,
                     bool disableBulletTime);
    void RequestKillSlowMotion(SequenceProjectile& sequence, bool disableBulletTime);

    Simulator& m_owner;
    World& m_world;
    std::vector<ShotRecord> m_shots;
    std::vector<uint32_t> m_nearby;
};

} // namespace vek
