// Arbitrary bytes as a zip pack: reading its directory and every entry it accepts must neither crash nor
// read outside the bytes, and an accepted entry must deliver exactly its announced size.
#include "engine/foundation/files/ZipFile.h"

#include <cstdlib>
#include <cstring>

namespace {

class MemorySource : public vek::ZipFileSource
{
public:
    MemorySource(const uint8_t* data, size_t size) : ZipFileSource("fuzz input"), m_data(data)
    {
        m_size = size;
    }
    bool Open() override { return true; }
    bool ReadAt(uint64_t offset, void* destination, size_t length) override
    {
        if (offset > m_size || length > m_size - offset)
            return false;
        std::memcpy(destination, m_data + offset, length);
        return true;
    }

private:
    const uint8_t* m_data;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vek::ZipFile zip;
    std::vector<vek::ZipFile::Entry> entries;
    if (!zip.ReadDirectory(std::make_shared<MemorySource>(data, size), entries))
        return 0;
    for (const vek::ZipFile::Entry& entry : entries) {
        if (uint64_t(entry.dataOffset) + entry.compressedSize > size)
            std::abort();
        std::shared_ptr<uint8_t[]> bytes;
        if (zip.ReadEntry(entry, bytes) && entry.uncompressedSize > 0) {
            // Touches the last byte, so the sanitizer sees a short buffer.
            const volatile uint8_t last = bytes[entry.uncompressedSize - 1];
            (void)last;
        }
    }
    return 0;
}
