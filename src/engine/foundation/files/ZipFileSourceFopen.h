#pragma once

#include "engine/foundation/files/ZipFileSource.h"

#include <cstdio>
#include <mutex>

namespace vek {

// A pack read from a device file. The file stays open from Open until destruction; one mutex serialises
// every seek and read, so entries may be read from any thread.
class ZipFileSourceFopen : public ZipFileSource
{
public:
    // `path` is the pack's full device path.
    explicit ZipFileSourceFopen(std::string path) : ZipFileSource(std::move(path)) {}
    ~ZipFileSourceFopen() override;

    bool Open() override;
    bool ReadAt(uint64_t offset, void* destination, size_t length) override;

private:
    std::mutex m_mutex;
    std::FILE* m_file = nullptr;
};

} // namespace vek
