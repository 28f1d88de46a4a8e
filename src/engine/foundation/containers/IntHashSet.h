#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vek {

// Open-addressing set of 32-bit keys (entity ids and the like): Robin-Hood probing with one distance byte
// per slot, backward-shift erase, no allocation per key. Not thread-safe.
class IntHashSet
{
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    IntHashSet() = default;
    // Sized for the source's keys rather than its slot count.
    IntHashSet(const IntHashSet& other);
    IntHashSet& operator=(const IntHashSet& other);
    // Leave the source empty.
    IntHashSet(IntHashSet&& other) noexcept;
    IntHashSet& operator=(IntHashSet&& other) noexcept;

    // The key's slot, and whether it was new.
    std::pair<size_t, bool> Insert(int32_t key);
    // The key's slot, npos when absent. Slots change on insertion and erasure.
    size_t Find(int32_t key) const;
    bool Contains(int32_t key) const { return Find(key) != npos; }
    bool Erase(int32_t key);
    // Keeps the slots.
    void Clear();

    size_t Size() const { return m_size; }
    size_t BucketCount() const { return m_keys.size(); }

private:
    static constexpr uint8_t kEmpty = 255;
    static constexpr uint8_t kMaxDistance = 254;

    struct Probe
    {
        size_t position;
        unsigned distance;
        bool found;
    };

    Probe Locate(int32_t key) const;
    bool TryPlace(int32_t key);
    void Rebuild(size_t bucketCount);
    size_t Next(size_t slot) const { return slot + 1 == m_keys.size() ? 0 : slot + 1; }

    float m_maxLoad = 0.8f;
    size_t m_size = 0;
    size_t m_growThreshold = 0;
    std::vector<uint8_t> m_probe;
    std::vector<int32_t> m_keys;
};

} // namespace vek
