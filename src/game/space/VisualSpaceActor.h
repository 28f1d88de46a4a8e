#pragma once

#include "engine/foundation/math/fpRect.h"

#include <memory>
#include <string>

namespace vek {

class RigidCharacter;
class RigidCharacterFactory;
class SpaceActor;
class SpaceCharacterDefinition;

// How one ship on the map is drawn: its figure, mirrored by its facing and turned by its heading, and its
// bounds relative to the ship for culling.
struct VisualSpaceActor
{
    static constexpr const char* kIdle = "Idle";
    static constexpr const char* kMove = "Move";

    // Without a figure the bounds are the ship's position with no size.
    static VisualSpaceActor Make(SpaceActor& actor, RigidCharacterFactory& characters);

    // time: seconds of the visual map, for the hovering.
    void Update(float time, float dt);
    // The bounds placed at the ship.
    fpRect GetPlacedBounds() const;

    SpaceActor* actor = nullptr;
    std::shared_ptr<const SpaceCharacterDefinition> definition;
    std::shared_ptr<RigidCharacter> character;
    // The clip last started.
    std::string animation;
    fpRect bounds;
    bool visible = false;

private:
    void TakeBounds();
};

} // namespace vek
