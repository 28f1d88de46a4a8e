/*
 * Reads action rows into a table and parses the mask of game states in which an action is
 * available. Parse first numbers the record and settles its two text ids, which start afresh from
 * the row's name. The remaining scalar fields keep their held values where the row gives nothing,
 * which is how an override row changes a few of them. The read counter is shared by all records,
 * so the numbers follow the order of reading.
 */
#include "game/definitions/actors/ActionDefinition.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/text/ValueParsing.h"
#include "engine/foundation/definitions/XmlReaders.h"
#include "engine/runtime/input/UserInput.h"
#include "game/definitions/fields/WordTable.h"

#include <boost/format.hpp>

#include <string>

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<ActionDefinition> g_table("ActionDefinitions", "Action", "Name", "Definitions/actions.xml",
                                          3);

// Numbers every action row read in this run; never reset, so reloading continues the numbering.
int32_t g_readCounter = 0;

constexpr WordValue<uint32_t> kGameStateWords[] = {
    {"tactics", kGameStateTactics},
    {"roaming", kGameStateRoaming},
};

// Returns a view into the given text, so it lives no longer than that text. In " roaming " the
// first letter is at 1 and the last at 7, which gives a length of 7 - 1 + 1 = 7. Text of white
// space alone gives an empty view.
std::string_view TrimWhiteSpace(std::string_view text)
{
    constexpr std::string_view kWhiteSpace = " \t\n\r";
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

// Each id is reset from the row's name on every read; an override row that names none loses its base
// row's own id, which is kept so but worth a line in the log.
const_string_ref ReadTextId(const pugi::xml_node& row, const char* element, const_string_ref current,
                            const std::string& reset, bool isOverride, const std::string& rowName)
{
    const const_string_ref resetId(reset);
    // Warns only when an id is really lost: an override row without the element whose held id
    // differs from the one made from the name.
    if (isOverride && !row.child(element) && current != resetId)
        LogHandler::Log(LogChannel::kDefinitions, LogHandler::kWarning,
                        (boost::format("Action override '%1%' gives no %2%, so '%3%' is replaced by '%4%'") %
                         rowName % element % current % reset)
                            .str());
    // The fallback is the reset id and not current, which is what drops the held id.
    return ReadChildName(row, element, resetId);
}

} // namespace

// "any" and "none" count only as the whole text; the word table used for lists holds neither.
// "tactics;roaming" gives 1 | 2 = 3.
uint32_t ParseGameStateMask(std::string_view text)
{
    const std::string_view trimmed = TrimWhiteSpace(text);
    if (trimmed == "any")
        return kGameStateAny;
    if (trimmed.empty() || trimmed == "none")
        return kGameStateNone;
    // The view need not end in a null character, so the length is passed along with the pointer.
    return ParseFlagList(const_string_range(trimmed.data(), trimmed.size()), kGameStateWords);
}

const DefinitionTable<ActionDefinition>& ActionDefinition::GetTable()
{
    return g_table;
}

void ActionDefinition::Parse(const pugi::xml_node& row)
{
    // The first row read gets 0. A record that is parsed again, as for an override, takes a new
    // number and gives up its old one.
    index = g_readCounter++;
    const std::string name = GetName().str();
    // Affects only the warning in ReadTextId; the fields are read the same way for both kinds of
    // row.
    const bool isOverride = ParseBool(row.attribute("Override").value());
    // A row named "reload" that gives no ids ends up with "action_reload" and
    // "action_reload_desc".
    localizedNameId = ReadTextId(row, "LocalizedNameId", localizedNameId, "action_" + name, isOverride, name);
    localizedDescriptionId = ReadTextId(row, "LocalizedDescId", localizedDescriptionId,
                                        "action_" + name + "_desc", isOverride, name);
    // From here on the held value is the fallback, so the verb id, unlike the two ids above,
    // survives a row that does not name it.
    actionClass = ReadChildName(row, "Class", actionClass);
    type = ReadChildName(row, "Type", type);
    localizedVerbId = ReadChildName(row, "LocalizedVerbId", localizedVerbId);
    icon = ReadChildName(row, "Icon", icon);
    const pugi::xml_node animation = row.child("AnimationInput");
    selectAnimationInput = ReadAttributeName(animation, "Select", selectAnimationInput);
    performAnimationInput = ReadAttributeName(animation, "Perform", performAnimationInput);
    displayDamageDetails = ReadChildName(row, "DisplayDamageDetails", displayDamageDetails);
    selectSound = ReadChildName(row, "SelectSound", selectSound);
    performSound = ReadChildName(row, "PerformSound", performSound);
    const pugi::xml_node effect = row.child("PerformEffect");
    performEffect = ReadAttributeName(effect, "Name", performEffect);
    performEffectBone = ReadAttributeName(effect, "Bone", performEffectBone);
    inputAction = ReadChildName(row, "InputAction", inputAction);
    // "State" is tested by itself because TriggerKindFromName takes no fallback. A row that
    // changes the input action without giving a state keeps the held trigger.
    if (const pugi::xml_attribute state = row.child("InputAction").attribute("State"))
        inputTrigger = TriggerKindFromName(state.value());
    cooldown = ReadChildInt(row, "Cooldown", cooldown);
    usesPerMission = ReadChildInt(row, "UsesPerMission", usesPerMission);
    free = ReadChildBool(row, "Free", free);
    blocking = ReadChildBool(row, "Blocking", blocking);
    stationary = ReadChildBool(row, "Stationary", stationary);
    applyDamageBonuses = ReadChildBool(row, "ApplyDamageBonuses", applyDamageBonuses);
    alertsEnemies = ReadChildBool(row, "AlertsEnemies", alertsEnemies);
    displayNameOnPerform = ReadChildBool(row, "DisplayNameOnPerform", displayNameOnPerform);
    showPathUI = ReadChildBool(row, "ShowPathUI", showPathUI);
    holdCamera = ReadChildFloat(row, "HoldCamera", holdCamera);
    delayGrayedOut = ReadAttributeBool(row.child("HoldCamera"), "DelayGrayedOut", delayGrayedOut);
    isBaseAction = ReadChildBool(row, "IsBaseAction", isBaseAction);
    showHealthBars = ReadChildBool(row, "ShowHealthBars", showHealthBars);
    hideCancelButton = ReadChildBool(row, "HideCancelButton", hideCancelButton);
    useCover = ReadChildBool(row, "UseCover", useCover);
    // A missing element keeps the held mask, but an empty one parses to kGameStateNone and makes
    // the action available in no state.
    if (const pugi::xml_node states = row.child("GameState"))
        gameStates = ParseGameStateMask(states.child_value());
    if (const pugi::xml_node damageElement = row.child("Damage"))
        damage.Parse(damageElement, name);
    properties.ReadXml(row, "Property");
}

} // namespace vek
