#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vek {

// The bytes of one zip pack. Implementations serialise their own reads, so one source may be read from
// several threads once it is open.
class ZipFileSource
{
public:
    // The name is the pack's device path (or any label) used to open it and in log messages.
    explicit ZipFileSource(std::string name) : m_name(std::move(name)) {}
    virtual ~ZipFileSource() = default;
    ZipFileSource(const ZipFileSource&) = delete;
    ZipFileSource& operator=(const ZipFileSource&) = delete;

    // Makes the bytes readable and sets the size; false when that fails.
    virtual bool Open() = 0;
    // Reads exactly `length` bytes at `offset` from the start; false on a short read or a failed seek.
    virtual bool ReadAt(uint64_t offset, void* destination, size_t length) = 0;
    // ReadAt into a new array of `length` bytes; `out` is replaced only on success.
    virtual bool ReadAlloc(uint64_t offset, std::shared_ptr<uint8_t[]>& out, size_t length);

    // Byte count of the pack; valid after a successful Open.
    uint64_t GetSize() const { return m_size; }
    const std::string& GetName() const { return m_name; }

protected:
    uint64_t m_size = 0;

private:
    std::string m_name;
};

} // namespace vek
