/*
 * Maps names to their positions in the list given to Build, using three parallel arrays indexed by
 * slot. Build inserts through the same probing that SlotOf later follows, and Find turns the slot
 * into the stored position.
 */
#include "engine/graphics/characters/StringHashTable.h"

#include <utility>

namespace vek {

uint32_t StringHashTable::Hash(std::string_view name)
{
    uint32_t h = 0;
    // The cast keeps bytes above 127 positive where char is signed; "a" alone hashes to
    // 0x9E377A1A.
    for (const char ch : name)
        h ^= h * 64u + static_cast<uint8_t>(ch) + h / 4u + 0x9E3779B9u;
    return h;
}

bool StringHashTable::Build(const std::vector<std::string>& names)
{
    size_t capacity = 8;
    // Four names fit in 8 slots, five need 16. A power of two lets a mask replace the modulo.
    while (capacity < 2 * names.size())
        capacity *= 2;
    m_keys.assign(capacity, std::string());
    m_values.assign(capacity, -1);
    m_distances.assign(capacity, kEmpty);
    for (size_t i = 0; i < names.size(); ++i) {
        // Searches the names placed so far, so the arrays must already be reset.
        if (Find(names[i]))
            return false;
        std::string key = names[i];
        int32_t value = static_cast<int32_t>(i);
        uint8_t distance = 0;
        size_t slot = Hash(key) & (capacity - 1);
        while (m_distances[slot] != kEmpty) {
            // The newcomer takes the slot of a key nearer its home and carries that key on.
            if (m_distances[slot] < distance) {
                std::swap(key, m_keys[slot]);
                std::swap(value, m_values[slot]);
                std::swap(distance, m_distances[slot]);
            }
            slot = (slot + 1) & (capacity - 1);
            // At most half full, so no key ever travels this far.
            if (++distance == kEmpty)
                return false;
        }
        m_keys[slot] = std::move(key);
        m_values[slot] = value;
        m_distances[slot] = distance;
    }
    return true;
}

std::optional<size_t> StringHashTable::SlotOf(std::string_view name) const
{
    if (m_keys.empty())
        return std::nullopt;
    const size_t mask = m_keys.size() - 1;
    size_t slot = Hash(name) & mask;
    // A missing name can stop early: had it been inserted, it would have displaced a key with a
    // shorter distance.
    for (uint32_t steps = 0; m_distances[slot] != kEmpty && steps <= m_distances[slot]; ++steps) {
        if (m_keys[slot] == name)
            return slot;
        slot = (slot + 1) & mask;
    }
    return std::nullopt;
}

std::optional<int32_t> StringHashTable::Find(std::string_view name) const
{
    const std::optional<size_t> slot = SlotOf(name);
    return slot ? std::optional<int32_t>(m_values[*slot]) : std::nullopt;
}

} // namespace vek
