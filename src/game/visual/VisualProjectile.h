#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "game/visual/VisualTrail.h"

#include <memory>
#include <vector>

namespace vek {

class Projectile;
class RigidCharacter;

// A shot's record in the renderer: its drawn position, the character its rig names and its trails.
struct VisualProjectile
{
    explicit VisualProjectile(Projectile& shot) : projectile(&shot) {}

    // Not owned; the record goes with the projectile.
    Projectile* projectile;
    fpVector2 position;
    std::shared_ptr<RigidCharacter> character;
    std::vector<std::shared_ptr<VisualTrail>> trails;
    // Set at the first feed, also when no trail could be made.
    bool trailsMade = false;
};

} // namespace vek
