#pragma once

#include "engine/audio/SoundFile.h"
#include "engine/foundation/containers/ByteBuffer.h"

#include <memory>

namespace vek {

// A RIFF/WAVE file of 8- or 16-bit PCM in one or two channels, read whole through the file handler. The
// data chunk must follow the fmt chunk directly, and the file must hold all the data the chunk claims.
class WavFile : public SoundFile
{
public:
    bool Open(const std::string& path) override;
    void Close() override;

protected:
    uint32_t ReadData(uint8_t* out, uint32_t count) override;
    void SeekToStart() override;

private:
    bool ReadHeader(ByteBuffer& reader);

    // The whole file.
    std::shared_ptr<uint8_t[]> m_bytes;
    size_t m_size = 0;
    // Byte position of the data chunk's first byte, and of the next byte to read.
    size_t m_dataStart = 0;
    size_t m_position = 0;
};

} // namespace vek
