#pragma once

#include "engine/foundation/containers/ByteBuffer.h"
#include "engine/foundation/text/const_string_ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace vek {

// Writes the engine's binary record format: varints, raw little-endian values, length-prefixed strings
// and counted containers. Nothing fails except memory exhaustion. One thread at a time.
class OutputArchive
{
public:
    explicit OutputArchive(size_t initialCapacity = 256);

    ByteBuffer& Buffer() { return m_buffer; }
    const ByteBuffer& Buffer() const { return m_buffer; }
    size_t Size() const { return m_buffer.Size(); }

    void WriteVarint(uint64_t value);
    void WriteByte(uint8_t value) { m_buffer.Append(&value, 1); }
    void WriteBool(bool value) { WriteByte(value ? 1 : 0); }

    // The value's bytes as they lie in memory (4, 8 or 16 bytes in the record format).
    template <typename T> void WriteRaw(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        m_buffer.Append(&value, sizeof(T));
    }

    void WriteString(std::string_view text);
    void WriteCString(const char* text) { WriteString(text); }
    void WriteCString(const_string_ref text) { WriteString(text.view()); }

    template <typename Set> void WriteStringSet(const Set& texts)
    {
        WriteVector(texts, [](OutputArchive& out, const std::string& text) { out.WriteString(text); });
    }

    template <typename Set> void WriteCStringSet(const Set& texts)
    {
        WriteVector(texts, [](OutputArchive& out, const_string_ref text) { out.WriteCString(text); });
    }

    template <typename Set> void WriteUInt32Set(const Set& values)
    {
        static_assert(sizeof(typename Set::value_type) == 4);
        WriteVector(values, [](OutputArchive& out, const auto& value) { out.WriteRaw(value); });
    }

    // The count, then every element's bytes in one run.
    template <typename T> void WritePodVector(const std::vector<T>& values)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        WriteVarint(values.size());
        if (!values.empty())
            m_buffer.Append(values.data(), values.size() * sizeof(T));
    }

    void WriteStringVector(const std::vector<std::string>& texts);

    void WriteIdName(uint32_t id, std::string_view name);
    template <typename List> void WriteIdNameList(const List& pairs)
    {
        WriteVector(pairs,
                    [](OutputArchive& out, const auto& pair) { out.WriteIdName(pair.first, pair.second); });
    }

    // The count, then writeElement(*this, element) for each element in iteration order.
    template <typename Range, typename WriteElement>
    void WriteVector(const Range& elements, WriteElement writeElement)
    {
        WriteVarint(elements.size());
        for (const auto& element : elements)
            writeElement(*this, element);
    }

    // The count, then per entry writeKey(*this, key) and writeValue(*this, value).
    template <typename Map, typename WriteKey, typename WriteValue>
    void WriteMap(const Map& entries, WriteKey writeKey, WriteValue writeValue)
    {
        WriteVarint(entries.size());
        for (const auto& [key, value] : entries) {
            writeKey(*this, key);
            writeValue(*this, value);
        }
    }

    // A shared pointer: 0 for null; 1 and the record for an object no one else holds; else 2, a new id
    // and the record the first time, 3 and the id after that. One id table serves every type.
    // writeRecord(*this, object) writes the object's own record.
    template <typename T, typename WriteRecord>
    void WriteShared(const std::shared_ptr<T>& object, WriteRecord writeRecord)
    {
        if (!object) {
            WriteByte(0);
            return;
        }
        if (object.use_count() == 1) {
            WriteByte(1);
            writeRecord(*this, *object);
            return;
        }
        const auto [entry, added] = m_objectIds.try_emplace(object.get(), uint32_t(m_objectIds.size() + 1));
        WriteByte(added ? 2 : 3);
        WriteVarint(entry->second);
        if (added)
            writeRecord(*this, *object);
    }

private:
    ByteBuffer m_buffer;
    std::unordered_map<const void*, uint32_t> m_objectIds;
};

} // namespace vek
