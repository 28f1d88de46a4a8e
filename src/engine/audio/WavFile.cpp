/*
 * Loads a whole WAV file into memory, checks its header and serves the PCM data from that buffer.
 * Open closes the previous file, lets ReadHeader walk the chunks and takes over the bytes only
 * once the header has passed. From then on ReadData and SeekToStart merely move m_position within
 * the buffer.
 */
#include "engine/audio/WavFile.h"

#include "engine/foundation/files/FileHandler.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace vek {
namespace {

// The bytes up to the end of a 16-byte fmt chunk: 12 for RIFF, size and WAVE, 8 for the chunk's
// tag and size, 16 for its fields. A longer file lets ReadHeader read all of these before it
// checks what remains.
constexpr size_t kHeaderSize = 36;
constexpr uint32_t kMaxDataSize = 0x40000000;

bool ReadTag(ByteBuffer& reader, const char* tag)
{
    char text[4] = {};
    return reader.TryRead(text, sizeof text) && std::memcmp(text, tag, sizeof text) == 0;
}

} // namespace

bool WavFile::Open(const std::string& path)
{
    Close();
    m_path = path;
    std::shared_ptr<uint8_t[]> bytes;
    const size_t size = FileHandler::ReadFile(path, bytes, FileHandler::kBundle, false);
    if (size == 0)
        return Fail("missing or empty");
    if (size <= kHeaderSize)
        return Fail("too short for a WAV header");
    // The reader shares ownership of the array, seen as const void, so the bytes live at least as
    // long as the reader.
    ByteBuffer reader(std::shared_ptr<const void>(bytes, bytes.get()), size);
    // ReadHeader has already gone through Fail, so the file is closed and the reason is set.
    if (!ReadHeader(reader))
        return false;
    m_bytes = std::move(bytes);
    m_size = size;
    // The reader now stands just behind the data chunk's size field, at byte 44 when the fmt chunk
    // has 16 bytes.
    m_dataStart = m_position = reader.Position();
    m_path = path;
    m_open = true;
    return true;
}

bool WavFile::ReadHeader(ByteBuffer& reader)
{
    if (!ReadTag(reader, "RIFF"))
        return Fail("not a RIFF file");
    // The RIFF size is skipped; the checks below go by the bytes really there.
    reader.ReadUInt32();
    if (!ReadTag(reader, "WAVE") || !ReadTag(reader, "fmt "))
        return Fail("not a WAVE file with its fmt chunk first");
    const uint32_t fmtSize = reader.ReadUInt32();
    const uint16_t audioFormat = reader.ReadUInt16();
    const uint16_t channels = reader.ReadUInt16();
    const uint32_t sampleRate = reader.ReadUInt32();
    reader.ReadUInt32();
    const uint16_t blockAlign = reader.ReadUInt16();
    const uint16_t bits = reader.ReadUInt16();
    if (fmtSize < 16)
        return Fail("fmt chunk shorter than 16 bytes");
    if (audioFormat != 1)
        return Fail("not PCM data");
    if (channels != 1 && channels != 2)
        return Fail("not one or two channels");
    if (bits != 8 && bits != 16)
        return Fail("not 8 or 16 bits per sample");
    // The subtraction cannot wrap, since sizes below 16 were refused above. An fmt chunk of 18
    // bytes leaves 2 to skip.
    if (reader.Remaining() < fmtSize - 16)
        return Fail("fmt chunk cut short");
    reader.Advance(fmtSize - 16);
    // The data chunk's tag and size take 4 bytes each.
    if (reader.Remaining() < 8)
        return Fail("no data chunk");
    const bool isData = ReadTag(reader, "data");
    const uint32_t dataSize = reader.ReadUInt32();
    if (!isData)
        return Fail("the data chunk does not follow the fmt chunk");
    if (dataSize >= kMaxDataSize)
        return Fail("data chunk too large");
    // A reader would size its buffer by the claim before finding out.
    if (dataSize > reader.Remaining())
        return Fail("the data chunk claims " + std::to_string(dataSize) + " bytes, the file holds " +
                    std::to_string(reader.Remaining()));
    // Set only after every check has passed; 16 bits become 2 bytes per sample.
    SetLayout(channels, bits / 8u, sampleRate, blockAlign, dataSize);
    return true;
}

void WavFile::Close()
{
    m_bytes.reset();
    m_size = m_dataStart = m_position = 0;
    ResetLayout();
}

uint32_t WavFile::ReadData(uint8_t* out, uint32_t count)
{
    // The minimum is taken as size_t and is at most count, so the cast loses nothing. At the end
    // of the buffer it is 0, which tells Read to stop.
    const uint32_t available = static_cast<uint32_t>(std::min<size_t>(count, m_size - m_position));
    std::memcpy(out, m_bytes.get() + m_position, available);
    m_position += available;
    return available;
}

void WavFile::SeekToStart()
{
    m_position = m_dataStart;
}

} // namespace vek
