#pragma once

#include <cstdint>
#include <string>

namespace vek::test {

// The layout of a WAV file to write, canonical unless changed.
struct WavLayout
{
    uint16_t audioFormat = 1;
    uint16_t channels = 1;
    uint32_t sampleRate = 44100;
    uint16_t bitsPerSample = 16;
    // Bytes of the fmt chunk; past 16 they are zeros.
    uint32_t fmtSize = 16;
    // A chunk put between "fmt " and "data" when not empty (its id, with 4 bytes of payload).
    std::string chunkBeforeData;
    // The size the data chunk claims; by default the real one.
    int64_t claimedDataSize = -1;
};

inline void PutLE(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A WAV file of the layout holding the given data bytes.
inline std::string MakeWav(const WavLayout& layout, const std::string& data)
{
    const uint32_t blockAlign = layout.channels * layout.bitsPerSample / 8;
    std::string out = "RIFF";
    PutLE(out, static_cast<uint32_t>(36 + data.size()), 4);
    out += "WAVEfmt ";
    PutLE(out, layout.fmtSize, 4);
    PutLE(out, layout.audioFormat, 2);
    PutLE(out, layout.channels, 2);
    PutLE(out, layout.sampleRate, 4);
    PutLE(out, layout.sampleRate * blockAlign, 4);
    PutLE(out, blockAlign, 2);
    PutLE(out, layout.bitsPerSample, 2);
    out.append(layout.fmtSize > 16 ? layout.fmtSize - 16 : 0, '\0');
    if (!layout.chunkBeforeData.empty()) {
        out += layout.chunkBeforeData;
        PutLE(out, 4, 4);
        out += "abcd";
    }
    out += "data";
    PutLE(out,
          layout.claimedDataSize < 0 ? static_cast<uint32_t>(data.size())
                                     : static_cast<uint32_t>(layout.claimedDataSize),
          4);
    return out + data;
}

// Bytes 0, 1, 2, ... wrapping at 256: data whose every byte tells its place.
inline std::string CountingBytes(size_t count)
{
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(i & 0xFF);
    return bytes;
}

} // namespace vek::test
