#include "engine/foundation/text/StringPool.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/containers/HashPrimes.h"
#include "engine/foundation/text/const_string_ref.h"

#include <algorithm>
#include <bit>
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

// A mix of the hash apart from the home slot's, so texts of one run seldom share a tag.
uint16_t TagOf(uint64_t hash)
{
    return static_cast<uint16_t>((hash * 0x9E3779B97F4A7C15ull) >> 48);
}

// Exists from static initialisation on, so the pool is made before any second thread starts.
const mapped_const_string_ref g_poolPrimer("dummy");

} // namespace

namespace detail {

// Eight bytes per step: the hash's chain of dependent operations is what a lookup of a pooled text waits on.
uint64_t HashText(const char* text, size_t length)
{
    constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    const auto mix = [](uint64_t h, uint64_t word) {
        h = (h ^ word) * kMultiplier;
        return h ^ (h >> 29);
    };
    uint64_t h = length;
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, text + i, 8);
        h = mix(h, word);
    }
    uint64_t tail = 0;
    for (; i < length; ++i)
        tail = (tail << 8) | static_cast<unsigned char>(text[i]);
    return mix(h, tail);
}

// The finaliser spreads every bit of the hash over the slot. Seeded with the table size, it scatters texts
// that share a slot at one size (picked or fuzzed to do so) over the next, so growth shortens their run; its
// high half scaled to the size picks the slot without a division.
size_t HomeSlot(uint64_t hash, size_t bucketCount)
{
    hash ^= bucketCount;
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    hash ^= hash >> 33;
    // Stays below bucketCount for any size; the spread is even below 2^32 slots.
    return static_cast<size_t>(((hash >> 32) * bucketCount) >> 32);
}

} // namespace detail

StringPool::StringPool()
    : m_growThreshold(GrowThresholdFor(kInitialBucketCount, m_maxLoad)), m_entries(kInitialBucketCount)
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
    return Intern(HashedText(std::string_view(text, length)));
}

const char* StringPool::Intern(const HashedText& text)
{
    if (text.text.empty())
        return EmptyText();
    std::lock_guard lock(m_mutex);
    return InternLocked(text);
}

void StringPool::InternAll(std::span<const HashedText> texts, std::span<const_string_ref> names)
{
    VEK_CHECK(names.size() == texts.size(), "String pool: one name per text");
    std::lock_guard lock(m_mutex);
    ReadAhead(texts);
    for (size_t i = 0; i < texts.size(); ++i) {
        const char* pooled = texts[i].text.empty() ? EmptyText() : InternLocked(texts[i]);
        names[i] = const_string_ref(pooled, const_string_ref::Canonical{});
    }
}

const char* StringPool::InternLocked(const HashedText& hashed)
{
    const char* text = hashed.text.data();
    const size_t length = hashed.text.size();
    VEK_CHECK(length <= UINT32_MAX, "String pool: text too long");
    if (const char* pooled = FindPooled(text, length, hashed.hash))
        return pooled;
    const auto [id, canonical] = StoreCopy(text, length);
    Insert(id, {canonical, length}, hashed.hash);
    return canonical;
}

const char* StringPool::InternLiteral(const char* literal)
{
    const size_t length = std::strlen(literal);
    if (length == 0)
        return EmptyText();
    VEK_CHECK(length <= UINT32_MAX, "String pool: text too long");
    const uint64_t hash = detail::HashText(literal, length);
    std::lock_guard lock(m_mutex);
    if (const char* pooled = FindPooled(literal, length, hash))
        return pooled;
    Insert(List(literal, length), {literal, length}, hash);
    return literal;
}

StringPool::Stats StringPool::GetStats() const
{
    std::lock_guard lock(m_mutex);
    return {m_size, m_entries.size(), m_growThreshold, m_arenas.size(), m_longTexts.size()};
}

StringPool::Text StringPool::TextOf(const Entry& entry) const
{
    if (entry.text & kListed)
        return m_listedTexts[entry.text & ~kListed];
    return {m_arenas[entry.text >> kArenaBits].get() + (entry.text & (kArenaSize - 1)), entry.length};
}

StringPool::SlotKey StringPool::KeyOf(uint64_t hash, size_t length)
{
    const auto bitsOf = [](const Entry& entry) { return std::bit_cast<uint64_t>(entry); };
    return {bitsOf({0, TagOf(hash), LengthByte(length), 0}), bitsOf({0, 0xFFFF, 0xFF, 0})};
}

uint64_t StringPool::FirstMatch(const Entry* window, const SlotKey& key)
{
    uint64_t pick = std::bit_cast<uint64_t>(window[kWindow - 1]);
    for (unsigned i = kWindow - 1; i-- > 0;) {
        const uint64_t bits = std::bit_cast<uint64_t>(window[i]);
        pick = key.Matches(bits) ? bits : pick;
    }
    return pick;
}

// Which slot of its run holds a pooled text varies from text to text, and a branch per slot mispredicts
// that more often the fuller the table is. The run's first slots are therefore read a window at a time,
// and the first of them with the key's tag and length picked without a branch: a hit costs the same at any
// of them.
const char* StringPool::FindPooled(const char* text, size_t length, uint64_t hash) const
{
    const size_t home = detail::HomeSlot(hash, m_entries.size());
    if (home + 2 * kWindow > m_entries.size())
        return Find(text, length, hash).found;
    const SlotKey key = KeyOf(hash, length);
    const Entry* window = m_entries.data() + home;
    // A run that ends inside a window ends at the window's last slot too.
    const auto runEndsBy = [window](unsigned offset) {
        const uint8_t distance = window[offset].distance;
        return distance == kEmptySlot || distance < offset;
    };
    uint64_t pick = FirstMatch(window, key);
    if (!key.Matches(pick)) {
        if (runEndsBy(kWindow - 1))
            return nullptr;
        pick = FirstMatch(window + kWindow, key);
        if (!key.Matches(pick))
            return runEndsBy(2 * kWindow - 1) ? nullptr : Find(text, length, hash).found;
    }
    const Text stored = TextOf(std::bit_cast<Entry>(pick));
    if (stored.length == length && std::memcmp(stored.chars, text, length) == 0)
        return stored.chars;
    // Another text of the same tag and length came first; this one may follow it.
    return Find(text, length, hash).found;
}

// A lookup reads a slot, then the pooled text it names, each as likely as not a cache miss. Reading all the
// slots, then all the texts, in passes of loads that wait on nothing keeps many misses in flight at once:
// prefetches between the lookups overlapped far fewer.
void StringPool::ReadAhead(std::span<const HashedText> texts) const
{
    uint64_t sum = 0;
    for (const HashedText& text : texts)
        sum += std::bit_cast<uint64_t>(m_entries[detail::HomeSlot(text.hash, m_entries.size())]);
    for (const HashedText& text : texts) {
        const size_t home = detail::HomeSlot(text.hash, m_entries.size());
        // An empty slot's key is an empty text's, which has no slot.
        if (text.text.empty() || home + kWindow > m_entries.size())
            continue;
        const SlotKey key = KeyOf(text.hash, text.text.size());
        const uint64_t pick = FirstMatch(m_entries.data() + home, key);
        if (key.Matches(pick))
            sum += static_cast<unsigned char>(*TextOf(std::bit_cast<Entry>(pick)).chars);
    }
    // The loads are the point: the sum only keeps the compiler from dropping them.
    asm volatile("" : : "r"(sum));
}

StringPool::Slot StringPool::Find(const char* text, size_t length, uint64_t hash) const
{
    const size_t bucketCount = m_entries.size();
    const uint16_t tag = TagOf(hash);
    const uint8_t lengthByte = LengthByte(length);
    size_t position = detail::HomeSlot(hash, bucketCount);
    // Stored distances never exceed kMaxDistance, so a run ends by distance 255 at the latest.
    for (unsigned distance = 0;; ++distance) {
        const Entry& entry = m_entries[position];
        if (entry.distance == kEmptySlot || entry.distance < distance)
            return {position, static_cast<uint8_t>(std::min<unsigned>(distance, kEmptySlot)), nullptr};
        if (entry.tag == tag && entry.length == lengthByte) {
            const Text stored = TextOf(entry);
            // Lengths are compared first, so the comparison never reads past a stored text.
            if (stored.length == length && std::memcmp(stored.chars, text, length) == 0)
                return {position, static_cast<uint8_t>(distance), stored.chars};
        }
        position = position + 1 == bucketCount ? 0 : position + 1;
    }
}

std::pair<StringPool::TextId, const char*> StringPool::StoreCopy(const char* text, size_t length)
{
    const auto copyInto = [text, length](char* copy) {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
        return copy;
    };
    if (length > kMaxArenaText) {
        const char* copy = copyInto(m_longTexts.emplace_back(new char[length + 1]).get());
        return {List(copy, length), copy};
    }
    if (m_arenas.empty() || m_arenaUsed + length + 1 > kArenaSize) {
        VEK_CHECK(m_arenas.size() < (kListed >> kArenaBits), "String pool: too many texts");
        m_arenas.emplace_back(new char[kArenaSize]);
        m_arenaUsed = 0;
    }
    const auto id = static_cast<TextId>(((m_arenas.size() - 1) << kArenaBits) | m_arenaUsed);
    const char* copy = copyInto(m_arenas.back().get() + m_arenaUsed);
    m_arenaUsed += length + 1;
    return {length < kLongLength ? id : List(copy, length), copy};
}

StringPool::TextId StringPool::List(const char* text, size_t length)
{
    VEK_CHECK(m_listedTexts.size() < kListed, "String pool: too many texts");
    m_listedTexts.push_back({text, length});
    return static_cast<TextId>(kListed | (m_listedTexts.size() - 1));
}

void StringPool::Insert(TextId id, Text text, uint64_t hash)
{
    if (m_size + 1 > m_growThreshold)
        Rebuild(detail::SmallestHashPrimeAtLeast(m_size + 1 + (m_entries.size() - m_growThreshold)));
    // A probe byte holds distances up to 254: grow rather than let a long run overflow it. This triggers in
    // practice for texts that share a home slot, such as a few hundred names picked (or fuzzed) to do so.
    while (!TryPlace(id, text, hash))
        Rebuild(detail::SmallestHashPrimeAtLeast(m_entries.size() + 1));
    ++m_size;
}

bool StringPool::TryPlace(TextId id, Text text, uint64_t hash)
{
    const Slot slot = Find(text.chars, text.length, hash);
    if (slot.distance > kMaxDistance)
        return false;
    const size_t bucketCount = m_entries.size();
    const auto next = [bucketCount](size_t i) { return i + 1 == bucketCount ? 0 : i + 1; };
    const auto previous = [bucketCount](size_t i) { return i == 0 ? bucketCount - 1 : i - 1; };

    size_t empty = slot.position;
    while (m_entries[empty].distance != kEmptySlot) {
        if (m_entries[empty].distance >= kMaxDistance)
            return false;
        empty = next(empty);
    }
    for (size_t i = empty; i != slot.position; i = previous(i)) {
        m_entries[i] = m_entries[previous(i)];
        ++m_entries[i].distance;
    }
    m_entries[slot.position] = {id, TagOf(hash), LengthByte(text.length), slot.distance};
    return true;
}

void StringPool::Rebuild(size_t bucketCount)
{
    VEK_CHECK(bucketCount <= std::max(4 * kInitialBucketCount, kMaxSlotsPerText * (m_size + 1)),
              "String pool: too many texts share one hash");
    std::vector<Entry> old = std::move(m_entries);
    m_entries.assign(bucketCount, Entry());
    m_growThreshold = GrowThresholdFor(bucketCount, m_maxLoad);
    for (const Entry& entry : old) {
        if (entry.distance == kEmptySlot)
            continue;
        const Text text = TextOf(entry);
        if (!TryPlace(entry.text, text, detail::HashText(text.chars, text.length))) {
            m_entries = std::move(old);
            Rebuild(detail::SmallestHashPrimeAtLeast(bucketCount + 1));
            return;
        }
    }
}

} // namespace vek
