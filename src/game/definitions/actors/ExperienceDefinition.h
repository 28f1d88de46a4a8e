#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <cstdint>
#include <vector>

namespace vek {

// The experience thresholds of one level category ("Definitions/experience.xml", stage 3), looked up by
// the category's name.
class ExperienceDefinition : public DefinitionBase_AutoDecl<ExperienceDefinition>
{
public:
    static DefinitionTable<ExperienceDefinition>& GetTable();

    // "Amounts": integers separated by ';', ':', ',' or spaces, appended after the template's. A part that
    // is not a plain integer throws boost::bad_lexical_cast.
    void Parse(const pugi::xml_node& row) override;

    // In file order.
    const std::vector<int32_t>& GetAmounts() const { return m_amounts; }

private:
    std::vector<int32_t> m_amounts;
};

} // namespace vek
