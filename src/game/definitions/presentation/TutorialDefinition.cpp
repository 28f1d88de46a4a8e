/*
 * Builds a tutorial's indicator sets from XML and picks the set that suits an input device. Parse
 * turns each "Indicators" element into a set, and the two lookups search those sets later.
 * FindIndicatorSet returns a pointer into IndicatorSets, so it is good only until the sets change,
 * while FindIndicatorsWithFilter builds on it and returns copies.
 */
#include "game/definitions/presentation/TutorialDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"
#include "engine/runtime/input/InputDevice.h"

#include <algorithm>

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<TutorialDefinition> g_table("Tutorials", "Tutorial", "Name", "Definitions/tutorials.xml", 3);

// Every attribute but the required two starts empty, never from a template.
TutorialDefinition::Indicator ReadIndicator(const pugi::xml_node& element, int32_t inputFlavor)
{
    TutorialDefinition::Indicator indicator;
    indicator.Action = GetRequiredAttribute(element, "Action").value();
    indicator.Text = GetRequiredAttribute(element, "Text").value();
    indicator.Filter = ReadAttributeString(element, "Filter", "");
    indicator.HighlightAbility = ReadAttributeString(element, "HighlightAbility", "");
    indicator.Life = ReadAttributeFloat(element, "Life", 0.0f);
    indicator.Offset = ReadAttributeVector2(element, "Offset", fpVector2{0.0f, 0.0f});
    // Copied from the set, so that an indicator still tells its device kind once it is copied out
    // of the set.
    indicator.InputFlavor = inputFlavor;
    indicator.TextOnTarget = ReadAttributeBool(element, "TextOnTarget", false);
    return indicator;
}

} // namespace

const DefinitionTable<TutorialDefinition>& TutorialDefinition::GetTable()
{
    return g_table;
}

void TutorialDefinition::Parse(const pugi::xml_node& row)
{
    for (const pugi::xml_node element : row.children("Indicators")) {
        IndicatorSet set;
        // A missing attribute reaches the name lookup as an empty string, since value() never
        // returns null.
        set.InputFlavor = static_cast<int32_t>(InputDeviceFromName(element.attribute("InputFlavor").value()));
        for (const pugi::xml_node indicator : element.children("Indicator"))
            set.Indicators.push_back(ReadIndicator(indicator, set.InputFlavor));
        // Added only when complete, so a failing indicator leaves no half-filled set behind.
        IndicatorSets.push_back(std::move(set));
    }
}

const std::vector<TutorialDefinition::Indicator>*
TutorialDefinition::FindIndicatorSet(int32_t inputFlavor) const
{
    if (IndicatorSets.empty())
        return nullptr;
    // The first set is the fallback, so the order in the file matters. With sets of kinds 1 and 2,
    // asking for 2 gives the second and asking for 3 gives the first.
    auto chosen = IndicatorSets.begin();
    if (IndicatorSets.size() > 1) {
        const auto match =
            std::find_if(IndicatorSets.begin(), IndicatorSets.end(),
                         [inputFlavor](const IndicatorSet& set) { return set.InputFlavor == inputFlavor; });
        if (match != IndicatorSets.end())
            chosen = match;
    }
    // An empty set does not fall through to another one. A caller that gets a pointer can count on
    // at least one indicator.
    return chosen->Indicators.empty() ? nullptr : &chosen->Indicators;
}

std::vector<TutorialDefinition::Indicator>
TutorialDefinition::FindIndicatorsWithFilter(std::string_view filter, int32_t inputFlavor) const
{
    std::vector<Indicator> found;
    // An empty filter selects the indicators that have no filter, not all of them.
    if (const std::vector<Indicator>* indicators = FindIndicatorSet(inputFlavor))
        std::copy_if(indicators->begin(), indicators->end(), std::back_inserter(found),
                     [filter](const Indicator& indicator) { return indicator.Filter == filter; });
    return found;
}

} // namespace vek
