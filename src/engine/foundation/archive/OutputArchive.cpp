/*
 * Appends varints, strings and id-name pairs to the growing buffer, in the layout the input
 * archive reads back.
 */
#include "engine/foundation/archive/OutputArchive.h"

namespace vek {

OutputArchive::OutputArchive(size_t initialCapacity) : m_buffer(initialCapacity), m_objectIds(16) {}

void OutputArchive::WriteVarint(uint64_t value)
{
    // Seven bits per byte need at most ten bytes for 64 bits. The top bit marks that more follow:
    // 300 becomes AC 02.
    uint8_t bytes[10];
    size_t count = 0;
    while (value > 127) {
        bytes[count++] = static_cast<uint8_t>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    bytes[count++] = static_cast<uint8_t>(value);
    m_buffer.Append(bytes, count);
}

void OutputArchive::WriteString(std::string_view text)
{
    WriteVarint(text.size());
    m_buffer.Append(text.data(), text.size());
}

void OutputArchive::WriteStringVector(const std::vector<std::string>& texts)
{
    WriteVector(texts, [](OutputArchive& out, const std::string& text) { out.WriteString(text); });
}

void OutputArchive::WriteIdName(uint32_t id, std::string_view name)
{
    WriteRaw(id);
    WriteString(name);
}

} // namespace vek
