#pragma once

#include "engine/foundation/math/fpVector2.h"

#include <box2d/b2_math.h>

#include <vector>

class b2Body;

namespace vek {

class TileMap;

// The hull chains' Box2D category: "interior".
constexpr uint16_t kHullCategory = 1024;

// Adds the outlines (pixels from the body's position) to the body as hull chains of the ship: closed
// loops where an outline returns to its start, open chains otherwise, whose end edges run on straight.
// An outline too short for its kind is dropped with a warning.
void AddHullChains(b2Body& body, const TileMap& ship, const std::vector<std::vector<fpVector2>>& outlines);

// Adds copies of the ship's hull chains on `from` to `to`, every vertex moved by `shift` metres.
void CopyHullChains(b2Body& from, b2Body& to, const TileMap& ship, b2Vec2 shift);

// Destroys the ship's hull chains on the body; whether there were any.
bool RemoveHullChains(b2Body& body, const TileMap& ship);

} // namespace vek
