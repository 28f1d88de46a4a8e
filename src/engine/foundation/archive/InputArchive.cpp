/*
 * Decodes varints, strings, counts and simple lists from the buffer, as the out-of-line half of
 * the reader. The string readers check a length against the remaining bytes before touching the
 * characters, and advance past them only once the text is accepted. Every fault ends in Fail,
 * which throws, so callers test no result.
 */
#include "engine/foundation/archive/InputArchive.h"

#include <cstring>
#include <string_view>

namespace vek {

namespace {

// memchr needs a valid pointer even for length 0, so empty text is answered first.
bool ContainsNull(const char* text, size_t length)
{
    return length != 0 && std::memchr(text, '\0', length) != nullptr;
}

} // namespace

InputArchive::InputArchive(std::shared_ptr<const void> block, size_t length)
    : m_buffer(std::move(block), length)
{
}

InputArchive::InputArchive(ByteBuffer buffer) : m_buffer(std::move(buffer)) {}

void InputArchive::Fail(const char* message)
{
    throw CorruptData(message);
}

void InputArchive::FailEndOfStream()
{
    // Marking the buffer makes a later ReadVarint skip its fast path and fail at once.
    m_buffer.SetError();
    Fail("Unexpected end of stream");
}

// Collects seven bits per byte, lowest group first: AC 02 gives 0x2C + (2 << 7) = 300.
uint64_t InputArchive::ReadVarintByteByByte()
{
    if (m_buffer.HasError())
        FailEndOfStream();
    const uint8_t* bytes = m_buffer.Data() + m_buffer.Position();
    const size_t available = m_buffer.Remaining();
    size_t used = 0;
    const auto nextByte = [&]() -> uint64_t {
        if (used == available)
            FailEndOfStream();
        return bytes[used++];
    };
    uint64_t byte = nextByte();
    uint64_t value = byte & 0x7F;
    // At shift 63 only 0 and 1 survive the round trip, so the loop ends by the tenth byte.
    for (unsigned shift = 7; byte & 0x80; shift += 7) {
        byte = nextByte();
        // Bits pushed past bit 63 do not come back: at shift 63 a byte of 2 becomes 0 and is
        // refused.
        Check(((byte << shift) >> shift) == byte, "Size invalid or out of range");
        value |= (byte & 0x7F) << shift;
    }
    m_buffer.Advance(used);
    return value;
}

uint32_t InputArchive::ReadVersion(uint32_t newestKnown)
{
    const uint64_t version = ReadVarint();
    Check(version <= newestKnown, "Invalid version");
    return static_cast<uint32_t>(version);
}

std::string InputArchive::ReadString()
{
    const uint64_t length = ReadVarint();
    if (length > m_buffer.Remaining())
        FailEndOfStream();
    const char* text = reinterpret_cast<const char*>(m_buffer.Data() + m_buffer.Position());
    Check(!ContainsNull(text, length), "String containing null");
    std::string result(text, length);
    m_buffer.Advance(length);
    return result;
}

const_string_ref InputArchive::ReadInternedString()
{
    const uint64_t length = ReadVarint();
    // Unlike in ReadString, a length past the end throws without marking the buffer.
    Check(length <= m_buffer.Remaining(), "Invalid string value");
    const char* text = reinterpret_cast<const char*>(m_buffer.Data() + m_buffer.Position());
    Check(!ContainsNull(text, length), "String containing null");
    const_string_ref result(std::string_view(text, length));
    m_buffer.Advance(length);
    return result;
}

size_t InputArchive::ReadCount(size_t minimumElementBytes)
{
    const uint64_t count = ReadVarint();
    // Dividing cannot overflow as multiplying could: with 12 bytes left and a minimum of 5, a
    // count of 3 is refused. The minimum must not be 0.
    if (count > m_buffer.Remaining() / minimumElementBytes)
        FailEndOfStream();
    return static_cast<size_t>(count);
}

void InputArchive::ReadStringVector(std::vector<std::string>& texts)
{
    ReadVector(texts, [](InputArchive& in, std::string& text) { text = in.ReadString(); });
}

void InputArchive::ReadIdNameList(std::vector<std::pair<uint32_t, std::string>>& pairs)
{
    // A pair takes at least four id bytes and one length byte.
    pairs.resize(ReadCount(5));
    for (auto& [id, name] : pairs) {
        id = ReadUInt32();
        name = ReadString();
    }
}

} // namespace vek
