#pragma once

#include "game/world/entities/Entity.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace vek {

class InputArchive;
class OutputArchive;

// Makes an empty ship tile map for a saved one to load into, with the generator given.
using TileMapMaker = std::function<std::unique_ptr<Entity>(Random& random)>;

// The entities of a battle in a save: a version, a count, then per entity its type number, its definition
// name (empty for tile maps, ladders and shapes) and its own record. Shots and floating texts are left
// out: they are never read back.
void SaveEntityList(OutputArchive& out, std::span<const Entity* const> entities);

// Builds every saved entity from the definition tables and reads its record. Nothing is returned unless
// the whole list reads: every fault throws InputArchive::CorruptData ("Invalid entity type",
// "Invalid entity definition" and the records' own). Without `makeTileMap` a saved tile map is refused. The
// entities are made with the generator (their saved random values then replace its draws).
std::vector<std::unique_ptr<Entity>> LoadEntityList(InputArchive& in, const TileMapMaker& makeTileMap,
                                                    Random& random);

} // namespace vek
