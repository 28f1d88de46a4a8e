#pragma once

#include "engine/foundation/text/const_string_ref.h"
#include "game/battle/actors/BarkSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/BarkDefinition.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"

#include <initializer_list>
#include <memory>

namespace vek::test {

// For one test, a bark type without a row is always taken and waits a second before it is said, so that
// the actor's pending bark shows what was asked for.
class ScopedSureBarks
{
public:
    ScopedSureBarks()
        : m_default(const_cast<BarkDefinition&>(BarkSimulator::GetDefaultDefinition())), m_saved(m_default)
    {
        m_default.probability = 1.0f;
        m_default.delay = 1.0f;
    }
    ~ScopedSureBarks() { m_default = m_saved; }
    ScopedSureBarks(const ScopedSureBarks&) = delete;
    ScopedSureBarks& operator=(const ScopedSureBarks&) = delete;

private:
    BarkDefinition& m_default;
    BarkDefinition m_saved;
};

// The actor (through a copy of its definition) has the line for each of the bark types.
inline void GiveBarkLines(Actor& actor, std::initializer_list<const char*> types,
                          const char* line = "bark_test")
{
    auto definition = std::make_shared<ActorDefinition>(*actor.ActorDef);
    for (const char* type : types)
        definition->barks[const_string_ref(type)] = {const_string_ref(line)};
    actor.ActorDef = definition;
    actor.Definition = definition;
}

// Every cell of the ship in the player's sight, where actors may bark.
inline void RevealCells(TileMap& ship)
{
    for (uint32_t& cell : ship.layers[0]->cells)
        cell |= TileCell::kHoleOrNoFog;
}

// Every ship of the world in sight.
inline void RevealCells(World& world)
{
    world.Registry.TileMaps.ForEach([](TileMap& ship) { RevealCells(ship); });
}

} // namespace vek::test
