#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/text/const_string_ref.h"

#include <cstdint>
#include <vector>

namespace vek {

// One achievement of "Definitions/achievements.dat" (row element "Achievement", stage 1): unlocked once
// every listed counter reaches its target.
class AchievementDefinition : public DefinitionBase_AutoDecl<AchievementDefinition>
{
public:
    struct CounterTarget
    {
        const_string_ref counter;
        int32_t target = 1;
    };

    static DefinitionTable<AchievementDefinition>& GetTable();

    // "Counters" adds its entries to those of the template; with "Inherit" false it replaces them.
    void Parse(const pugi::xml_node& row) override;

    // Carried for the platform's achievement service; the store does not use it.
    int32_t GetPsId() const { return m_psId; }
    const std::vector<CounterTarget>& GetCounters() const { return m_counters; }
    bool IsHidden() const { return m_hidden; }

private:
    int32_t m_psId = -1;
    std::vector<CounterTarget> m_counters;
    bool m_hidden = false;
};

} // namespace vek
