/*
 * Flash and Shake write timed entries into lists that the world owns, and Update ages both lists
 * before it gives the surviving shakes a new random offset. The list helpers are templates because
 * both entry types carry an entity id and a remaining time.
 */
#include "game/mission/presentation/HitFeedbackSimulator.h"

#include "engine/foundation/math/Easing.h"
#include "engine/foundation/math/Random.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/world/World.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vek {
namespace {

// The linear search keeps one entry per entity. The reference points into the vector, so it holds
// only until the list next changes; a new entry has just its id set and the caller fills in the
// rest.
template <class Entry> Entry& EntryOf(std::vector<Entry>& entries, uint32_t entityId)
{
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [entityId](const Entry& entry) { return entry.EntityId == entityId; });
    if (found != entries.end())
        return *found;
    entries.push_back(Entry());
    entries.back().EntityId = entityId;
    return entries.back();
}

// Counts the entries down and drops those whose time ran out or whose entity left the world.
template <class Entry> void CountDown(std::vector<Entry>& entries, const World& world, float dt)
{
    for (Entry& entry : entries)
        entry.TimeLeft -= dt;
    std::erase_if(entries, [&world](const Entry& entry) {
        return entry.TimeLeft <= 0.0f || !world.Registry.FindEntity(entry.EntityId);
    });
}

} // namespace

void HitFeedbackSimulator::Flash(uint32_t entityId, float duration)
{
    if (duration <= 0.0f)
        return;
    World::HitFlash& flash = EntryOf(m_world.HitFlashes, entityId);
    flash.TimeLeft = flash.Duration = duration;
}

void HitFeedbackSimulator::Shake(uint32_t entityId, int32_t easing, float amplitude, float duration)
{
    if (amplitude <= 0.0f || duration <= 0.0f)
        return;
    // The offset is not touched here, so a restarted shake keeps its last one until the next
    // Update.
    World::HitShake& shake = EntryOf(m_world.HitShakes, entityId);
    shake.Easing = easing;
    shake.Amplitude = amplitude;
    shake.TimeLeft = shake.Duration = duration;
}

void HitFeedbackSimulator::Update(const UpdateInfo& frame)
{
    CountDown(m_world.HitFlashes, m_world, frame.dt);
    CountDown(m_world.HitShakes, m_world, frame.dt);
    Random& random = Random::GetGlobal();
    for (World::HitShake& shake : m_world.HitShakes) {
        // Shake admits only positive durations and CountDown has already dropped expired entries,
        // so the divisor is never 0. With 0.1 of 0.4 seconds left, the easing receives 0.25.
        const float size = shake.Amplitude * EvaluateEasing(shake.Easing, shake.TimeLeft / shake.Duration);
        const float angle = random.RangeFloat(0.0f, 2.0f * std::numbers::pi_v<float>);
        shake.Offset = fpVector2(std::cos(angle) * size, std::sin(angle) * size);
    }
}

} // namespace vek
