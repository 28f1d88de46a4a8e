#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/math/EasedCountdown.h"
#include "engine/foundation/math/fpVector2.h"
#include "game/world/entities/Entity.h"

#include <memory>
#include <string>

namespace vek {

class WorldTextDefinition;

// A floating text of the battle, such as a damage number. Its record is the entity base record; the
// entity list does not take it back from a save.
class WorldText : public Entity
{
public:
    WorldText(std::shared_ptr<const WorldTextDefinition> definition, Random& random);

    std::string text;
    fpVector2 velocity;
    Color4 color;
    std::string iconName;
    float currentScale = 1.0f;
    // Seconds; not shown while positive.
    float delay = 0.0f;
    float scaleTimer = 0.0f;
    float popTimer = 0.0f;
    EasedCountdown fade;
    // While attached: how far the text has moved from its place above the entity.
    fpVector2 accumulatedOffset;
    uint32_t attachedEntityId = 0; // 0 for none
    const std::shared_ptr<const WorldTextDefinition> definition;
};

} // namespace vek
