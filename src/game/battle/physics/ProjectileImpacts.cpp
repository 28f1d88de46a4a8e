// What a shot does to the world: its damaging hits, impact effects, hats knocked off, and at its end the
// splash, ignition, objects created, end effect and camera shake.
#include "game/battle/physics/ProjectileSimulator.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/math/Angle.h"
#include "engine/foundation/math/LineSegment.h"
#include "engine/foundation/math/Random.h"
#include "engine/runtime/debug/DebugDraw.h"
#include "engine/runtime/progress/AchievementProgress.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/AimSimulator.h"
#include "game/battle/actors/BarkSimulator.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/MaterialDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/objects/EffectSimulator.h"
#include "game/session/campaign/ItemCollection.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/session/game/WorldDebugDraw.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Effect.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"

#include <cmath>
#include <string_view>

namespace vek {
namespace {

// Compared with the gap between the shot's TravelTime and the time of the path point where it met
// the hat. Passing either this limit or the distance limit is enough to settle the hat.
constexpr float kHatTimeWindow = 0.04f;
// Kept squared so that it compares directly with LengthSquared: the limit is 240 from the hat's
// path point.
constexpr float kHatDistanceSquared = 240.0f * 240.0f;
// The lowest share of splash damage a body in the radius takes when falloff is on, however close
// to the edge it lies.
constexpr float kSplashFloor = 0.2f;
constexpr uint32_t kLooseKinds = kObjectKindHanging | kObjectKindDebris; // 514
constexpr int32_t kExplosionEasing = 0;
constexpr float kSplashDrawSeconds = 30.0f;

// Turns a direction into an angle from 0 up to a full turn. atan2 gives negative angles for a
// negative y and fmod keeps the sign, so (0, -1) comes out as -π/2 and is lifted to 3π/2.
float WrappedAngle(fpVector2 v)
{
    float angle = std::fmod(std::atan2(v.y, v.x), kTwoPi);
    return angle < 0.0f ? angle + kTwoPi : angle;
}

// Builds the source of a direct hit. The fixed push follows the flight direction: speed 100,
// velocity factor 0.5 and constant 20 give 100 * 0.5 + 20 = 70. The share that grows with damage
// stays separate in ImpulsePerDamage, because no damage amount is known here.
HitSource DirectHit(const Projectile& projectile, std::string_view part, fpVector2 point, fpVector2 velocity)
{
    const ProjectileDefinition& definition = *projectile.Definition;
    HitSource source;
    source.AttackerId = projectile.ShooterId;
    // A blank part name keeps the struck body part out of the hit for definitions that ignore it.
    source.PartName = definition.IgnoreBodypart ? std::string() : std::string(part);
    source.HitPoint = point;
    const fpVector2 unit = Normalized(velocity);
    source.Impulse = velocity * definition.HitForceVelocityFactor + unit * definition.HitForceConstant;
    source.ImpulsePerDamage = unit * definition.HitForceDamageFactor;
    return source;
}

bool IsPlayerShot(const World& world, const Projectile& projectile)
{
    return projectile.Faction.view() == std::string_view(world.PlayerFaction);
}

// False as well when there is no default menu definition, so nothing is counted then.
bool AchievementsEnabled()
{
    const MenuDefinition* menus = MenuDefinition::GetDefault();
    return menus && menus->EnableAchievements;
}

void Count(const char* counter)
{
    AchievementProgress::Instance().UpdateCounter(counter, 1, false, true);
}

} // namespace

// Records the event for every shot, but only a live one goes on to damage and effects. The impact
// effect at the end is spawned even when the target is missing or outside the shot's damage mask,
// so walls and unaffected objects still show the strike.
void ProjectileSimulator::ApplyDamageHit(Projectile& projectile, const ProjectileEvent& event,
                                         fpVector2 position, bool stop)
{
    AddEvent(projectile, event, position);
    if (projectile.TraceFlag != Projectile::kLive)
        return;
    const ProjectileDefinition& definition = *projectile.Definition;
    GameObject* target = m_world.Registry.FindGameObject(event.EntityId);
    if (target && (target->Definition->collisionType & projectile.DamageMask) != 0) {
        if (projectile.EffectsAttached && definition.KillAttachedEffectsOnEnemyHit) {
            // Gathered first and removed afterwards, so that the registry's effects are not
            // changed while ForEach is still walking them.
            std::vector<Effect*> attached;
            m_world.Registry.Effects.ForEach([&](Effect& effect) {
                if (m_owner.GetEffectSimulator().GetCarrier(effect.Id) == projectile.Id)
                    attached.push_back(&effect);
            });
            for (Effect* effect : attached)
                m_owner.GetEntitySimulator().RemoveEntity(*effect, false);
        }
        const HitSource source = DirectHit(projectile, event.PartName.view(), position, event.Velocity);
        GameObjectSimulator& objects = m_owner.GetGameObjectSimulator();
        // The direct hit reuses the shot's own random value as its seed, whereas ApplySplash draws
        // a new one for each body.
        const int32_t seed = int32_t(projectile.ShotRandom);
        bool landed = false;
        // A shot with a damage radius that is stopping here deals nothing in this method: its
        // splash comes from OnProjectileRemoved. One that flies on bursts here if it has an
        // explode effect, and otherwise deals a plain direct hit.
        if (projectile.Damage.damageRadius > 0.0f && !stop) {
            if (!definition.ExplodeEffect.empty()) {
                // BulletDamage adds a direct hit before the burst, so the struck target can take
                // both. Without it landed stays false, and a pure splash brings neither the
                // target's hit effect nor an achievement count.
                if (definition.BulletDamage)
                    landed = objects.ApplyHit(target->Id, projectile.Damage, source, seed);
                ApplySplash(projectile);
                m_owner.GetEntitySimulator().SpawnEffect(definition.ExplodeEffect.view(),
                                                         projectile.Body.GetPosition(), 0.0f, true);
                RequestCameraShake(projectile);
            } else {
                landed = objects.ApplyHit(target->Id, projectile.Damage, source, seed);
            }
        } else if (projectile.Damage.damageRadius <= 0.0f) {
            landed = objects.ApplyHit(target->Id, projectile.Damage, source, seed);
        }
        if (landed) {
            if (!target->Definition->hitEffect.empty())
                m_owner.GetEntitySimulator().SpawnEffect(target->Definition->hitEffect.view(), position,
                                                         WrappedAngle(event.Normal), true);
            // Must follow ApplyHit, since a kill is recognised by the hit points that are left.
            CountHitAchievements(projectile, *target, true);
        }
    }
    SpawnImpactEffect(projectile, event, position);
}

// A tile map named by the event takes precedence over an object. If the map is found but has no
// foreground tileset, or the tile index is out of range, the result is empty and the object is not
// tried.
const_string_ref ProjectileSimulator::FindImpactMaterial(const ProjectileEvent& event) const
{
    if (const TileMap* map = m_world.FindTileMapById(event.TileMapId)) {
        const TileMapLayer* layer = map->GetForegroundLayer();
        // SurfaceInfo carries more than the index, so the mask must be applied before the bounds
        // check and the lookup.
        const uint32_t index = event.SurfaceInfo & TileCell::kTileIndexMask;
        if (!layer || !layer->tileset || index >= layer->tileset->GetTiles().size())
            return {};
        return layer->tileset->GetTiles()[index].material;
    }
    const GameObject* object = m_world.Registry.FindGameObject(event.EntityId);
    return object ? object->Definition->material : const_string_ref();
}

// Picks the effect by the surface's material and the shot's damage material type. Any missing
// link, from an unnamed material to an event kind other than bounce, hit or end, quietly spawns
// nothing.
void ProjectileSimulator::SpawnImpactEffect(const Projectile& projectile, const ProjectileEvent& event,
                                            fpVector2 position)
{
    const const_string_ref materialName = FindImpactMaterial(event);
    if (materialName.empty())
        return;
    const MaterialDefinition* material = MaterialDefinition::GetTable().FindRecord(materialName);
    if (!material)
        return;
    const std::string_view type = projectile.Damage.damageMaterialType.view();
    const_string_ref effect;
    if (event.Kind == ProjectileEvent::kBounce)
        effect = material->GetBounceEffect(type);
    else if (event.Kind == ProjectileEvent::kHit || event.Kind == ProjectileEvent::kEnd)
        effect = material->GetHitEffect(type);
    if (!effect.empty())
        m_owner.GetEntitySimulator().SpawnEffect(effect.view(), position, WrappedAngle(event.Normal), true);
}

// Decides the fate of hats the shot has passed through. An entry waits until a later event exists
// or until the shot is far enough in time or distance from the hat. Each entry's EventIndex must
// stay a valid index into Events, and that event's PointIndex into RecordedPath.
void ProjectileSimulator::UpdatePendingHats(Projectile& projectile)
{
    std::vector<Projectile::PendingHat>& hats = projectile.PendingHats;
    const fpVector2 now = projectile.Body.GetPosition();
    for (size_t i = 0; i < hats.size();) {
        // Copied, because the entry may be erased from the list below.
        const Projectile::PendingHat entry = hats[i];
        const ProjectileEvent& event = projectile.Events[size_t(entry.EventIndex)];
        const Projectile::PathPoint& point = projectile.RecordedPath[size_t(event.PointIndex)];
        bool drop = false;
        if (size_t(entry.EventIndex) + 1 < projectile.Events.size()) {
            // A shot that goes on to strike the wearer leaves the hat on.
            if (projectile.Events[size_t(entry.EventIndex) + 1].EntityId != event.EntityId)
                ShootHatOff(projectile, event, point.Position);
            // The entry is settled whether or not the hat came off, so it is dropped in both
            // cases.
            drop = true;
        } else if (std::abs(projectile.TravelTime - point.Time) > kHatTimeWindow ||
                   (now - point.Position).LengthSquared() > kHatDistanceSquared) {
            ShootHatOff(projectile, event, point.Position);
            drop = true;
        }
        // After an erase the next entry sits at the same index, so i advances only when the entry
        // is kept.
        if (drop)
            hats.erase(hats.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

// Does nothing for an actor whose hat is already gone, so a second entry for the same wearer has
// no effect.
void ProjectileSimulator::ShootHatOff(Projectile& projectile, const ProjectileEvent& event, fpVector2 point)
{
    Actor* actor = m_world.Registry.FindActor(event.EntityId);
    if (!actor || actor->Hat.empty())
        return;
    const ProjectileDefinition& definition = *projectile.Definition;
    const DamageInfo& damage = definition.Damage;
    // Here the damage share is worked in at once, from the definition's damage. With constant 100,
    // factor 10, amount 4 and multiplier 1.5 the part along the flight is 100 + 1.5 * 10 * 4 =
    // 160, added to the velocity share.
    const fpVector2 impulse =
        event.Velocity * definition.HitForceVelocityFactor +
        Normalized(event.Velocity) *
            (definition.HitForceConstant +
             damage.damageMultiplier * definition.HitForceDamageFactor * float(damage.amount));
    m_owner.GetRigidCharacterSimulator().DetachPart(*actor, const_string_ref("Hat"), point, impulse, true);
    m_owner.GetActorSimulator().GetBarkSimulator().BarkLoseHat(*actor);
    m_world.PlaySoundAtEntity(actor->ActorDef->hatHitSound, *actor, 1.0f, 1.0f);
    actor->Hat = {};
    actor->HatLost = true;
    // For the player's side the loss is also written to the persistent loadout, so it reaches
    // beyond this actor.
    if (actor->Faction.view() == std::string_view(m_world.PlayerFaction))
        if (Loadout* loadout =
                m_world.GetSession().GetPersistent().Items.FindLoadout(actor->ActorDef->GetName().view()))
            loadout->Hat = 0;
    if (IsPlayerShot(m_world, projectile))
        Count("cntr_hat_trick");
}

// Runs the end of a shot. A silent removal still clears the predictions but skips splash, fire,
// created objects, end effect and shake. Splash and ignition share m_splashBodies, so the splash
// has to be finished before the list is refilled.
void ProjectileSimulator::OnProjectileRemoved(Projectile& projectile, bool silent)
{
    // Its predicted hits go with it, so that they no longer count towards a predicted kill.
    m_world.Registry.GameObjects.ForEach([&projectile](GameObject& object) {
        std::erase_if(object.PredictedHits, [&projectile](const GameObject::PredictedHit& hit) {
            return hit.ProjectileId == projectile.Id;
        });
    });
    if (silent)
        return;
    const ProjectileDefinition& definition = *projectile.Definition;
    const fpVector2 position = projectile.Body.GetPosition();
    if (projectile.Damage.damageRadius > 0.0f)
        ApplySplash(projectile);
    if (definition.IgniteRange > 0.0f) {
        m_splashBodies.clear();
        const float range = definition.IgniteRange;
        m_world.Physics.GetObjectsInRect({position.x - range, position.y - range, 2.0f * range, 2.0f * range},
                                         kObjectKindFlammable, m_splashBodies);
        DamageInfo fire;
        fire.amount = 1;
        fire.canCrit = false;
        HitSource source;
        source.AttackerId = projectile.ShooterId;
        source.HitPoint = position;
        for (Entity* body : m_splashBodies) {
            // The query covers a square, so the distance to the nearest point of each box trims it
            // to a circle. With range 100, a box 80 away on one axis passes (6400 < 10000), while
            // one 80 away on both does not (12800).
            const fpRect bounds = body->Body.GetBounds();
            const float dx = position.x - std::clamp(position.x, bounds.x, bounds.Right());
            const float dy = position.y - std::clamp(position.y, bounds.y, bounds.Bottom());
            if (dx * dx + dy * dy < range * range)
                m_owner.GetGameObjectSimulator().ApplyHit(body->Id, fire, source, 0);
        }
    }
    if (definition.CreateOnEndRange >= 1)
        m_owner.GetGameObjectSimulator().CreateOnEnd(
            definition.CreateOnEndType, position, definition.CreateOnEndRange, 1, definition.ObjectStopMask);
    if (!definition.EffectOnEnd.empty())
        m_owner.GetEntitySimulator().SpawnEffect(definition.EffectOnEnd.view(), position, 0.0f, true);
    RequestCameraShake(projectile);
}

// Damages the game objects within the radius, then queues a push for loose objects. The radius
// must be above zero, since falloff divides by it; both callers here check that.
void ProjectileSimulator::ApplySplash(Projectile& projectile)
{
    const fpVector2 centre = projectile.Body.GetPosition();
    const float radius = projectile.Damage.damageRadius;
    QueryObjectsInRadius(centre, radius, m_splashBodies);
    if (GetDebugFlags().splash)
        if (DebugDraw* debug = GetWorldDebugDraw())
            debug->AddCircle(centre.x, centre.y, radius, ColorRed(), kSplashDrawSeconds);

    // Stays -1 when the saved difficulty matches no record, which leaves the damage amount as it
    // is.
    int32_t difficultyIndex = -1;
    const std::string& difficulty = m_world.GetSession().GetPersistent().Difficulty;
    const auto& table = DifficultyDefinition::GetTable();
    for (size_t i = 0; i < table.GetCount(); ++i)
        if (table.GetAt(i)->GetName().view() == difficulty)
            difficultyIndex = int32_t(i);
    // Indexed by the difficulty's position in its table, so the two orders must agree. A list too
    // short for the index leaves the normal amount.
    const std::vector<int32_t>& overrides = projectile.Definition->PlayerDamageOverride;

    for (Entity* body : m_splashBodies) {
        if (body->Type != EntityType::GameObject)
            continue;
        const GameObject& object = static_cast<const GameObject&>(*body);
        const fpRect bounds = body->Body.GetBounds();
        const fpVector2 boxCentre(bounds.x + bounds.width * 0.5f, bounds.y + bounds.height * 0.5f);
        fpVector2 point;
        // Falloff is measured to where the line towards the box's middle enters the box. Without a
        // crossing, a blast centre inside the box counts as distance zero and gives full damage;
        // otherwise the middle is used.
        if (!bounds.IntersectSegment(LineSegment(centre, boxCentre), point))
            point = (centre.x >= bounds.x && centre.x <= bounds.Right() && centre.y >= bounds.y &&
                     centre.y <= bounds.Bottom())
                        ? centre
                        : boxCentre;
        HitSource source;
        source.AttackerId = projectile.ShooterId;
        source.HitPoint = centre;
        // With radius 200, a point 50 away gives 0.75; one 180 away would give 0.1 and is raised
        // to the floor of 0.2.
        source.DamageFactor = projectile.Damage.damageRadiusFalloff
                                  ? std::max(1.0f - (point - centre).Length() / radius, kSplashFloor)
                                  : 1.0f;
        // A fresh copy for each body, so that the override for the player's side reaches neither
        // the next body nor the push below.
        DamageInfo damage = projectile.Damage;
        if (difficultyIndex >= 0 && size_t(difficultyIndex) < overrides.size() &&
            object.Faction.view() == std::string_view(m_world.PlayerFaction))
            damage.amount = overrides[size_t(difficultyIndex)];
        m_owner.GetGameObjectSimulator().ApplyHit(object.Id, damage, source,
                                                  int32_t(Random::GetGlobal().NextUInt32()));
    }
    const DamageInfo& damage = projectile.Damage;
    const ProjectileDefinition& definition = *projectile.Definition;
    // Queued, so the push waits for ApplyQueued. It reaches twice the damage radius: a splash of
    // 150 moves loose objects up to 300 away.
    m_owner.GetPhysicsSimulator().Explode(centre, kLooseKinds, kExplosionEasing, true, 2.0f * radius,
                                          definition.HitForceConstant + definition.HitForceDamageFactor *
                                                                            float(damage.amount) *
                                                                            damage.damageMultiplier);
}

// A shake longer than the current one replaces it whole, even if it is weaker. Otherwise only the
// amplitude can rise: a 0.3 shake of strength 12 during a 0.5 one of strength 8 leaves 0.5 at
// strength 12.
void ProjectileSimulator::RequestCameraShake(const Projectile& projectile)
{
    const vek::CameraShake& shake = projectile.Definition->CameraShake;
    if (shake.distance == 0.0f || shake.time == 0.0f)
        return;
    World::CameraShake& current = m_world.CameraState.Shake;
    if (shake.time > current.Duration)
        current = {shake.time, shake.time, shake.distance, shake.interpolation};
    else
        current.Amplitude = std::max(current.Amplitude, shake.distance);
}

// Counts only damaging hits by the player's side on actors of other factions.
void ProjectileSimulator::CountHitAchievements(const Projectile& projectile, const GameObject& target,
                                               bool damaged)
{
    if (!AchievementsEnabled() || !damaged || !IsPlayerShot(m_world, projectile) || !target.IsActor() ||
        target.Faction.view() == std::string_view(m_world.PlayerFaction))
        return;
    const bool killed = target.HitPoints <= 0;
    // The flag lets only one ricochet kill count while it stays set, however many targets the shot
    // kills.
    if (!m_ricochetKillCounted && projectile.Bounces >= 1 && killed) {
        Count("cntr_ricochet_kills");
        m_ricochetKillCounted = true;
    }
    // The remaining counters depend on the attack the shooter is still performing, so they are
    // skipped if the shooter or its current action is gone.
    const Actor* shooter = m_world.Registry.FindActor(projectile.ShooterId);
    if (!shooter || !shooter->CurrentAction)
        return;
    const ActionDefinition& action = *shooter->CurrentAction->Definition;
    if (action.type.view() != "attack")
        return;
    if (action.GetName().view() == "piercing_shot")
        Count("cntr_piercing_shot");
    if (killed && action.actionClass.view() == "ChargeBeam")
        Count("cntr_lightning_coil_shot_dlc01");
}

// Flies a simulated shot to find where an aim would lead. The point is left untouched if no shot
// could be made or if it recorded neither a second event nor a path.
bool ProjectileSimulator::SimulateAimLine(Actor& actor, fpVector2& point, float aimAngle)
{
    const float angle = Actor::NormalizeAimAngle(actor, aimAngle);
    Projectile* shot =
        m_owner.GetActorSimulator().GetAimSimulator().SimulateShot(actor, actor.Body.GetPosition(), angle);
    if (!shot)
        return false;
    // Set before the launch, because ApplyDamageHit records events but deals no damage for a shot
    // that is not live.
    shot->TraceFlag = Projectile::kTraced;
    const fpVector2 from = actor.Body.GetPosition();
    const bool result = PrepareLaunch(*shot, &from);
    // The second event's place is preferred; with fewer than two events the end of the recorded
    // path stands in for it.
    if (shot->Events.size() >= 2)
        point = shot->RecordedPath[size_t(shot->Events[1].PointIndex)].Position;
    else if (!shot->RecordedPath.empty())
        point = shot->RecordedPath.back().Position;
    return result;
}

} // namespace vek
