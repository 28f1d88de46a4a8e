/*
 * Breaks an attack's damage down into the two detail columns and the total below them.
 * ShowDamageDetails starts from the attack's own stats and sends the current action's, the
 * weapon's and the manual perks' modifiers through Apply in that order, all working on the same
 * running stats. Apply measures what a modifier changed and books it in the Breakdown, either in
 * the base line or as a line of its own. Names and values are built in step, line for line, so a
 * line added to one column needs its partner in the other.
 */
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/ui/widgets/Label.h"
#include "game/actions/attacks/AttackStats.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/PerkDefinition.h"
#include "game/hud/ActionsUI.h"
#include "game/hud/GameUIComponents.h"
#include "game/mission/perks/PerkData.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <boost/format.hpp>

#include <algorithm>
#include <string>
#include <string_view>

namespace vek {
namespace {

// The names column's width when there is no names label.
constexpr float kNamesWidth = 100.0f;

std::string Line(const_string_ref key)
{
    return LocalizationHandler::LineOrKey(key.c_str());
}

// "a" or "a-b" for a range of a to a + extra.
std::string Range(int32_t amount, int32_t extra)
{
    return std::to_string(amount) + (extra != 0 ? "-" + std::to_string(amount + extra) : "");
}

// The running sums of the breakdown: what goes into the base line, what shows on its own.
struct Breakdown
{
    const Font* font = nullptr;
    float width = kNamesWidth;
    int32_t baseAmount = 0;
    // The extra is the reach above the amount, not the upper end: 10 with an extra of 5 reads as
    // 10-15.
    int32_t baseExtra = 0;
    int32_t separateAmount = 0;
    int32_t separateExtra = 0;
    std::string names;
    std::string values;
};

// Tells Apply which test decides that a modifier counts and which sum takes an amount shown on its
// own line.
enum class Source
{
    kAction,
    kWeapon,
    kPerk,
};

void Apply(Breakdown& sums, DamageInfo& stats, const DamageInfo& modifier, int32_t amount0, int32_t extra0,
           Source source, const std::string& name)
{
    // What gets booked is the difference before and after the call, not the modifier's raw
    // numbers.
    const int32_t oldAmount = stats.amount, oldExtra = stats.amountExtra;
    AttackStats::ApplyModifier(stats, modifier, amount0, extra0);
    const int32_t amount = stats.amount - oldAmount, extra = stats.amountExtra - oldExtra;
    // The action's and the perks' records count by their own extra, the weapon's by the change it made.
    const bool counts = amount != 0 || (source == Source::kWeapon ? extra != 0 : modifier.amountExtra != 0);
    if (!counts)
        return;
    if (!modifier.displaySeparately) {
        sums.baseAmount += amount;
        sums.baseExtra += extra;
        return;
    }
    sums.names += name + "\n";
    // The padding drops the value to the last line of a wrapped name, so that the next pair starts
    // level in both columns.
    sums.values +=
        ActionsUI::MakeWrapPadding(sums.font, name, sums.width) + "+" + Range(amount, extra) + "\n";
    // A perk with its own line raises just the top of the total: on a base of 10-15 a change of +3
    // gives 10-18, while the same change from the action or the weapon gives 13-18.
    if (source == Source::kPerk) {
        sums.separateExtra += amount + extra;
    } else {
        sums.separateAmount += amount;
        sums.separateExtra += extra;
    }
}

} // namespace

void ActionsUI::ShowDamageDetails(const Actor& actor, const char* attack)
{
    // The attack must not be null, since a string_view is built from it. "Default" selects the
    // damage title and allows the ammunition line; other names get the melee title.
    const bool shot = std::string_view(attack) == "Default";
    DamageInfo stats = GetAttackStats(actor, const_string_ref(attack));
    const int32_t amount0 = stats.amount, extra0 = stats.amountExtra;
    Breakdown sums;
    sums.baseAmount = amount0;
    sums.baseExtra = extra0;
    // Without this label the font stays null, which turns the wrap padding off.
    if (Label* names = m_description.detailNames) {
        sums.font = names->GetFont();
        sums.width = names->GetScreenRect().width;
    }

    if (actor.CurrentAction) {
        const ActionDefinition& definition = *actor.CurrentAction->Definition;
        Apply(sums, stats, definition.damage, amount0, extra0, Source::kAction,
              Line(definition.localizedNameId));
    }
    if (Actor::CanUseWeaponAttacks(actor))
        if (const auto found = actor.DamageModifiers.find(const_string_ref(attack));
            found != actor.DamageModifiers.end())
            for (const Actor::DamageModifier& modifier : found->second)
                Apply(sums, stats, modifier.Damage, amount0, extra0, Source::kWeapon, Line(modifier.Source));
    if (m_game != nullptr && m_game->world.FindPersonaState(actor) != nullptr)
        for (const std::shared_ptr<PerkData>& perk : actor.Perks) {
            const PerkDefinition* definition = perk ? perk->Definition.get() : nullptr;
            if (definition == nullptr || !definition->manual)
                continue;
            const auto found = definition->changes.damage.find(const_string_ref(attack));
            if (found != definition->changes.damage.end())
                Apply(sums, stats, found->second, amount0, extra0, Source::kPerk,
                      Line(definition->localizedNameId));
        }

    std::string names = std::move(sums.names), values = std::move(sums.values);
    if (shot && actor.ShotsPerClip > 1) {
        // Outside kActionPerforming the coming shot is counted in: with 2 of 6 fired the line
        // reads 3/6, and 2/6 while performing.
        const int32_t shots = actor.ShotsFired + (actor.ActionState == Actor::kActionPerforming ? 0 : 1);
        names += Line("term_ammo");
        values += (boost::format("%1%/%2%") % shots % actor.ShotsPerClip).str();
    }
    if (stats.critAmount >= 1 && stats.critFactor < 1.0f && stats.canCrit) {
        // A factor of 0.75 reads as 25%; the clamp holds a negative factor at 100%.
        const int percent = std::clamp(static_cast<int>((1.0f - stats.critFactor) * 100.0f), 0, 100);
        names = Line("term_critical") + " (" + std::to_string(percent) + "%)\n" + names;
        values = "+" + std::to_string(stats.critAmount) + "\n" + values;
    }
    // Prepended after the critical line, so the columns read damage, critical, separate modifiers,
    // ammunition.
    names = Line(shot ? "term_damage" : "term_melee") + "\n" + names;
    values = "  " + Range(sums.baseAmount, sums.baseExtra) + "\n" + values;

    const DescriptionWidgets& d = m_description;
    if (d.detailNames != nullptr)
        d.detailNames->SetText(names);
    if (d.detailValues != nullptr)
        d.detailValues->SetText(values);
    if (d.totalName != nullptr)
        d.totalName->SetTextId("term_damage_total");
    // The critical bonus widens the upper end alone: base 10-12, a separate weapon bonus of 3 and
    // a critical bonus of 5 total 13-20.
    if (d.totalValue != nullptr)
        d.totalValue->SetText("  " +
                              Range(sums.baseAmount + sums.separateAmount,
                                    sums.baseExtra + sums.separateExtra + stats.critAmount) +
                              "\n");
}

} // namespace vek
