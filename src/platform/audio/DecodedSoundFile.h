#pragma once

#include "engine/audio/SoundFile.h"
#include "platform/audio/IPcmDecoder.h"

#include <memory>

namespace vek {

// Every sound file but ".wav" (CAF, MP3, upper-case ".WAV", ...): the whole file read through the file
// handler, so pack entries play too, decoded by libsndfile or, for MP3 it does not read, by libmpg123.
// Always 16-bit at the file's own rate.
class DecodedSoundFile : public SoundFile
{
public:
    bool Open(const std::string& path) override;
    void Close() override;

protected:
    uint32_t ReadData(uint8_t* out, uint32_t count) override;
    void SeekToStart() override;

private:
    bool OpenWith(std::unique_ptr<IPcmDecoder> decoder, std::string& error);

    // The whole file, which the decoder reads.
    std::shared_ptr<uint8_t[]> m_bytes;
    size_t m_size = 0;
    std::unique_ptr<IPcmDecoder> m_decoder;
};

} // namespace vek
