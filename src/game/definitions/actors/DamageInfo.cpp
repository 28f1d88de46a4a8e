#include "game/definitions/actors/DamageInfo.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/definitions/XmlReaders.h"

#include <boost/format.hpp>

namespace vek {

namespace {

// The file format stores "CritFactor" as written but the record keeps one minus it, and a written value
// equal to the record's current (already converted) value counts as absent. So a derived row that repeats
// its template's stored value keeps it, while one repeating the template's written value converts it
// again. Content relies on this, so it stays, but the surprising case is logged.
float ReadCritFactor(const pugi::xml_node& element, float current, std::string_view rowName)
{
    const float written = ReadChildFloat(element, "CritFactor", current);
    if (written != current)
        return 1.0f - written;
    if (element.child("CritFactor"))
        LogHandler::Log(
            LogChannel::kDefinitions, LogHandler::kWarning,
            (boost::format("Definition '%1%' (%2%): CritFactor %3% equals the current crit factor, "
                           "which is kept unconverted") %
             rowName % GetNodePath(element) % written)
                .str());
    return current;
}

} // namespace

void DamageInfo::Parse(const pugi::xml_node& element, std::string_view rowName)
{
    amount = ReadChildInt(element, "Amount", amount);
    amountExtra = ReadChildInt(element, "AmountExtra", amountExtra);
    damageMultiplier = ReadChildFloat(element, "DamageMultiplier", damageMultiplier);
    damageType = ReadChildName(element, "DamageType", damageType);
    damageMaterialType = ReadChildName(element, "DamageMaterialType", damageMaterialType);
    damageRadius = ReadChildFloat(element, "DamageRadius", damageRadius);
    damageRadiusFalloff = ReadChildBool(element, "DamageRadiusFalloff", damageRadiusFalloff);
    canDirectKill = ReadChildBool(element, "CanDirectKill", canDirectKill);
    canCrit = ReadChildBool(element, "CanCrit", canCrit);
    critFactor = ReadCritFactor(element, critFactor, rowName);
    critAmount = ReadChildInt(element, "CritAmount", critAmount);
    modifierFactor = ReadChildFloat(element, "ModifierFactor", modifierFactor);
    displaySeparately = ReadChildBool(element, "DisplaySeparately", displaySeparately);
    for (const pugi::xml_node hit : element.children("OnHit")) {
        DamageOnHit& entry = onHit.emplace_back();
        entry.applyModifier = ReadAttributeName(hit, "ApplyModifier", entry.applyModifier);
        entry.applyModifierChance = ReadAttributeFloat(hit, "ApplyModifierChance", entry.applyModifierChance);
    }
}

} // namespace vek
