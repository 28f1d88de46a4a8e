#include "engine/foundation/containers/ByteBuffer.h"

#include "engine/foundation/settings/CheckReleaseError.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace vek {

static_assert(std::endian::native == std::endian::little, "archives copy raw values as they lie in memory");

ByteBuffer::ByteBuffer(size_t initialCapacity)
{
    Reserve(initialCapacity);
}

ByteBuffer::ByteBuffer(std::shared_ptr<const void> block, size_t length)
    : m_shared(std::move(block)), m_data(static_cast<const uint8_t*>(m_shared.get())), m_capacity(length),
      m_size(length)
{
    VEK_CHECK(m_data || length == 0, "ByteBuffer: null block with a length");
}

ByteBuffer::~ByteBuffer()
{
    Release();
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : m_shared(std::move(other.m_shared)), m_owned(std::exchange(other.m_owned, nullptr)),
      m_data(std::exchange(other.m_data, nullptr)), m_capacity(std::exchange(other.m_capacity, 0)),
      m_size(std::exchange(other.m_size, 0)), m_position(std::exchange(other.m_position, 0)),
      m_error(std::exchange(other.m_error, false))
{
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept
{
    if (this != &other) {
        Release();
        m_shared = std::move(other.m_shared);
        m_owned = std::exchange(other.m_owned, nullptr);
        m_data = std::exchange(other.m_data, nullptr);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_size = std::exchange(other.m_size, 0);
        m_position = std::exchange(other.m_position, 0);
        m_error = std::exchange(other.m_error, false);
    }
    return *this;
}

void ByteBuffer::Release() noexcept
{
    std::free(m_owned);
    m_owned = nullptr;
    m_shared.reset();
    m_data = nullptr;
}

void ByteBuffer::GrowAndAppend(const void* bytes, size_t count)
{
    Reserve(std::max(m_size + count, (m_capacity / 2) * 3));
    std::memcpy(m_owned + m_size, bytes, count);
    m_size += count;
}

void ByteBuffer::Reserve(size_t capacity)
{
    uint8_t* memory = nullptr;
    if (m_shared) {
        if (capacity > 0) {
            memory = static_cast<uint8_t*>(std::malloc(capacity));
            if (!memory)
                throw std::bad_alloc();
            std::memcpy(memory, m_data, std::min(capacity, m_capacity));
        }
        m_shared.reset();
    } else if (capacity == 0) {
        std::free(m_owned);
    } else {
        memory = static_cast<uint8_t*>(std::realloc(m_owned, capacity));
        if (!memory)
            throw std::bad_alloc();
    }
    m_owned = memory;
    m_data = memory;
    m_capacity = capacity;
    m_size = std::min(m_size, capacity);
    m_position = std::min(m_position, m_size);
}

void ByteBuffer::Overwrite(size_t offset, const void* bytes, size_t count)
{
    VEK_CHECK(offset <= m_size && count <= m_size - offset, "ByteBuffer: overwrite past the written bytes");
    if (count == 0)
        return;
    if (!m_owned)
        Reserve(m_capacity);
    std::memcpy(m_owned + offset, bytes, count);
}

std::shared_ptr<const uint8_t[]> ByteBuffer::MakeShared()
{
    if (m_owned) {
        m_shared = std::shared_ptr<const uint8_t[]>(m_owned, [](uint8_t* p) { std::free(p); });
        m_owned = nullptr;
        // Appending after the hand-over must copy, never write into the shared block.
        m_capacity = m_size;
    }
    return std::shared_ptr<const uint8_t[]>(m_shared, m_data);
}

void ByteBuffer::Advance(size_t count)
{
    VEK_CHECK(count <= m_size - m_position, "ByteBuffer: advance past the end");
    m_position += count;
}

uint8_t ByteBuffer::ReadUInt8()
{
    uint8_t value = 0;
    TryRead(&value, 1);
    return value;
}

uint16_t ByteBuffer::ReadUInt16()
{
    uint8_t bytes[2] = {};
    if (!TryRead(bytes, sizeof(bytes)))
        return 0;
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t ByteBuffer::ReadUInt32()
{
    uint8_t bytes[4] = {};
    if (!TryRead(bytes, sizeof(bytes)))
        return 0;
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

float ByteBuffer::ReadFloat()
{
    return std::bit_cast<float>(ReadUInt32());
}

std::string ByteBuffer::ReadString16()
{
    uint8_t lengthBytes[2] = {};
    if (!TryRead(lengthBytes, sizeof(lengthBytes)))
        return {};
    std::string text(static_cast<size_t>(lengthBytes[0] | (lengthBytes[1] << 8)), '\0');
    TryRead(text.data(), text.size());
    return text;
}

} // namespace vek
