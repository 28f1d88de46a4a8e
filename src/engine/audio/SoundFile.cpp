/*
 * Picks a reader for a sound path and hands out its PCM data. Create settles the extension, makes
 * the reader and opens it; Read and ReadAll then pull bytes through the subclass's ReadData while
 * m_remaining counts down from m_dataSize. A subclass reports what it found through SetLayout and
 * returns to the closed state through ResetLayout, as WavFile does. The decoder factory is a
 * single value shared by the whole process, with no lock around it.
 */
#include "engine/audio/SoundFile.h"

#include "engine/audio/WavFile.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/files/PathUtils.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vek {
namespace {

constexpr std::array<const char*, 3> kExtensions = {"wav", "caf", "mp3"};

// Built on first use, so a factory can be installed at any point of static initialisation.
SoundFile::DecoderFactory& Decoder()
{
    static SoundFile::DecoderFactory factory;
    return factory;
}

} // namespace

void SoundFile::SetDecoderFactory(DecoderFactory factory)
{
    Decoder() = std::move(factory);
}

std::string SoundFile::FindExtension(const std::string& path)
{
    for (const char* extension : kExtensions) {
        if (FileHandler::FileExists(path + "." + extension, FileHandler::kBundle))
            return extension;
    }
    return {};
}

std::shared_ptr<SoundFile> SoundFile::Create(const std::string& path)
{
    std::string fullPath = path;
    std::string extension = GetExtension(path);
    if (extension.empty() && !path.empty()) {
        extension = FindExtension(path);
        // When the bundle has no match the extension stays empty, and the path with a bare dot
        // goes on to the decoder or to the warning below.
        fullPath = path + "." + extension;
    }
    std::shared_ptr<SoundFile> file;
    if (extension == "wav")
        file = std::make_shared<WavFile>();
    else if (Decoder())
        file = Decoder()();
    // Null when no decoder is installed, and also when the factory itself returned null.
    if (!file) {
        LogHandler::Log(LogChannel::kFiles, LogHandler::kWarning,
                        "Sound file " + fullPath + ": no reader for this kind of file");
        return nullptr;
    }
    if (!file->Open(fullPath)) {
        LogHandler::Log(LogChannel::kFiles, LogHandler::kWarning,
                        "Sound file " + fullPath + ": " + file->GetError());
        return nullptr;
    }
    return file;
}

uint32_t SoundFile::Read(uint32_t byteCount, bool loop, std::vector<uint8_t>& out)
{
    if (!m_open)
        return 0;
    // Clamping before the resize keeps out from growing past what is left; a looping read keeps
    // the full request.
    if (!loop)
        byteCount = std::min(byteCount, m_remaining);
    if (out.size() < byteCount)
        out.resize(byteCount);
    uint32_t written = 0;
    // With loop, 100 bytes of data, 30 of them left and 150 asked for, the passes copy 30, 100 and
    // 20 bytes and leave 80 unread.
    while (written < byteCount) {
        if (m_remaining == 0) {
            if (!loop || m_dataSize == 0)
                break;
            Rewind();
        }
        const uint32_t got = ReadData(out.data() + written, std::min(byteCount - written, m_remaining));
        // Data was still expected here, so the file gave out early; going on would spin without
        // progress.
        if (got == 0)
            break;
        written += got;
        m_remaining -= got;
    }
    return written;
}

uint32_t SoundFile::ReadAll(std::vector<uint8_t>& out)
{
    constexpr uint32_t kPieceSize = 1u << 20;
    out.clear();
    // On a closed file this does nothing, the loop is skipped and the result is 0.
    Rewind();
    while (m_open && m_remaining > 0) {
        const size_t start = out.size();
        out.resize(start + std::min(kPieceSize, m_remaining));
        const uint32_t got = ReadData(out.data() + start, static_cast<uint32_t>(out.size() - start));
        // Drops the part of the piece that was not filled, so the next piece joins on without a
        // gap.
        out.resize(start + got);
        m_remaining -= got;
        if (got == 0)
            break;
    }
    // 1003 bytes of 4-byte frames are cut to 1000. The block size is 0 while closed, and the max
    // keeps the modulo from dividing by zero.
    out.resize(out.size() - out.size() % std::max(1u, m_blockAlign));
    return static_cast<uint32_t>(out.size());
}

void SoundFile::Rewind()
{
    if (!m_open)
        return;
    // The read position and the count of unread bytes must go back together, or Read would stop at
    // the wrong place.
    SeekToStart();
    m_remaining = m_dataSize;
}

uint32_t SoundFile::FormatFor(uint32_t channels, uint32_t bytesPerSample)
{
    if (channels == 1 && bytesPerSample == 1)
        return kFormatMono8;
    if (channels == 1 && bytesPerSample == 2)
        return kFormatMono16;
    if (channels == 2 && bytesPerSample == 1)
        return kFormatStereo8;
    if (channels == 2 && bytesPerSample == 2)
        return kFormatStereo16;
    return 0;
}

void SoundFile::SetLayout(uint32_t channels, uint32_t bytesPerSample, uint32_t sampleRate,
                          uint32_t blockAlign, uint32_t dataSize)
{
    m_channels = channels;
    m_bytesPerSample = bytesPerSample;
    m_sampleRate = sampleRate;
    m_blockAlign = blockAlign;
    m_format = FormatFor(channels, bytesPerSample);
    m_dataSize = m_remaining = dataSize;
}

void SoundFile::ResetLayout()
{
    m_open = false;
    m_path.clear();
    m_error.clear();
    // Zero channels also make FormatFor return 0, the closed format.
    SetLayout(0, 0, 0, 0, 0);
}

bool SoundFile::Fail(const std::string& reason)
{
    // Close comes first because it may clear the error, as WavFile's does through ResetLayout.
    Close();
    m_error = reason;
    return false;
}

} // namespace vek
