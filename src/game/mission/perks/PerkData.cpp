/*
 * Makes the runtime object of a perk from the perk's name. The name leads to a definition, the
 * definition's class to a creator in one map shared by the whole process, and the creator to an
 * object that holds the definition. The map has to be filled before the first perk is made, or the
 * lookup ends in null.
 */
#include "game/mission/perks/PerkData.h"

#include "game/definitions/actors/PerkDefinition.h"
#include "game/mission/perks/PerkDataChargebeam.h"
#include "game/mission/perks/PerkDataLeader.h"
#include "game/mission/perks/PerkDataPassive.h"

#include <unordered_map>
#include <utility>

namespace vek {
namespace {

// Written at start-up only; read from then on.
std::unordered_map<std::string, PerkData::Creator>& Creators()
{
    // Built on first use, so registration does not depend on the order in which static objects are
    // initialised.
    static std::unordered_map<std::string, PerkData::Creator> creators;
    return creators;
}

template <class Kind> void Register(const char* perkClass)
{
    PerkData::RegisterType(perkClass, [](std::shared_ptr<const PerkDefinition> definition) {
        return std::make_shared<Kind>(std::move(definition));
    });
}

} // namespace

PerkData::PerkData(std::shared_ptr<const PerkDefinition> definition) : Definition(std::move(definition)) {}

PerkData::~PerkData() = default;

std::shared_ptr<PerkData> PerkData::Create(std::string_view perkName)
{
    std::shared_ptr<const PerkDefinition> definition = PerkDefinition::GetTable().Find(perkName);
    if (!definition)
        return nullptr;
    const auto creator = Creators().find(definition->perkClass.c_str());
    if (creator == Creators().end())
        return nullptr;
    // The class has been looked up by now, so the definition may be moved into the new perk.
    return creator->second(std::move(definition));
}

void PerkData::RegisterType(const std::string& perkClass, Creator creator)
{
    Creators()[perkClass] = std::move(creator);
}

void PerkData::RegisterTypes()
{
    // Our content's classes, whose effects live in their definitions.
    Register<PerkDataPassive>("PerkStatChange");
    // Shares its kind with the class above, so a cast cannot tell the two apart; their definitions
    // can.
    Register<PerkDataPassive>("PerkWhileModified");
    Register<PerkDataChargebeam>("PerkChargebeam");
    Register<PerkDataFlanker>("PerkFlanker");
    Register<PerkDataLeader>("PerkLeader");
}

} // namespace vek
