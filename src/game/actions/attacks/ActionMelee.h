#pragma once

#include "game/actions/Action.h"
#include "game/actions/attacks/ActionTargetList.h"

#include <cstdint>
#include <unordered_set>

namespace vek {

// Punches an adjacent target: "ExtraAttacks" more blows on it and, for an attacker whose definition has
// "MeleeSurround", on every listed target in turn. Each blow lands "MeleeAttack" "Delay" seconds after the
// punch starts; the struck actor may dodge it ("DodgeMelee") and hurts the attacker back
// ("MeleeReturnDamage") either way.
class ActionMelee : public Action, public ActionTargetList
{
public:
    // How long after a blow an attacker still in the punch animation is taken to be out of it.
    static constexpr float kPunchStateTimeout = 3.0f;
    // From how long after a blow the animation is told, every frame, to finish the punch.
    static constexpr float kPunchDoneAfter = 2.0f;

    using Action::Action;

    // Unavailable while a blow is pending, and without an adjacent enemy when "RequireMeleeTargets".
    bool CanPerform(const AIActorContext& context) override;
    void Begin(ActionContext& context) override;
    bool HandleInput(UserInput& input, ActionContext& context) override;
    // The AI order's target, confirmed; an AI attacker never strikes around.
    void AutoConfirm(ActionContext& context) override;
    void Confirm(ActionContext& context) override;
    void UpdateSelected(float dt, ActionContext& context) override;
    void UpdatePerform(float dt, ActionContext& context) override;
    void End(ActionContext& context) override;

    // The selected target, 0 for none; the battle renderer marks it.
    uint32_t GetTargetIndex() const { return SelectedTarget; }
    // Turns the attacker's facing towards the current target.
    void FaceTarget(ActionContext& context);
    // Starts a blow on the current target.
    void Punch(ActionContext& context);

    uint32_t CurrentTarget = 0;
    // Seconds; from "Delay" down to the blow at 0, then on below 0 while the animation finishes.
    float PunchTimer = 0.0f;
    int32_t ExtraAttacksLeft = 0;
    // Struck during this performance.
    std::unordered_set<uint32_t> HitSet;

private:
    void LandBlow(ActionContext& context);
    // True when the performance goes on with another blow.
    bool PunchNext(ActionContext& context);

    // The punch started and its blow has not landed yet, so that a timer resting on 0 strikes once.
    bool m_blowPending = false;
};

} // namespace vek
