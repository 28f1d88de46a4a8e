#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace vek {

// Growable byte buffer under both archives, and the lenient little-endian reader of the graphics file
// formats. It either owns C-allocator memory or reads a shared block it never writes into: the first
// write to a shared block copies it. One thread at a time.
class ByteBuffer
{
public:
    // Owned and empty.
    explicit ByteBuffer(size_t initialCapacity = 0);
    // Reads `length` bytes at the start of `block`; the block is kept alive, never written.
    ByteBuffer(std::shared_ptr<const void> block, size_t length);
    ~ByteBuffer();

    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    void Append(const void* bytes, size_t count)
    {
        // An empty view may hold a null pointer, which memcpy must never see.
        if (count == 0)
            return;
        if (m_owned && count <= m_capacity - m_size) {
            std::memcpy(m_owned + m_size, bytes, count);
            m_size += count;
        } else {
            GrowAndAppend(bytes, count);
        }
    }
    // Shrinking below the size drops the bytes past the new capacity.
    void Reserve(size_t capacity);
    // Overwrites bytes already written, e.g. a placeholder patched once its value is known.
    void Overwrite(size_t offset, const void* bytes, size_t count);
    // Hands the owned memory over to a shared block (freed with free by its last holder); the buffer then
    // reads that block. On a buffer that already reads a shared block, returns that block.
    std::shared_ptr<const uint8_t[]> MakeShared();

    const uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }
    size_t Capacity() const { return m_capacity; }
    size_t Position() const { return m_position; }
    size_t Remaining() const { return m_size - m_position; }
    bool HasError() const { return m_error; }
    void SetError() { m_error = true; }

    // Copies `count` bytes from the read position and advances; false (and the error flag set, the
    // destination untouched) when the flag was already set or the bytes are not there. Inline, so that a
    // fixed count copies as one move.
    bool TryRead(void* destination, size_t count)
    {
        if (m_error || count > m_size - m_position) {
            m_error = true;
            return false;
        }
        // An empty view may hold a null pointer, which memcpy must never see.
        if (count > 0)
            std::memcpy(destination, m_data + m_position, count);
        m_position += count;
        return true;
    }
    // Moves the read position over `count` bytes the caller has consumed from Data() + Position().
    void Advance(size_t count);
    // Advance for a caller that has checked `count <= Remaining()` itself.
    void SkipUnchecked(size_t count) { m_position += count; }

    // Lenient little-endian reads: past the end (or once the error flag is set) they set the flag and
    // yield 0; the format reader checks HasError() where it matters.
    uint8_t ReadUInt8();
    uint16_t ReadUInt16();
    uint32_t ReadUInt32();
    int8_t ReadInt8() { return static_cast<int8_t>(ReadUInt8()); }
    int16_t ReadInt16() { return static_cast<int16_t>(ReadUInt16()); }
    int32_t ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }
    float ReadFloat();
    // A 16-bit length, then the bytes. A missing length gives ""; missing bytes give zero bytes.
    std::string ReadString16();

private:
    void GrowAndAppend(const void* bytes, size_t count);
    void Release() noexcept;

    std::shared_ptr<const void> m_shared; // the block read while m_owned is null
    uint8_t* m_owned = nullptr;           // C-allocator memory; equals m_data while owned
    const uint8_t* m_data = nullptr;
    size_t m_capacity = 0;
    size_t m_size = 0;
    size_t m_position = 0;
    bool m_error = false;
};

} // namespace vek
