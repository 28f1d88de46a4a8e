#pragma once

#include "engine/foundation/containers/ByteBuffer.h"
#include "engine/foundation/text/const_string_ref.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace vek {

// Reads the record format of OutputArchive. Every fault throws CorruptData with a fixed message and never
// reads past the data; no count read from the data makes it allocate more elements than the remaining
// bytes could hold. After a throw the archive is not used again. One thread at a time.
class InputArchive
{
public:
    class CorruptData : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // Reads `length` bytes of `block` in place; the block is kept alive and never written.
    InputArchive(std::shared_ptr<const void> block, size_t length);
    explicit InputArchive(ByteBuffer buffer);

    static void Check(bool condition, const char* message)
    {
        if (!condition)
            Fail(message);
    }
    [[noreturn]] static void Fail(const char* message);

    ByteBuffer& Buffer() { return m_buffer; }
    const ByteBuffer& Buffer() const { return m_buffer; }

    // Inline with one 8-byte load (the archives are little-endian, as ByteBuffer asserts), so that a
    // record's reads keep the read position in a register: one-byte values, most of an archive's reads,
    // first; values of up to eight bytes then take their length from the first clear top bit. Near the end
    // of the data, values of nine or ten bytes and every fault go byte by byte.
    uint64_t ReadVarint()
    {
        if (!m_buffer.HasError() && m_buffer.Remaining() >= 8) {
            uint64_t word;
            std::memcpy(&word, m_buffer.Data() + m_buffer.Position(), 8);
            if ((word & 0x80) == 0) [[likely]] {
                m_buffer.SkipUnchecked(1);
                return word & 0x7F;
            }
            const uint64_t ends = ~word & 0x8080808080808080u;
            if (ends != 0) {
                m_buffer.SkipUnchecked(static_cast<size_t>(std::countr_zero(ends)) / 8 + 1);
                return PackSevenBitGroups(word & (ends ^ (ends - 1)));
            }
        }
        return ReadVarintByteByByte();
    }
    // A record's version; newer than `newestKnown` is "Invalid version".
    uint32_t ReadVersion(uint32_t newestKnown);
    uint8_t ReadByte() { return ReadRawValue<uint8_t>(); }
    // One byte widened; the record checks the range with its own message.
    uint32_t ReadU8() { return ReadByte(); }
    bool ReadBool()
    {
        const uint8_t byte = ReadByte();
        Check(byte < 2, "Invalid bool value");
        return byte != 0;
    }

    template <typename T> void ReadRaw32(T& target)
    {
        static_assert(sizeof(T) == 4);
        ReadRawInto(target);
    }
    template <typename T> void ReadRaw64(T& target)
    {
        static_assert(sizeof(T) == 8);
        ReadRawInto(target);
    }
    template <typename T> void ReadRaw128(T& target)
    {
        static_assert(sizeof(T) == 16);
        ReadRawInto(target);
    }
    int32_t ReadInt32() { return ReadRawValue<int32_t>(); }
    uint32_t ReadUInt32() { return ReadRawValue<uint32_t>(); }
    float ReadFloat() { return ReadRawValue<float>(); }
    // Inline, so that a fixed count copies as one move.
    void ReadBytes(void* destination, size_t count)
    {
        if (!m_buffer.TryRead(destination, count))
            FailEndOfStream();
    }

    std::string ReadString();
    const_string_ref ReadInternedString();

    // A container's count, refused with "Unexpected end of stream" when that many elements of at least
    // `minimumElementBytes` each cannot fit into the remaining bytes.
    size_t ReadCount(size_t minimumElementBytes);

    // The count, then per element readElement(*this) inserted into `set` (cleared first); an element seen
    // twice is "Duplicate value in set".
    template <typename Set, typename ReadElement>
    void ReadSet(Set& set, size_t minimumElementBytes, ReadElement readElement)
    {
        const size_t count = ReadCount(minimumElementBytes);
        set.clear();
        if constexpr (requires { set.reserve(count); })
            set.reserve(count);
        for (size_t i = 0; i < count; ++i)
            Check(set.insert(readElement(*this)).second, "Duplicate value in set");
    }

    template <typename Set> void ReadStringSet(Set& texts)
    {
        ReadSet(texts, 1, [](InputArchive& in) { return in.ReadString(); });
    }
    template <typename Set> void ReadInternedStringSet(Set& texts)
    {
        ReadSet(texts, 1, [](InputArchive& in) { return in.ReadInternedString(); });
    }
    template <typename Set> void ReadUInt32Set(Set& values)
    {
        using Value = typename Set::value_type;
        static_assert(sizeof(Value) == 4);
        ReadSet(values, 4, [](InputArchive& in) { return in.ReadRawValue<Value>(); });
    }

    // The count, then every element's bytes in one run.
    template <typename T> void ReadPodVector(std::vector<T>& values)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        values.resize(ReadCount(sizeof(T)));
        if (!values.empty())
            ReadBytes(values.data(), values.size() * sizeof(T));
    }

    void ReadStringVector(std::vector<std::string>& texts);
    void ReadIdNameList(std::vector<std::pair<uint32_t, std::string>>& pairs);

    // The count, then readElement(*this, element) for each element appended to the cleared vector. Every
    // record starts with its version byte, so an element takes at least one byte; elements are made as
    // they are read, so a count that a short record cannot back never allocates far more than the data.
    template <typename T, typename ReadElement>
    void ReadVector(std::vector<T>& elements, ReadElement readElement)
    {
        const size_t count = ReadCount(1);
        elements.clear();
        for (size_t i = 0; i < count; ++i)
            readElement(*this, elements.emplace_back());
    }

    // The count, then per entry readKey(*this) and readValue(*this); a key seen twice is
    // "Duplicate key in map".
    template <typename Map, typename ReadKey, typename ReadValue>
    void ReadMap(Map& entries, ReadKey readKey, ReadValue readValue)
    {
        const size_t count = ReadCount(1);
        entries.clear();
        if constexpr (requires { entries.reserve(count); })
            entries.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            auto key = readKey(*this);
            auto value = readValue(*this);
            Check(entries.emplace(std::move(key), std::move(value)).second, "Duplicate key in map");
        }
    }

    // The entry OutputArchive::WriteShared writes. A new object is default-made and entered before
    // readRecord(*this, object) reads it, so objects met inside its record take the following ids. A
    // reference to an object of another type, or to one whose record is still being read, is corrupt.
    // `object` changes only when the whole entry was read.
    template <typename T, typename ReadRecord>
    void ReadShared(std::shared_ptr<T>& object, ReadRecord readRecord)
    {
        const uint8_t tag = ReadByte();
        Check(tag < 4, "Invalid smart object type");
        if (tag == 0) {
            object.reset();
            return;
        }
        if (tag == 1) {
            auto made = std::make_shared<T>();
            readRecord(*this, *made);
            object = std::move(made);
            return;
        }
        const uint64_t id = ReadVarint();
        Check(id != 0, "Null id");
        if (tag == 2) {
            Check(id == m_sharedObjects.size() + 1, "Out of sequence id for smart object");
            auto made = std::make_shared<T>();
            m_sharedObjects.push_back({made, &typeid(T), false});
            readRecord(*this, *made);
            m_sharedObjects[id - 1].complete = true;
            object = std::move(made);
            return;
        }
        Check(id <= m_sharedObjects.size(), "Id out of range for smart object");
        const SharedObject& entry = m_sharedObjects[id - 1];
        Check(*entry.type == typeid(T), "Wrong type for smart object");
        Check(entry.complete, "Cyclic smart object");
        object = std::static_pointer_cast<T>(entry.object);
    }

private:
    [[noreturn]] void FailEndOfStream();
    uint64_t ReadVarintByteByByte();

    // The low 7 bits of each byte of `bytes`, packed together from the lowest byte up.
    static uint64_t PackSevenBitGroups(uint64_t bytes)
    {
        bytes &= 0x7F7F7F7F7F7F7F7Fu;
        bytes = ((bytes & 0x7F007F007F007F00u) >> 1) | (bytes & 0x007F007F007F007Fu);
        bytes = ((bytes & 0x3FFF00003FFF0000u) >> 2) | (bytes & 0x00003FFF00003FFFu);
        return ((bytes & 0x0FFFFFFF00000000u) >> 4) | (bytes & 0x000000000FFFFFFFu);
    }

    template <typename T> void ReadRawInto(T& target)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        ReadBytes(&target, sizeof(T));
    }
    template <typename T> T ReadRawValue()
    {
        T value{};
        ReadRawInto(value);
        return value;
    }

    struct SharedObject
    {
        std::shared_ptr<void> object;
        const std::type_info* type;
        bool complete;
    };

    ByteBuffer m_buffer;
    std::vector<SharedObject> m_sharedObjects;
};

} // namespace vek
