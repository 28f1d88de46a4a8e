#pragma once

#include <cstdint>
#include <vector>

namespace vek {

class Simulator;
class World;
class Entity;
struct UpdateInfo;

// The game objects carried on others' bones: the definition's child objects, spawned for a carrier on
// request or at once, and kept in the world's attachment map (child id to carrier and bone).
class AttachmentSimulator
{
public:
    AttachmentSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world) {}

    // Spawns the child objects of every carrier asked for since the last update.
    void Update(const UpdateInfo&);
    // True when the entity is a child carried by another object.
    bool IsAttached(const Entity& entity) const;
    // The carrier's child objects at its position, only those marked "SpawnAtStart" with atStartOnly.
    void SpawnAttachments(Entity& carrier, bool atStartOnly = false);
    // On the next update.
    void RequestAttachments(uint32_t carrierId) { m_requests.push_back(carrierId); }

    const std::vector<uint32_t>& GetRequests() const { return m_requests; }

private:
    Simulator& m_owner;
    World& m_world;
    std::vector<uint32_t> m_requests;
};

} // namespace vek
