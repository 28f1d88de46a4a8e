#pragma once

#include "platform/audio/IPcmDecoder.h"
#include "platform/audio/MemoryReader.h"

#include <sndfile.h>

namespace vek {

// libsndfile over the bytes in memory: WAV of any depth, CAF, MP3 and the rest it reads.
class SndFileDecoder : public IPcmDecoder
{
public:
    SndFileDecoder() = default;
    SndFileDecoder(const SndFileDecoder&) = delete;
    SndFileDecoder& operator=(const SndFileDecoder&) = delete;
    ~SndFileDecoder() override;

    bool Open(const uint8_t* data, size_t size, std::string& error) override;
    uint32_t GetChannels() const override { return static_cast<uint32_t>(m_info.channels); }
    uint32_t GetSampleRate() const override { return static_cast<uint32_t>(m_info.samplerate); }
    uint64_t GetFrameCount() const override { return static_cast<uint64_t>(m_info.frames); }
    size_t ReadFrames(int16_t* out, size_t frameCount) override;
    bool SeekToStart() override;

private:
    MemoryReader m_memory;
    SF_INFO m_info{};
    SNDFILE* m_file = nullptr;
};

} // namespace vek
