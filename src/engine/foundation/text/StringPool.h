#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vek {

class const_string_ref;

namespace detail {
uint64_t HashText(const char* text, size_t length);
// The home slot of a hash among bucketCount slots.
size_t HomeSlot(uint64_t hash, size_t bucketCount);
} // namespace detail

// A text with the pool's hash of it, for a caller that also looks the text up elsewhere by that hash: the
// text is then hashed once.
struct HashedText
{
    explicit HashedText(std::string_view characters)
        : text(characters), hash(detail::HashText(characters.data(), characters.size()))
    {
    }

    std::string_view text;
    uint64_t hash;
};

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
    const char* Intern(const HashedText& text);
    // Every text at once, under one lock: for loaders interning a name per row. Each name is its text's.
    void InternAll(std::span<const HashedText> texts, std::span<const_string_ref> names);
    // Adopts the literal's own address as canonical when the text is not pooled yet.
    const char* InternLiteral(const char* literal);

    Stats GetStats() const;

private:
    // An arena text's arena and offset, or with kListed set the index of a listed text.
    using TextId = uint32_t;
    static constexpr TextId kListed = TextId{1} << 31;

    static constexpr uint8_t kEmptySlot = 255;
    static constexpr uint8_t kMaxDistance = 254;
    static constexpr size_t kArenaBits = 12;
    static constexpr size_t kArenaSize = size_t{1} << kArenaBits;
    static constexpr size_t kMaxArenaText = 256;
    static constexpr uint8_t kLongLength = 255;
    static constexpr unsigned kWindow = 4;

    // Everything a probe reads of one slot, in 8 bytes: eight slots share a cache line, so the table stays
    // small enough to be cached beside the texts, and a run skips other texts by tag and length without
    // reading their characters.
    struct Entry
    {
        TextId text = 0;
        uint16_t tag = 0;
        // The text's length, or kLongLength for that and more.
        uint8_t length = 0;
        uint8_t distance = kEmptySlot;
    };

    struct Text
    {
        const char* chars = nullptr;
        size_t length = 0;
    };

    struct Slot
    {
        size_t position = 0;
        uint8_t distance = 0;
        const char* found = nullptr;
    };

    static uint8_t LengthByte(size_t length)
    {
        return length < kLongLength ? static_cast<uint8_t>(length) : kLongLength;
    }

    // The bits of a slot that a text's hash and length fix, and their values for one text.
    struct SlotKey
    {
        uint64_t bits;
        uint64_t mask;

        bool Matches(uint64_t slot) const { return ((slot ^ bits) & mask) == 0; }
    };

    Text TextOf(const Entry& entry) const;
    static SlotKey KeyOf(uint64_t hash, size_t length);
    // The first of kWindow slots the key matches, or else the last slot.
    static uint64_t FirstMatch(const Entry* window, const SlotKey& key);
    // Interns a non-empty text; the caller holds the lock.
    const char* InternLocked(const HashedText& text);
    const char* FindPooled(const char* text, size_t length, uint64_t hash) const;
    // Reads the slots and pooled texts that the texts' lookups read first, so that they find them cached.
    void ReadAhead(std::span<const HashedText> texts) const;
    Slot Find(const char* text, size_t length, uint64_t hash) const;
    std::pair<TextId, const char*> StoreCopy(const char* text, size_t length);
    TextId List(const char* text, size_t length);
    void Insert(TextId id, Text text, uint64_t hash);
    bool TryPlace(TextId id, Text text, uint64_t hash);
    void Rebuild(size_t bucketCount);

    mutable std::mutex m_mutex;
    float m_maxLoad = 0.8f;
    size_t m_size = 0;
    size_t m_growThreshold = 0;
    std::vector<Entry> m_entries;
    std::vector<std::unique_ptr<char[]>> m_arenas;
    size_t m_arenaUsed = 0;
    std::vector<std::unique_ptr<char[]>> m_longTexts;
    // Texts a slot cannot place by arena and offset alone: adopted literals, long texts and those whose
    // length a slot's byte does not hold.
    std::vector<Text> m_listedTexts;
};

} // namespace vek
