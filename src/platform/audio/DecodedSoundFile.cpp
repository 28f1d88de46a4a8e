/*
 * Loads a whole sound file into memory and serves it as 16-bit PCM through one of two decoders.
 * Open tries the decoders in turn, OpenWith publishes the layout of the one that accepts the
 * bytes, and ReadData and SeekToStart pass on to it, so they need a successful Open.
 */
#include "platform/audio/DecodedSoundFile.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/files/PathUtils.h"
#include "platform/audio/Mpg123Decoder.h"
#include "platform/audio/SndFileDecoder.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <utility>

namespace vek {
namespace {

constexpr uint32_t kBytesPerSample = sizeof(int16_t);

} // namespace

bool DecodedSoundFile::Open(const std::string& path)
{
    Close();
    m_size = FileHandler::ReadFile(path, m_bytes, FileHandler::kBundle, false);
    if (m_size == 0)
        return Fail("missing or empty");
    std::string error;
    if (OpenWith(std::make_unique<SndFileDecoder>(), error)) {
        m_path = path;
        return true;
    }
    std::string extension = GetExtension(path);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Kept apart from the first error, so a file that neither decoder takes is reported with
    // libsndfile's reason.
    std::string mp3Error;
    if (extension == "mp3" && OpenWith(std::make_unique<Mpg123Decoder>(), mp3Error)) {
        m_path = path;
        return true;
    }
    return Fail(error);
}

bool DecodedSoundFile::OpenWith(std::unique_ptr<IPcmDecoder> decoder, std::string& error)
{
    if (!decoder->Open(m_bytes.get(), m_size, error))
        return false;
    const uint32_t channels = decoder->GetChannels();
    // Computed in 64 bits because the layout holds a 32-bit size. Stereo takes 4 bytes a frame, so
    // 1073741823 frames still fit and one more is too long.
    const uint64_t size = decoder->GetFrameCount() * channels * kBytesPerSample;
    if (size > std::numeric_limits<uint32_t>::max()) {
        error = "too long";
        return false;
    }
    SetLayout(channels, kBytesPerSample, decoder->GetSampleRate(), channels * kBytesPerSample,
              static_cast<uint32_t>(size));
    m_decoder = std::move(decoder);
    m_open = true;
    return true;
}

void DecodedSoundFile::Close()
{
    // The decoder goes first, since it reads from the bytes.
    m_decoder.reset();
    m_bytes.reset();
    m_size = 0;
    ResetLayout();
}

uint32_t DecodedSoundFile::ReadData(uint8_t* out, uint32_t count)
{
    const uint32_t frameBytes = GetBlockAlign();
    // Asks for whole frames only: a count of 4099 with 4-byte frames becomes 1024 frames, so at
    // most 4096 bytes come back.
    const size_t frames = m_decoder->ReadFrames(reinterpret_cast<int16_t*>(out), count / frameBytes);
    return static_cast<uint32_t>(frames * frameBytes);
}

void DecodedSoundFile::SeekToStart()
{
    m_decoder->SeekToStart();
}

} // namespace vek
