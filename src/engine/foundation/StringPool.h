#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vek {

// Process-wide set of canonical texts. Every distinct text is stored once, never moves and is never freed
// while the program runs, so handles can compare texts by pointer. Any thread may intern.
class StringPool
{
public:
    struct Stats
    {
        size_t size = 0;
        size_t bucketCount = 0;
        size_t growThreshold = 0;
        size_t arenaCount = 0;
        size_t longTextCount = 0;
    };

    // A separate pool; only tests make their own, the program uses Instance().
    StringPool();
    StringPool(const StringPool&) = delete;
    StringPool& operator=(const StringPool&) = delete;

    static StringPool& Instance();

    // The one empty text every empty handle points to. An inline variable has one address in the whole
    // program; a literal need not.
    static constexpr char kEmptyText[1] = {};
    static const char* EmptyText() { return kEmptyText; }

    const char* Intern(const char* text);
    // The characters must not contain NUL.
    const char* InternRange(const char* text, size_t length);
    // Adopts the literal's own address as canonical when the text is not pooled yet.
    const char* InternLiteral(const char* literal);

    Stats GetStats() const;

private:
    static constexpr uint8_t kEmptySlot = 255;
    static constexpr uint8_t kMaxDistance = 254;
    static constexpr size_t kArenaSize = 4096;
    static constexpr size_t kMaxArenaText = 256;

    struct Arena
    {
        size_t used = 0;
        std::shared_ptr<char[]> block;
    };

    // Everything a probe reads of one slot, in 16 bytes: a lookup touches one cache line per slot, and a
    // run skips other texts by tag and length without reading their characters.
    struct Entry
    {
        const char* text = nullptr;
        uint32_t length = 0;
        uint16_t tag = 0;
        uint8_t distance = kEmptySlot;
    };

    struct Slot
    {
        size_t position = 0;
        uint8_t distance = 0;
        bool found = false;
    };

    Slot Find(const char* text, size_t length, uint64_t hash) const;
    const char* StoreCopy(const char* text, size_t length);
    void Insert(const char* canonical, size_t length, uint64_t hash);
    bool TryPlace(const char* canonical, size_t length, uint64_t hash);
    void Rebuild(size_t bucketCount);

    mutable std::mutex m_mutex;
    float m_maxLoad = 0.8f;
    size_t m_size = 0;
    size_t m_growThreshold = 0;
    std::vector<Entry> m_entries;
    std::vector<Arena> m_arenas;
    std::vector<std::unique_ptr<char[]>> m_longTexts;
};

namespace detail {
uint64_t HashText(const char* text, size_t length);
// The home slot of a hash among bucketCount slots.
size_t HomeSlot(uint64_t hash, size_t bucketCount);
} // namespace detail

} // namespace vek
