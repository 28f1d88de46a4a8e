/*
 * Keeps 32-bit keys in two parallel arrays: the keys, and a byte giving each key's distance from
 * its home slot. Lookup, insertion and erasure start with Locate, which walks from the home slot
 * until it meets the key or can rule it out. Insertion then calls TryPlace, and Rebuild moves the
 * keys to a larger prime slot count when the table is too full or a run too long.
 */
#include "engine/foundation/containers/IntHashSet.h"

#include "engine/foundation/containers/HashPrimes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vek {

namespace {

size_t GrowThresholdFor(size_t bucketCount, float maxLoad)
{
    // Seven slots at a load of 0.8 give 5.6, rounded down to 5 keys.
    return std::min(bucketCount, static_cast<size_t>(std::floor(static_cast<float>(bucketCount) * maxLoad)));
}

size_t HomeSlot(int32_t key, size_t bucketCount)
{
    // The unsigned cast keeps the remainder from being negative: -1 becomes 4294967295, slot 3 of
    // 7.
    return static_cast<uint32_t>(key) % bucketCount;
}

} // namespace

IntHashSet::IntHashSet(const IntHashSet& other) : m_maxLoad(other.m_maxLoad)
{
    if (other.m_size == 0)
        return;
    const size_t n = other.m_size;
    const auto forLoad = static_cast<size_t>(std::ceil(static_cast<float>(n) / m_maxLoad));
    Rebuild(detail::SmallestHashPrimeAtLeast(std::max(n, forLoad)));
    for (size_t i = 0; i < other.m_keys.size(); ++i) {
        if (other.m_probe[i] != kEmpty)
            Insert(other.m_keys[i]);
    }
}

IntHashSet& IntHashSet::operator=(const IntHashSet& other)
{
    // The copy is complete before the move begins, so a failed allocation leaves this set as it
    // was.
    if (this != &other)
        *this = IntHashSet(other);
    return *this;
}

IntHashSet::IntHashSet(IntHashSet&& other) noexcept
    : m_maxLoad(other.m_maxLoad), m_size(std::exchange(other.m_size, 0)),
      m_growThreshold(std::exchange(other.m_growThreshold, 0)), m_probe(std::move(other.m_probe)),
      m_keys(std::move(other.m_keys))
{
    // With no slots and a threshold of 0, the source's next insertion rebuilds it like a new set.
    other.m_probe.clear();
    other.m_keys.clear();
}

IntHashSet& IntHashSet::operator=(IntHashSet&& other) noexcept
{
    if (this != &other) {
        m_maxLoad = other.m_maxLoad;
        m_size = std::exchange(other.m_size, 0);
        m_growThreshold = std::exchange(other.m_growThreshold, 0);
        m_probe = std::move(other.m_probe);
        m_keys = std::move(other.m_keys);
        other.m_probe.clear();
        other.m_keys.clear();
    }
    return *this;
}

IntHashSet::Probe IntHashSet::Locate(int32_t key) const
{
    if (m_keys.empty())
        return {npos, 0, false};
    size_t position = HomeSlot(key, m_keys.size());
    for (unsigned distance = 0;; ++distance, position = Next(position)) {
        // Keys in a run are ordered by home slot, so a resident closer to its home than the key
        // would be here proves the key absent. The key would be inserted at this same slot.
        if (m_probe[position] == kEmpty || m_probe[position] < distance)
            return {position, distance, false};
        if (m_keys[position] == key)
            return {position, distance, true};
    }
}

size_t IntHashSet::Find(int32_t key) const
{
    const Probe probe = Locate(key);
    return probe.found ? probe.position : npos;
}

std::pair<size_t, bool> IntHashSet::Insert(int32_t key)
{
    const Probe existing = Locate(key);
    if (existing.found)
        return {existing.position, false};
    // The first key brings 7 slots and a threshold of 5; the sixth asks for 5 + 1 + 2 = 8 slots
    // and gets 11.
    if (m_size + 1 > m_growThreshold)
        Rebuild(detail::SmallestHashPrimeAtLeast(m_size + 1 + (m_keys.size() - m_growThreshold)));
    // A distance byte holds at most 254: grow rather than let a long run overflow it.
    while (!TryPlace(key))
        Rebuild(detail::SmallestHashPrimeAtLeast(m_keys.size() + 1));
    ++m_size;
    return {Find(key), true};
}

bool IntHashSet::TryPlace(int32_t key)
{
    // The key must be absent and some slot empty, or the walk below would not end. Both refusals
    // come before the first write, so false leaves the table unchanged.
    const Probe probe = Locate(key);
    if (probe.distance > kMaxDistance)
        return false;
    size_t empty = probe.position;
    while (m_probe[empty] != kEmpty) {
        // One more step would turn 254 into 255, which is kEmpty, and the resident would be lost.
        if (m_probe[empty] >= kMaxDistance)
            return false;
        empty = Next(empty);
    }
    const size_t last = m_keys.size() - 1;
    for (size_t i = empty; i != probe.position;) {
        const size_t previous = i == 0 ? last : i - 1;
        m_keys[i] = m_keys[previous];
        m_probe[i] = static_cast<uint8_t>(m_probe[previous] + 1);
        i = previous;
    }
    m_keys[probe.position] = key;
    m_probe[probe.position] = static_cast<uint8_t>(probe.distance);
    return true;
}

void IntHashSet::Rebuild(size_t bucketCount)
{
    std::vector<int32_t> oldKeys = std::move(m_keys);
    std::vector<uint8_t> oldProbe = std::move(m_probe);
    m_keys.assign(bucketCount, 0);
    m_probe.assign(bucketCount, kEmpty);
    m_growThreshold = GrowThresholdFor(bucketCount, m_maxLoad);
    for (size_t i = 0; i < oldKeys.size(); ++i) {
        if (oldProbe[i] != kEmpty && !TryPlace(oldKeys[i])) {
            // Puts the old arrays back so that the retry starts from the full set of keys.
            m_keys = std::move(oldKeys);
            m_probe = std::move(oldProbe);
            Rebuild(detail::SmallestHashPrimeAtLeast(bucketCount + 1));
            return;
        }
    }
}

bool IntHashSet::Erase(int32_t key)
{
    const Probe probe = Locate(key);
    if (!probe.found)
        return false;
    --m_size;
    size_t position = probe.position;
    for (;;) {
        m_probe[position] = kEmpty;
        const size_t next = Next(position);
        // A key in its home slot cannot move back, so it ends the shift. Pulling the others back
        // leaves no gap at which Locate would stop early.
        if (m_probe[next] == kEmpty || m_probe[next] == 0)
            return true;
        m_keys[position] = m_keys[next];
        m_probe[position] = static_cast<uint8_t>(m_probe[next] - 1);
        position = next;
    }
}

void IntHashSet::Clear()
{
    if (m_size == 0)
        return;
    // The old keys can stay, since a key is read only when its distance byte is not kEmpty.
    std::fill(m_probe.begin(), m_probe.end(), kEmpty);
    m_size = 0;
}

} // namespace vek
