#pragma once

namespace vek {

class Entity;
class InputArchive;
class OutputArchive;
class Random;
class World;

// Adds and removes the battle's entities and keeps their list in a save.
class EntitySimulator
{
public:
    explicit EntitySimulator(World& world) : m_world(world) {}
    EntitySimulator(const EntitySimulator&) = delete;
    EntitySimulator& operator=(const EntitySimulator&) = delete;

    void RemoveEntity(Entity& entity, bool silent);

    // Every entity of the world.
    void SaveEntities(OutputArchive& out) const;
    // Adds every saved entity to the world, made with the generator; nothing joins unless the whole list
    // reads and every id is new. Throws InputArchive::CorruptData.
    void LoadEntities(InputArchive& in, Random& random);

private:
    World& m_world;
};

} // namespace vek
