/*
 * Finds the data of an actor's perk by the perk's name and returns it as the wanted type. The
 * three public functions differ only in that type and share one search.
 */
#include "game/actions/PerkDataLookups.h"

#include "game/definitions/actors/PerkDefinition.h"
#include "game/mission/perks/PerkDataChargebeam.h"
#include "game/mission/perks/PerkDataLeader.h"
#include "game/mission/perks/PerkDataPassive.h"
#include "game/world/entities/Actor.h"

namespace vek {
namespace {

template <class Kind> Kind* FindPerkData(const Actor& actor, std::string_view perkName)
{
    // The search ends at the first perk of that name: if it is of another kind, the cast gives
    // null and later perks are not tried. The pointer returned does not own the data.
    for (const std::shared_ptr<PerkData>& perk : actor.Perks)
        if (perk && perk->Definition && perk->Definition->GetName().view() == perkName)
            return dynamic_cast<Kind*>(perk.get());
    return nullptr;
}

} // namespace

PerkDataFlanker* FindPerkDataFlanker(PerkSimulator&, const Actor& actor, std::string_view perkName)
{
    return FindPerkData<PerkDataFlanker>(actor, perkName);
}

PerkDataLeader* FindPerkDataLeader(PerkSimulator&, const Actor& actor, std::string_view perkName)
{
    return FindPerkData<PerkDataLeader>(actor, perkName);
}

PerkDataChargebeam* FindPerkDataChargebeam(PerkSimulator&, const Actor& actor, std::string_view perkName)
{
    return FindPerkData<PerkDataChargebeam>(actor, perkName);
}

} // namespace vek
