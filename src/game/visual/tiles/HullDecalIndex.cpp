/*
 * Groups the non-abstract hull decal definitions by priority and by direction bit, so that
 * placement finds its kinds without scanning the table. Get gathers the table's rows on first use,
 * and Build files them and lists the priorities. Both do nothing more once a priority is stored.
 * The lists hold raw pointers, so the definitions must outlive the index.
 */
#include "game/definitions/encounters/HullDecalDefinition.h"
#include "game/visual/tiles/HullDecalPlacement.h"

#include <algorithm>
#include <functional>

namespace vek {

HullDecalIndex& HullDecalIndex::Get()
{
    if (m_byPriority.empty()) {
        const DefinitionTable<HullDecalDefinition>& table = HullDecalDefinition::GetTable();
        List definitions;
        for (size_t i = 0; i < table.GetCount(); ++i) {
            const std::shared_ptr<HullDecalDefinition> row = table.GetAt(i);
            if (!row->IsAbstract())
                definitions.push_back(row.get());
        }
        Build(definitions);
    }
    return *this;
}

void HullDecalIndex::Build(const List& definitions)
{
    if (!m_byPriority.empty())
        return;
    for (const HullDecalDefinition* definition : definitions) {
        m_byPriority[definition->priority].push_back(definition);
        // A definition joins one list per set bit: allowedDirections 5 files it under 1 and 4.
        for (uint32_t bit = 1; bit <= 128; bit <<= 1)
            if ((definition->allowedDirections & bit) != 0)
                m_byDirection[bit].push_back(definition);
    }
    m_priorities.clear();
    for (const auto& [priority, list] : m_byPriority)
        m_priorities.push_back(priority);
    // The unordered map yields its keys in no fixed order.
    std::sort(m_priorities.begin(), m_priorities.end(), std::greater<>());
}

const HullDecalIndex::List& HullDecalIndex::ByDirection(uint32_t bit) const
{
    static const List kNone;
    const auto found = m_byDirection.find(bit);
    return found == m_byDirection.end() ? kNone : found->second;
}

const HullDecalIndex::List& HullDecalIndex::ByPriority(int32_t priority) const
{
    static const List kNone;
    const auto found = m_byPriority.find(priority);
    return found == m_byPriority.end() ? kNone : found->second;
}

} // namespace vek
