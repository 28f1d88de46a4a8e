#include "game/mission/perks/PerkSimulator.h"

#include "engine/foundation/text/StringUtils.h"
#include "engine/foundation/text/ValueParsing.h"
#include "game/definitions/actors/PerkDefinition.h"
#include "game/world/entities/Actor.h"

#include <string>

namespace vek {

bool PerkSimulator::GetChargeBeamSteps(const Actor& actor, std::vector<int32_t>& steps) const
{
    steps.clear();
    for (const std::shared_ptr<PerkData>& perk : actor.Perks) {
        if (!perk || !perk->Definition || perk->Definition->GetName().view() != "chargebeam" ||
            !dynamic_cast<const PerkDataChargebeam*>(perk.get()))
            continue;
        const std::string list = perk->Definition->properties.GetString("ChargeStepDamage", std::string());
        for (const std::string& part : Tokenize(list, ";"))
            steps.push_back(ParseInt(part.c_str()));
        return true;
    }
    return false;
}

} // namespace vek
