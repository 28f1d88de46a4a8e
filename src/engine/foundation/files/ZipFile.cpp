/*
 * Mounts a zip pack by walking its central directory and later reads single entries from it. The
 * walk starts at the end record, follows one header after another and resolves where each entry's
 * data begins, so a later read needs no header. A fault in the directory itself rejects the pack,
 * while a fault in one entry's name, place or sizes only skips that entry. Reading goes through
 * the kept source, so the directory must be read first.
 */
#include "engine/foundation/files/ZipFile.h"

#include "engine/foundation/files/Decompress.h"
#include "engine/foundation/settings/LogHandler.h"

#include <boost/format.hpp>

#include <array>
#include <string_view>

namespace vek {
namespace {

constexpr size_t kEndRecordSize = 22;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kLocalHeaderSize = 30;
constexpr uint32_t kEndRecordSignature = 0x06054b50;
constexpr uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr uint16_t kMaxVersionNeeded = 20;
constexpr uint16_t kEncryptedFlag = 1;
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;

uint16_t ReadU16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

uint32_t ReadU32(const uint8_t* bytes)
{
    // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more shifted by
    // 24 would reach the sign bit.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Names come from outside: keep control characters out of the log.
std::string Printable(std::string_view name)
{
    std::string text(name);
    for (char& c : text) {
        // The cast matters where char is signed: without it, bytes from 0x80 up, as in UTF-8
        // names, would count as negative and be replaced too.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    }
    return text;
}

// A name the index may turn into a path: nothing that climbs, switches separator or drive, or hides bytes,
// and no empty folder name (a folder "a/" inside "a" would make the folder tree list itself).
bool IsSafeName(std::string_view name)
{
    // This tests the raw text, not whole path segments, so a name such as "a..b" is refused as
    // well.
    if (name.find("..") != std::string_view::npos || name.find("//") != std::string_view::npos)
        return false;
    for (const char c : name) {
        if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

void LogPackFailure(const std::string& pack, const std::string& reason)
{
    LogHandler::Log(LogChannel::kFiles, LogHandler::kWarning,
                    (boost::format("Zip pack '%1%' not mounted: %2%") % pack % reason).str());
}

void LogSkippedEntry(const std::string& pack, std::string_view name, const char* reason)
{
    LogHandler::Log(
        LogChannel::kFiles, LogHandler::kWarning,
        (boost::format("Zip pack '%1%': skipped entry '%2%': %3%") % pack % Printable(name) % reason).str());
}

// Why a central directory header makes the whole pack unreadable, or nullptr.
const char* CheckCentralHeader(const uint8_t* header)
{
    // The signature comes first, since the other fields mean nothing if the offset does not point
    // at a header.
    if (ReadU32(header) != kCentralHeaderSignature)
        return "bad central directory signature";
    if (ReadU16(header + 6) > kMaxVersionNeeded)
        return "an entry needs a newer zip version";
    if (ReadU16(header + 8) & kEncryptedFlag)
        return "an entry is encrypted";
    const uint16_t method = ReadU16(header + 10);
    if (method != kMethodStored && method != kMethodDeflated)
        return "an entry uses an unsupported compression method";
    return nullptr;
}

} // namespace

bool ZipFile::ReadDirectory(std::shared_ptr<ZipFileSource> source, std::vector<Entry>& entries)
{
    m_source = std::move(source);
    ZipFileSource& pack = *m_source;
    if (!pack.Open()) {
        LogPackFailure(pack.GetName(), "cannot be opened");
        return false;
    }
    const uint64_t size = pack.GetSize();
    std::array<uint8_t, kEndRecordSize> end{};
    // The size test must come first: in a smaller pack the subtraction would wrap to a huge
    // offset. The record has to fill the last 22 bytes, so in a pack of 1000 bytes it is expected
    // at 978.
    if (size < kEndRecordSize || !pack.ReadAt(size - kEndRecordSize, end.data(), end.size()) ||
        ReadU32(end.data()) != kEndRecordSignature) {
        LogPackFailure(pack.GetName(),
                       "no end record in its last 22 bytes (not a zip, or an archive comment)");
        return false;
    }
    if (ReadU16(end.data() + 4) != 0 || ReadU16(end.data() + 6) > 1) {
        LogPackFailure(pack.GetName(), "spans several disks");
        return false;
    }
    const uint16_t count = ReadU16(end.data() + 8);
    // Held in 64 bits so that adding header and name lengths to a 32-bit start cannot wrap.
    uint64_t offset = ReadU32(end.data() + 16);
    std::array<uint8_t, kCentralHeaderSize> header{};
    std::array<uint8_t, kLocalHeaderSize> local{};
    for (uint16_t i = 0; i < count; ++i) {
        if (!pack.ReadAt(offset, header.data(), header.size())) {
            LogPackFailure(pack.GetName(), "central directory cut short");
            return false;
        }
        if (const char* reason = CheckCentralHeader(header.data())) {
            LogPackFailure(pack.GetName(), reason);
            return false;
        }
        const uint16_t nameLength = ReadU16(header.data() + 28);
        std::string name(nameLength, '\0');
        if (!pack.ReadAt(offset + kCentralHeaderSize, name.data(), nameLength)) {
            LogPackFailure(pack.GetName(), "central directory cut short");
            return false;
        }
        // Steps over the fixed header, name, extra field and comment: with a 10-byte name and
        // neither of the others, the next header is 56 bytes on. This happens before the entry
        // checks, so that their continue statements land on the next header.
        offset += kCentralHeaderSize + nameLength + ReadU16(header.data() + 30) + ReadU16(header.data() + 32);

        Entry entry;
        entry.archive = this;
        entry.localHeaderOffset = ReadU32(header.data() + 42);
        entry.compressedSize = ReadU32(header.data() + 20);
        entry.uncompressedSize = ReadU32(header.data() + 24);
        entry.deflated = ReadU16(header.data() + 10) == kMethodDeflated;
        if (!IsSafeName(name)) {
            LogSkippedEntry(pack.GetName(), name, "unsafe name");
            continue;
        }
        if (!pack.ReadAt(entry.localHeaderOffset, local.data(), local.size())) {
            LogSkippedEntry(pack.GetName(), name, "local header outside the pack");
            continue;
        }
        // The name and extra lengths are taken from the local header, because its extra field may
        // differ in size from the central one. With the header at 100, a 5-byte name and 28 extra
        // bytes, the data starts at 163.
        entry.dataOffset = int64_t(entry.localHeaderOffset) + int64_t(kLocalHeaderSize) +
                           ReadU16(local.data() + 26) + ReadU16(local.data() + 28);
        // The sum is made in 64 bits, so a large compressed size cannot wrap and pass as small.
        // Data ending exactly at the end of the pack is accepted.
        if (uint64_t(entry.dataOffset) + entry.compressedSize > size) {
            LogSkippedEntry(pack.GetName(), name, "data outside the pack");
            continue;
        }
        // ReadEntry hands out stored bytes as they are and reads compressedSize of them, so a
        // different uncompressedSize would misstate the length of the result.
        if (!entry.deflated && entry.compressedSize != entry.uncompressedSize) {
            LogSkippedEntry(pack.GetName(), name, "stored entry whose sizes differ");
            continue;
        }
        // ReadEntry allocates by this announced size before it inflates anything, so the limit is
        // applied here.
        if (entry.uncompressedSize > kMaxUncompressedSize) {
            LogSkippedEntry(pack.GetName(), name, "too large");
            continue;
        }
        entry.name = std::move(name);
        entries.push_back(std::move(entry));
    }
    return true;
}

bool ZipFile::ReadEntry(const Entry& entry, std::shared_ptr<uint8_t[]>& out) const
{
    // Offsets only make sense in the pack they came from, so an entry of another ZipFile is
    // refused, as is one whose data offset was not resolved.
    if (!m_source || entry.archive != this || entry.dataOffset < 0)
        return false;
    std::shared_ptr<uint8_t[]> packed;
    if (!m_source->ReadAlloc(uint64_t(entry.dataOffset), packed, entry.compressedSize))
        return false;
    if (!entry.deflated) {
        out = std::move(packed);
        return true;
    }
    // The extra byte keeps the array non-empty for an entry of size zero. The result goes into a
    // local first, so a failed inflate leaves the caller's pointer alone.
    std::shared_ptr<uint8_t[]> bytes = std::make_shared_for_overwrite<uint8_t[]>(entry.uncompressedSize + 1);
    if (!InflateRaw(bytes.get(), entry.uncompressedSize, packed.get(), entry.compressedSize))
        return false;
    out = std::move(bytes);
    return true;
}

} // namespace vek
