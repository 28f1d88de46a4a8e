/*
 * Declares the libmpg123 decoder, where Open fixes the channel count, rate and length that the
 * getters report, and ReadFrames and SeekToStart then work on the opened handle.
 */
#pragma once

#include "platform/audio/IPcmDecoder.h"
#include "platform/audio/MemoryReader.h"

#include <mpg123.h>

namespace vek {

// libmpg123 over the bytes in memory: MPEG audio (MP3) that libsndfile does not read.
class Mpg123Decoder : public IPcmDecoder
{
public:
    Mpg123Decoder() = default;
    // Not copyable: the object owns the handle, and the handle keeps a pointer to this object's
    // m_memory.
    Mpg123Decoder(const Mpg123Decoder&) = delete;
    Mpg123Decoder& operator=(const Mpg123Decoder&) = delete;
    ~Mpg123Decoder() override;

    bool Open(const uint8_t* data, size_t size, std::string& error) override;
    uint32_t GetChannels() const override { return m_channels; }
    uint32_t GetSampleRate() const override { return m_sampleRate; }
    uint64_t GetFrameCount() const override { return m_frames; }
    size_t ReadFrames(int16_t* out, size_t frameCount) override;
    bool SeekToStart() override;

private:
    bool Fail(std::string& error, const char* what);

    MemoryReader m_memory;
    mpg123_handle* m_handle = nullptr;
    uint32_t m_channels = 0;
    uint32_t m_sampleRate = 0;
    uint64_t m_frames = 0;
};

} // namespace vek
