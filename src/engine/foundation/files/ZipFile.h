#pragma once

#include "engine/foundation/files/ZipFileSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vek {

// Reader of one zip pack: the central directory once, then entry data on demand. Only stored (method 0)
// and deflated (method 8) entries of unencrypted packs without an archive comment are read. Entries are
// read from any thread once the directory has been read.
class ZipFile
{
public:
    struct Entry
    {
        std::string name;           // inside the pack; may contain '/'
        ZipFile* archive = nullptr; // not owned: whoever keeps the entry keeps the ZipFile alive
        uint32_t localHeaderOffset = 0;
        int64_t dataOffset = -1; // resolved by ReadDirectory
        uint32_t compressedSize = 0;
        uint32_t uncompressedSize = 0;
        bool deflated = false; // else stored
    };

    ZipFile() = default;
    ZipFile(const ZipFile&) = delete;
    ZipFile& operator=(const ZipFile&) = delete;

    // Opens the source, keeps it, and appends every readable entry. False, with the reason logged, when the
    // pack cannot be opened or its directory breaks a rule that concerns the whole pack (the caller drops
    // the entries appended so far). Entries whose data lies outside the pack, stored entries whose two
    // sizes differ and entries announcing more than kMaxUncompressedSize bytes are left out and logged.
    bool ReadDirectory(std::shared_ptr<ZipFileSource> source, std::vector<Entry>& entries);

    // Reads and, when deflated, inflates the entry: on success `out` holds entry.uncompressedSize bytes.
    // On failure `out` is untouched.
    bool ReadEntry(const Entry& entry, std::shared_ptr<uint8_t[]>& out) const;

private:
    std::shared_ptr<ZipFileSource> m_source;
};

} // namespace vek
