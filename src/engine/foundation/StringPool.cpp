#include "engine/foundation/StringPool.h"

#include "engine/foundation/HashPrimes.h"
#include "engine/foundation/const_string_ref.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vek {

namespace {

constexpr size_t kInitialBucketCount = 14057;

size_t GrowThresholdFor(size_t bucketCount, float maxLoad)
{
    const float scaled = std::floor(static_cast<float>(bucketCount) * maxLoad);
    return std::min(bucketCount, static_cast<size_t>(scaled));
}

// Exists from static initialisation on, so the pool is made before any second thread starts.
const mapped_const_string_ref g_poolPrimer("dummy");

} // namespace

namespace detail {

uint64_t HashText(const char* text, size_t length)
{
    uint64_t h = 0;
    for (size_t i = 0; i < length; ++i) {
        const uint64_t c = static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(text[i])));
        h ^= (h << 6) + c + (h >> 2) + 0x9E3779B9ull;
    }
    return h;
}

} // namespace detail

StringPool::StringPool()
    : m_growThreshold(GrowThresholdFor(kInitialBucketCount, m_maxLoad)), m_probe(kInitialBucketCount, kEmptySlot),
      m_slots(kInitialBucketCount, nullptr)
{
}

StringPool& StringPool::Instance()
{
    static StringPool pool;
    return pool;
}

const char* StringPool::Intern(const char* text)
{
    return InternRange(text, text ? std::strlen(text) : 0);
}

const char* StringPool::InternRange(const char* text, size_t length)
{
    if (length == 0)
        return EmptyText();
    std::lock_guard lock(m_mutex);
    const Slot slot = Find(text, length, detail::HashText(text, length));
    if (slot.found)
        return m_slots[slot.position];
    const char* canonical = StoreCopy(text, length);
    Insert(canonical, length);
    return canonical;
}

const char* StringPool::InternLiteral(const char* literal)
{
    const size_t length = std::strlen(literal);
    if (length == 0)
        return EmptyText();
    std::lock_guard lock(m_mutex);
    const Slot slot = Find(literal, length, detail::HashText(literal, length));
    if (slot.found)
        return m_slots[slot.position];
    Insert(literal, length);
    return literal;
}

StringPool::Stats StringPool::GetStats() const
{
    std::lock_guard lock(m_mutex);
    return {m_size, m_slots.size(), m_growThreshold, m_arenas.size(), m_longTexts.size()};
}

StringPool::Slot StringPool::Find(const char* text, size_t length, uint64_t hash) const
{
    const size_t bucketCount = m_slots.size();
    size_t position = static_cast<size_t>(hash % bucketCount);
    if (m_probe[position] == kEmptySlot)
        return {position, 0, false};
    for (unsigned distance = 0;;) {
        const char* stored = m_slots[position];
        // strnlen first: a shorter stored text may end its allocation before `length` bytes.
        if (strnlen(stored, length + 1) == length && std::memcmp(stored, text, length) == 0)
            return {position, static_cast<uint8_t>(distance), true};
        position = position + 1 == bucketCount ? 0 : position + 1;
        ++distance;
        // Distances never exceed kMaxDistance, so a run always ends before this could wrap.
        if (m_probe[position] == kEmptySlot || m_probe[position] < distance)
            return {position, static_cast<uint8_t>(std::min<unsigned>(distance, kEmptySlot)), false};
    }
}

const char* StringPool::StoreCopy(const char* text, size_t length)
{
    char* copy = nullptr;
    if (length <= kMaxArenaText) {
        if (m_arenas.empty() || m_arenas.back().used + length + 1 > kArenaSize)
            m_arenas.push_back({0, std::shared_ptr<char[]>(new char[kArenaSize])});
        Arena& arena = m_arenas.back();
        copy = arena.block.get() + arena.used;
        arena.used += length + 1;
    } else {
        m_longTexts.emplace_back(new char[length + 1]);
        copy = m_longTexts.back().get();
    }
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

void StringPool::Insert(const char* canonical, size_t length)
{
    if (m_size + 1 > m_growThreshold)
        Rebuild(detail::SmallestHashPrimeAtLeast(m_size + 1 + (m_slots.size() - m_growThreshold)));
    // A probe byte holds distances up to 254: grow rather than let a long run overflow it.
    while (!TryPlace(canonical, length))
        Rebuild(detail::SmallestHashPrimeAtLeast(m_slots.size() + 1));
    ++m_size;
}

bool StringPool::TryPlace(const char* canonical, size_t length)
{
    const Slot slot = Find(canonical, length, detail::HashText(canonical, length));
    if (slot.distance > kMaxDistance)
        return false;
    const size_t bucketCount = m_slots.size();
    const auto next = [bucketCount](size_t i) { return i + 1 == bucketCount ? 0 : i + 1; };
    const auto previous = [bucketCount](size_t i) { return i == 0 ? bucketCount - 1 : i - 1; };

    size_t empty = slot.position;
    while (m_probe[empty] != kEmptySlot) {
        if (m_probe[empty] >= kMaxDistance)
            return false;
        empty = next(empty);
    }
    for (size_t i = empty; i != slot.position; i = previous(i)) {
        m_slots[i] = m_slots[previous(i)];
        m_probe[i] = static_cast<uint8_t>(m_probe[previous(i)] + 1);
    }
    m_slots[slot.position] = canonical;
    m_probe[slot.position] = slot.distance;
    return true;
}

void StringPool::Rebuild(size_t bucketCount)
{
    std::vector<const char*> old = std::move(m_slots);
    std::vector<uint8_t> oldProbe = std::move(m_probe);
    m_slots.assign(bucketCount, nullptr);
    m_probe.assign(bucketCount, kEmptySlot);
    m_growThreshold = GrowThresholdFor(bucketCount, m_maxLoad);
    for (size_t i = 0; i < old.size(); ++i) {
        if (oldProbe[i] == kEmptySlot)
            continue;
        if (!TryPlace(old[i], std::strlen(old[i]))) {
            m_slots = std::move(old);
            m_probe = std::move(oldProbe);
            Rebuild(detail::SmallestHashPrimeAtLeast(bucketCount + 1));
            return;
        }
    }
}

} // namespace vek
