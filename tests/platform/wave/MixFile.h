#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vek::test {

// The folder of this run's mix; the file is written there while a device is open, when the folder exists.
inline std::filesystem::path MixFolder()
{
    return std::filesystem::temp_directory_path() / ("vek-mix-" + std::to_string(::getpid()));
}

inline std::filesystem::path MixFile()
{
    return MixFolder() / "out" / "mix.wav";
}

// The 16-bit samples of the mix file's data chunk; empty when there is none.
inline std::vector<int16_t> ReadMixSamples()
{
    std::ifstream in(MixFile(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (bytes.compare(at, 4, "data") == 0) {
            const size_t count = std::min<size_t>(size, bytes.size() - at - 8) / 2;
            std::vector<int16_t> samples(count);
            std::memcpy(samples.data(), bytes.data() + at + 8, count * 2);
            return samples;
        }
        at += 8 + size;
    }
    return {};
}

} // namespace vek::test
