#pragma once

namespace vek {

class World;

// The battle's tile cursor. For now it only knows the world it points into.
class TacticsCursor
{
public:
    explicit TacticsCursor(World& world) : m_world(world) {}
    TacticsCursor(const TacticsCursor&) = delete;
    TacticsCursor& operator=(const TacticsCursor&) = delete;

    World& GetWorld() const { return m_world; }

private:
    World& m_world;
};

} // namespace vek
