#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"
#include "game/actions/Action.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vek {

// The tile offset of an air spawn as "SpawnWithAirMovement" gives it: parts split at ',' with empty ones
// dropped; two or more parts are dx and dy (an air spawn when either is not 0), a single part is an air
// spawn in place. Empty when not an air spawn; false in `valid` when a part read is no 32-bit integer.
struct AirSpawnOffset
{
    bool valid = true;
    std::optional<iVector2> offset;

    static AirSpawnOffset Parse(std::string_view text);
};

// Spawns one actor of "Spawn" after "SpawnWait" seconds, at a bone or the actor, by air, by ground or in
// place, and holds the action until the newcomer has stopped moving.
class ActionSpawnActor : public Action
{
public:
    static constexpr int32_t kWaiting = 0;
    static constexpr int32_t kSpawning = 1;
    static constexpr int32_t kWatching = 2;

    explicit ActionSpawnActor(std::shared_ptr<const ActionDefinition> definition);

    // Also unavailable without "Spawn", with a bad "SpawnWithAirMovement" or once the spawn limits of the
    // definition are reached for this actor.
    bool CanPerform(const AIActorContext& context) override;
    void UpdatePerform(float dt, ActionContext& context) override;

    void Wait(float dt, ActionContext& context);
    void Spawn(ActionContext& context);
    void Watch(ActionContext& context);
    // The world position of "SpawnFromBone" on the actor's character; false without character or bone.
    bool FindBonePosition(const ActionContext& context, fpVector2& position) const;

    float WaitTimer = 0.0f;
    uint32_t SpawnedId = 0;
    int32_t Phase = kWaiting;

private:
    void Reset();

    AirSpawnOffset m_air;
};

} // namespace vek
