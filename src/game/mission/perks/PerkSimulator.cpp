/*
 * Answers questions about an actor's charge perk without keeping any state. Each query looks the
 * perk up in the actor's list again, and the step queries parse a list of numbers from its
 * definition every time. The charges then serve as a one-based position in that list.
 */
#include "game/mission/perks/PerkSimulator.h"

#include "engine/foundation/text/StringUtils.h"
#include "engine/foundation/text/ValueParsing.h"
#include "game/definitions/actors/PerkDefinition.h"
#include "game/world/entities/Actor.h"

#include <algorithm>
#include <string>

namespace vek {

namespace {

// Both the definition's name and the runtime kind must fit, and the first such perk wins. The
// pointer belongs to the actor's list and is valid as long as the perk stays there.
const PerkDataChargebeam* FindChargePerk(const Actor& actor)
{
    for (const std::shared_ptr<PerkData>& perk : actor.Perks)
        if (perk && perk->Definition && perk->Definition->GetName().view() == "chargebeam")
            if (const auto* charge = dynamic_cast<const PerkDataChargebeam*>(perk.get()))
                return charge;
    return nullptr;
}

bool ReadSteps(const Actor& actor, const char* property, std::vector<int32_t>& steps)
{
    // Emptied before the perk is looked for, so after a false return the caller sees no old
    // values.
    steps.clear();
    const PerkDataChargebeam* perk = FindChargePerk(actor);
    if (!perk)
        return false;
    const std::string list = perk->Definition->properties.GetString(property, std::string());
    for (const std::string& part : Tokenize(list, ";"))
        steps.push_back(ParseInt(part.c_str()));
    return true;
}

int32_t CurrentStep(const Actor& actor, const char* property)
{
    std::vector<int32_t> steps;
    const PerkDataChargebeam* perk = FindChargePerk(actor);
    // Charges below 1 must stop here, as a negative count would wrap to a huge size_t; an empty
    // list would make the index below wrap too.
    if (!perk || perk->Charges < 1 || !ReadSteps(actor, property, steps) || steps.empty())
        return 0;
    // With steps 10, 20 and 35, 2 charges read index 1 and give 20; 5 charges are cut to 3 and
    // give 35.
    return steps[std::min(static_cast<size_t>(perk->Charges), steps.size()) - 1];
}

constexpr const char* kDamageSteps = "ChargeStepDamage";
constexpr const char* kHealSteps = "ChargeStepHeal";

} // namespace

int32_t PerkSimulator::GetChargeLevel(const Actor& actor)
{
    const PerkDataChargebeam* perk = FindChargePerk(actor);
    return perk ? perk->Charges : 0;
}

int32_t PerkSimulator::GetChargeStepCount(const Actor& actor)
{
    std::vector<int32_t> damage, heal;
    // The results can be ignored: without the perk both lists stay empty and the count becomes 0.
    ReadSteps(actor, kDamageSteps, damage);
    ReadSteps(actor, kHealSteps, heal);
    return static_cast<int32_t>(std::max(damage.size(), heal.size()));
}

bool PerkSimulator::GetChargeBeamSteps(const Actor& actor, std::vector<int32_t>& steps)
{
    return ReadSteps(actor, kDamageSteps, steps);
}

bool PerkSimulator::GetChargeHealSteps(const Actor& actor, std::vector<int32_t>& steps)
{
    return ReadSteps(actor, kHealSteps, steps);
}

int32_t PerkSimulator::GetChargeBeamDamage(const Actor& actor)
{
    return CurrentStep(actor, kDamageSteps);
}

int32_t PerkSimulator::GetChargeHealAmount(const Actor& actor)
{
    return CurrentStep(actor, kHealSteps);
}

} // namespace vek
