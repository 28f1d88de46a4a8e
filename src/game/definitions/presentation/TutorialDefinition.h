#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/math/fpVector2.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

// The on-screen indicators of a tutorial, one set per input device kind ("Definitions/tutorials.xml",
// stage 3).
class TutorialDefinition : public DefinitionBase_AutoDecl<TutorialDefinition>
{
public:
    struct Indicator
    {
        std::string Action;
        std::string Text;   // text id
        std::string Filter; // the situation it belongs to, such as "at_target"; empty for the plain one
        std::string HighlightAbility;
        float Life = 0.0f;
        fpVector2 Offset{0.0f, 0.0f};
        int32_t InputFlavor = 0; // the set's
        bool TextOnTarget = false;
    };
    struct IndicatorSet
    {
        int32_t InputFlavor = 0; // InputDeviceEnum; 0 for any device
        std::vector<Indicator> Indicators;
    };

    static const DefinitionTable<TutorialDefinition>& GetTable();

    // Each "Indicators" element adds a set after the template's; an "Indicator" without "Action" or "Text"
    // fails the row.
    void Parse(const pugi::xml_node& row) override;

    // The indicators of the set for that input device kind: the only set whatever its kind, else the first
    // set of that kind, else the first set. Null when there is no set or the chosen one is empty.
    const std::vector<Indicator>* FindIndicatorSet(int32_t inputFlavor) const;
    // Copies of the chosen set's indicators whose filter is exactly the word, in set order.
    std::vector<Indicator> FindIndicatorsWithFilter(std::string_view filter, int32_t inputFlavor) const;

    std::vector<IndicatorSet> IndicatorSets;
};

} // namespace vek
