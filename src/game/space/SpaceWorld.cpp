/*
 * Keeps the space map's ships in a table ordered by id, with camera conversions, jump easing, node
 * picking and save records around it. Ships enter through AddActor or ReadActors, and each is
 * announced once it can be found in the table. Removal takes two steps: marking clears the actor's
 * alive flag and queues its pointer, and ProcessRemovals later takes it out of the table,
 * announces it and destroys it. Between the two, FindActor no longer returns the actor, though
 * ForEachActor and GetPlayerShip still can. Id 0 is never given out and stands for no ship in a
 * save.
 */
#include "game/space/SpaceWorld.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/graphics/view/MatrixMath.h"
#include "game/session/game/GameSession.h"
#include "game/space/SpaceActorDefinition.h"

#include <boost/format.hpp>

#include <algorithm>
#include <string>
#include <utility>

namespace vek {
namespace {

bool IsZero(const fpRect& rect)
{
    return rect.x == 0.0f && rect.y == 0.0f && rect.width == 0.0f && rect.height == 0.0f;
}

// Left and top edges inside, right and bottom outside.
bool Holds(const fpRect& rect, const fpVector2& point)
{
    return point.x >= rect.x && point.x < rect.Right() && point.y >= rect.y && point.y < rect.Bottom();
}

} // namespace

SpaceWorld::SpaceWorld(GameSession& session) : m_session(session) {}

SpaceWorld::~SpaceWorld() = default;

SpaceActor& SpaceWorld::AddActor(std::string_view definitionName, const fpVector2& position)
{
    std::shared_ptr<const SpaceActorDefinition> definition =
        SpaceActorDefinition::GetTable().Find(definitionName);
    // Checked before an id is taken or the table changes, so a failed add leaves the world as it
    // was.
    VEK_CHECK(definition, (boost::format("No space actor definition \"%1%\"") % definitionName).str());
    auto actor = std::make_unique<SpaceActor>(std::move(definition));
    actor->id = NextFreeId();
    actor->position = position;
    m_lastId = actor->id;
    // The table takes over the pointer on the next line, so the actor is reached through this
    // reference from here on.
    SpaceActor& added = *actor;
    m_actors.emplace(added.id, std::move(actor));
    actorAddedEvent.Emit(added);
    return added;
}

// After the last id wraps, ids a loaded save still holds are passed over.
uint32_t SpaceWorld::NextFreeId()
{
    // Counts on from the last id and skips 0 at the wrap: after 4294967295 comes 1, or 2 if 1 is
    // still in the table.
    uint32_t id = m_lastId;
    do
        id = id == std::numeric_limits<uint32_t>::max() ? 1 : id + 1;
    while (m_actors.contains(id));
    return id;
}

void SpaceWorld::SetPlayerShip(uint32_t id)
{
    m_playerShip = FindActor(id);
}

SpaceActor* SpaceWorld::FindActor(uint32_t id) const
{
    const auto found = m_actors.find(id);
    return found != m_actors.end() && found->second->alive ? found->second.get() : nullptr;
}

void SpaceWorld::ForEachActor(const std::function<void(SpaceActor&)>& visit) const
{
    for (const auto& [id, actor] : m_actors)
        visit(*actor);
}

void SpaceWorld::MarkForRemoval(SpaceActor& actor)
{
    if (!actor.alive)
        return;
    actor.alive = false;
    m_pendingRemovals.push_back(&actor);
}

void SpaceWorld::MarkAllForRemoval()
{
    // Marking only sets a flag and fills the queue, so the table can be walked meanwhile.
    for (auto& [id, actor] : m_actors)
        MarkForRemoval(*actor);
}

void SpaceWorld::Clear()
{
    ClearEncounterRequest();
    RemoveAllActors();
}

void SpaceWorld::RemoveAllActors()
{
    MarkAllForRemoval();
    ProcessRemovals();
}

void SpaceWorld::ProcessRemovals()
{
    while (!m_pendingRemovals.empty()) {
        std::vector<SpaceActor*> round;
        // The swap leaves the member queue empty for handlers to fill while this round is walked;
        // the outer loop then takes what they marked.
        round.swap(m_pendingRemovals);
        for (SpaceActor* actor : round) {
            // Forgotten before the event, so no handler gets the leaving ship from GetPlayerShip.
            if (actor == m_playerShip)
                m_playerShip = nullptr;
            const auto entry = m_actors.find(actor->id);
            // Taken out of the table but kept alive by this local until the handlers have run; the
            // actor is destroyed at the end of the iteration.
            std::unique_ptr<SpaceActor> owned = std::move(entry->second);
            m_actors.erase(entry);
            actorRemovedEvent.Emit(*owned);
        }
    }
}

void SpaceWorld::ClearEncounterRequest()
{
    if (m_session.pendingTrigger && !m_session.pendingTrigger->location.empty())
        m_session.pendingTrigger.reset();
}

bool SpaceWorld::IsBusy() const
{
    return tween.active || m_session.talkShowing;
}

fpVector2 SpaceWorld::WorldToScreen(const fpVector2& point) const
{
    return TransformPoint(camera.view, point);
}

fpVector2 SpaceWorld::ScreenToWorld(const fpVector2& point) const
{
    return TransformPoint(camera.inverseView, point);
}

float SpaceWorld::GetJumpProgress() const
{
    // The timer counts down, so t runs from 1 to 0; a jump without a duration is over.
    const float t = jumpDuration > 0.0f ? jumpTimer / jumpDuration : 0.0f;
    // Cubic easing, slow near 0 and fast near 1, so both halves meet at 1. With half the time
    // left, t is 0.5 and either state gives 0.125.
    if (jumpState == 1)
        return (1.0f - t) * (1.0f - t) * (1.0f - t);
    if (jumpState == 2)
        return t * t * t;
    return 0.0f;
}

const SpaceMapNode* SpaceWorld::FindNearestNode(const fpVector2& point, float limit) const
{
    // The default limit doubles as the sign for an unlimited search, in which unrevealed nodes
    // count too.
    const bool limited = limit != std::numeric_limits<float>::max();
    const SpaceMapNode* nearest = nullptr;
    float nearestDistance = limit;
    for (const SpaceMapNode& node : m_session.spaceMap.GetNodes()) {
        const float distance = (node.position - point).Length();
        // Strictly closer, so of two equally near nodes the earlier in the list wins, and a node
        // exactly at the limit is not taken.
        if ((node.revealed || !limited) && distance < nearestDistance) {
            nearest = &node;
            nearestDistance = distance;
        }
    }
    if (nearest || !limited)
        return nearest;
    // A tap on a node's drawing counts even when the node's centre is far.
    nearestDistance = std::numeric_limits<float>::infinity();
    for (const SpaceMapNode& node : m_session.spaceMap.GetNodes()) {
        const float distance = (node.position - point).Length();
        if (node.revealed && !IsZero(node.bounds) && Holds(node.bounds, point) &&
            distance < nearestDistance) {
            nearest = &node;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void SpaceWorld::SaveCamera(OutputArchive& out) const
{
    out.WriteVarint(0);
    tween.Save(out);
}

void SpaceWorld::LoadCamera(InputArchive& in)
{
    in.ReadVersion(0);
    CameraTween loaded;
    loaded.Load(in);
    tween = loaded;
}

void SpaceWorld::SaveActors(OutputArchive& out) const
{
    out.WriteVarint(0);
    out.WriteRaw(m_lastId);
    // A ship marked for removal is not saved, so it is not named either.
    out.WriteRaw(m_playerShip && m_playerShip->alive ? m_playerShip->id : uint32_t{0});
    // Counted ahead because the reader needs the number before the records; it must match the
    // alive test in the loop below.
    const auto alive = std::ranges::count_if(m_actors, [](const auto& entry) { return entry.second->alive; });
    out.WriteVarint(static_cast<uint64_t>(alive));
    for (const auto& [id, actor] : m_actors) {
        if (!actor->alive)
            continue;
        // The name precedes the record because the reader needs the definition to construct the
        // actor that then loads itself.
        out.WriteCString(actor->definition->GetName());
        actor->Save(out);
    }
}

void SpaceWorld::LoadActors(InputArchive& in)
{
    // The old actors go before anything is read, since their ids could collide with those of the
    // record. A bad header therefore leaves an empty world.
    MarkAllForRemoval();
    ProcessRemovals();
    in.ReadVersion(0);
    const uint32_t lastId = in.ReadUInt32();
    const uint32_t playerShipId = in.ReadUInt32();
    try {
        ReadActors(in, playerShipId);
    } catch (...) {
        MarkAllForRemoval();
        ProcessRemovals();
        throw;
    }
    // No id read is given again.
    m_lastId = std::max(lastId, m_actors.empty() ? 0u : m_actors.rbegin()->first);
}

void SpaceWorld::ReadActors(InputArchive& in, uint32_t playerShipId)
{
    const uint64_t count = in.ReadVarint();
    InputArchive::Check(count <= kMaxActors, "Too many space actors");
    for (uint64_t index = 0; index < count; ++index) {
        const std::string name = in.ReadString();
        std::shared_ptr<const SpaceActorDefinition> definition = SpaceActorDefinition::GetTable().Find(name);
        InputArchive::Check(definition != nullptr, "Invalid space actor definition");
        auto actor = std::make_unique<SpaceActor>(std::move(definition));
        actor->Load(in);
        // Id 0 is reserved for no ship. A repeated id must be refused here, since emplace would
        // not insert it and the reference taken below would not name an actor in the table.
        InputArchive::Check(actor->id != 0 && !m_actors.contains(actor->id), "Invalid space actor id");
        SpaceActor& added = *actor;
        m_actors.emplace(added.id, std::move(actor));
        actorAddedEvent.Emit(added);
    }
    // A world that never held a ship writes 0.
    m_playerShip = FindActor(playerShipId);
    InputArchive::Check(playerShipId == 0 || m_playerShip, "Invalid player ship id");
}

} // namespace vek
