#include "engine/foundation/files/ZipFileSource.h"

namespace vek {

bool ZipFileSource::ReadAlloc(uint64_t offset, std::shared_ptr<uint8_t[]>& out, size_t length)
{
    // One spare byte keeps the array valid for an empty entry.
    std::shared_ptr<uint8_t[]> bytes = std::make_shared_for_overwrite<uint8_t[]>(length + 1);
    if (!ReadAt(offset, bytes.get(), length))
        return false;
    out = std::move(bytes);
    return true;
}

} // namespace vek
