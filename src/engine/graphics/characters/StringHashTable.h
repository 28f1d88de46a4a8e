#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

// The name index of a character definition (bones, clips, shapes, hit boxes): open addressing over
// names with one probe-distance byte per slot (255 an empty slot); a key sits at most 254 steps from its
// home slot, kept short by displacing keys nearer their home (Robin Hood insertion).
class StringHashTable
{
public:
    static constexpr uint8_t kEmpty = 255;

    // h = h xor (h * 64 + c + h / 4 + 0x9E3779B9) over the bytes c, from 0, unsigned 32-bit.
    static uint32_t Hash(std::string_view name);

    // Capacity: the smallest power of two >= 2 n, at least 8. False for a duplicate name.
    bool Build(const std::vector<std::string>& names);
    // Starts at hash mod capacity and walks forward with wrap-around; fails at an empty slot or once the
    // steps taken exceed the distance stored in the current slot.
    std::optional<int32_t> Find(std::string_view name) const;

    size_t GetCapacity() const { return m_keys.size(); }
    // For tests: the slot a name sits in.
    std::optional<size_t> SlotOf(std::string_view name) const;

private:
    std::vector<std::string> m_keys;
    std::vector<int32_t> m_values;
    std::vector<uint8_t> m_distances;
};

} // namespace vek
