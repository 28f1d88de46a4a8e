#include "engine/foundation/StringPool.h"

#include "engine/foundation/CheckReleaseError.h"
#include "engine/foundation/HashPrimes.h"
#include "engine/foundation/const_string_ref.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vek {

namespace {

constexpr size_t kInitialBucketCount = 14057;
// Growth that only lengthens probe runs stops here: past it the texts share whole hashes, which no table
// size separates.
constexpr size_t kMaxSlotsPerText = 16;

size_t GrowThresholdFor(size_t bucketCount, float maxLoad)
{
    const float scaled = std::floor(static_cast<float>(bucketCount) * maxLoad);
    return std::min(bucketCount, static_cast<size_t>(scaled));
}

// Names that differ only in their last characters get hashes that differ only in their low bits; the
// multiplication spreads those into the tag's bits.
uint32_t TagOf(uint64_t hash)
{
    return static_cast<uint32_t>((hash * 0x9E3779B97F4A7C15ull) >> 32);
}

// Lengths first: the stored text may be shorter than the key, and nothing past its NUL may be read.
bool SameText(const char* stored, const char* text, size_t length)
{
    return ::strnlen(stored, length + 1) == length && std::memcmp(stored, text, length) == 0;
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

// The text hash changes little between texts that differ in their last characters, so those would share a
// neighbourhood of home slots under every table size, making runs no growth can shorten; the finaliser's
// mixing spreads them over the whole table.
size_t HomeSlot(uint64_t hash, size_t bucketCount)
{
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    hash ^= hash >> 33;
    return static_cast<size_t>(hash % bucketCount);
}

} // namespace detail

StringPool::StringPool()
    : m_growThreshold(GrowThresholdFor(kInitialBucketCount, m_maxLoad)),
      m_probe(kInitialBucketCount, kEmptySlot), m_tags(kInitialBucketCount, 0),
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
    const uint64_t hash = detail::HashText(text, length);
    std::lock_guard lock(m_mutex);
    const Slot slot = Find(text, length, hash, TagOf(hash));
    if (slot.found)
        return m_slots[slot.position];
    const char* canonical = StoreCopy(text, length);
    Insert(canonical, length, hash);
    return canonical;
}

const char* StringPool::InternLiteral(const char* literal)
{
    const size_t length = std::strlen(literal);
    if (length == 0)
        return EmptyText();
    const uint64_t hash = detail::HashText(literal, length);
    std::lock_guard lock(m_mutex);
    const Slot slot = Find(literal, length, hash, TagOf(hash));
    if (slot.found)
        return m_slots[slot.position];
    Insert(literal, length, hash);
    return literal;
}

StringPool::Stats StringPool::GetStats() const
{
    std::lock_guard lock(m_mutex);
    return {m_size, m_slots.size(), m_growThreshold, m_arenas.size(), m_longTexts.size()};
}

StringPool::Slot StringPool::Find(const char* text, size_t length, uint64_t hash, uint32_t tag) const
{
    const size_t bucketCount = m_slots.size();
    size_t position = detail::HomeSlot(hash, bucketCount);
    if (m_probe[position] == kEmptySlot)
        return {position, 0, false};
    for (unsigned distance = 0;;) {
        const char* stored = m_slots[position];
        if (m_tags[position] == tag && SameText(stored, text, length))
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

void StringPool::Insert(const char* canonical, size_t length, uint64_t hash)
{
    if (m_size + 1 > m_growThreshold)
        Rebuild(detail::SmallestHashPrimeAtLeast(m_size + 1 + (m_slots.size() - m_growThreshold)));
    // A probe byte holds distances up to 254: grow rather than let a long run overflow it. This triggers in
    // practice for texts that share a home slot, such as a few hundred names picked (or fuzzed) to do so.
    while (!TryPlace(canonical, length, hash))
        Rebuild(detail::SmallestHashPrimeAtLeast(m_slots.size() + 1));
    ++m_size;
}

bool StringPool::TryPlace(const char* canonical, size_t length, uint64_t hash)
{
    const uint32_t tag = TagOf(hash);
    const Slot slot = Find(canonical, length, hash, tag);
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
        m_tags[i] = m_tags[previous(i)];
        m_probe[i] = static_cast<uint8_t>(m_probe[previous(i)] + 1);
    }
    m_slots[slot.position] = canonical;
    m_tags[slot.position] = tag;
    m_probe[slot.position] = slot.distance;
    return true;
}

void StringPool::Rebuild(size_t bucketCount)
{
    VEK_CHECK(bucketCount <= std::max(4 * kInitialBucketCount, kMaxSlotsPerText * (m_size + 1)),
              "String pool: too many texts share one hash");
    std::vector<const char*> old = std::move(m_slots);
    std::vector<uint8_t> oldProbe = std::move(m_probe);
    std::vector<uint32_t> oldTags = std::move(m_tags);
    m_slots.assign(bucketCount, nullptr);
    m_probe.assign(bucketCount, kEmptySlot);
    m_tags.assign(bucketCount, 0);
    m_growThreshold = GrowThresholdFor(bucketCount, m_maxLoad);
    for (size_t i = 0; i < old.size(); ++i) {
        if (oldProbe[i] == kEmptySlot)
            continue;
        const size_t length = std::strlen(old[i]);
        if (!TryPlace(old[i], length, detail::HashText(old[i], length))) {
            m_slots = std::move(old);
            m_probe = std::move(oldProbe);
            m_tags = std::move(oldTags);
            Rebuild(detail::SmallestHashPrimeAtLeast(bucketCount + 1));
            return;
        }
    }
}

} // namespace vek
