#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vek {

// Decodes one compressed or containered sound held in memory into 16-bit signed PCM frames at the
// file's own rate. The bytes must outlive the decoder. One thread at a time.
class IPcmDecoder
{
public:
    virtual ~IPcmDecoder() = default;

    // False, with the reason in error, when the bytes are not a sound this decoder reads.
    virtual bool Open(const uint8_t* data, size_t size, std::string& error) = 0;
    virtual uint32_t GetChannels() const = 0;
    virtual uint32_t GetSampleRate() const = 0;
    // Frames in the whole sound.
    virtual uint64_t GetFrameCount() const = 0;
    // Up to frameCount frames, interleaved; fewer at the end or on a decoding error.
    virtual size_t ReadFrames(int16_t* out, size_t frameCount) = 0;
    virtual bool SeekToStart() = 0;
};

} // namespace vek
