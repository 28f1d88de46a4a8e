#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"
#include "game/actions/Action.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vek {

class GameObject;
class Simulator;
class World;
struct GraphNode;
struct TilePath;

// Uses what stands on the actor's tile or was chosen for it: an object, a shop item, a talk or a recruit
// offer. Its availability check also names the target and its price for the HUD's prompt; while a talk it
// started plays, the actor steps back so that both speakers stand two tiles apart and face each other.
class ActionActivate : public Action
{
public:
    // The facing waits this long once the actor stands still.
    static constexpr float kFacingDelay = 0.12f;

    using Action::Action;

    bool CanPerform(const AIActorContext& context) override;
    void Begin(ActionContext& context) override;
    bool HandleInput(UserInput&, ActionContext&) override { return false; }
    void UpdateSelected(float, ActionContext& context) override;
    void UpdatePerform(float dt, ActionContext& context) override;
    void End(ActionContext& context) override;

    // The object with the target id, else the best interactable at the tile.
    GameObject* FindTarget(Simulator& owner, World& world, iVector2 tile, const Actor& actor) const;
    // The verb and price line of a character's recruit offer or a shop object's item.
    std::string GetPriceText(Simulator& owner, World& world, const GameObject& target) const;
    // The tile `steps` steps away from the node that way, blocked by locked doors; none when a step has
    // no node.
    static std::optional<iVector2> StepAway(Simulator& owner, const GraphNode& from, iVector2 direction,
                                            int32_t steps);
    static bool PathHasStepKind(const TilePath& path, int32_t kind);

    // Set from outside before the action is selected; 0 for none.
    uint32_t Target = 0;
    // Taken once the actor stands still; (0, 0) for none.
    fpVector2 PendingFacing{0.0f, 0.0f};
    float FacingDelay = 0.0f;
    uint32_t TalkTarget = 0;
    bool TalkPending = false;

private:
    GameObject* FindChosenTarget(const World& world) const;
    void PlaceForTalk(ActionContext& context);
};

} // namespace vek
