/*
 * Decodes a sound held in memory to 16-bit samples by giving libsndfile callbacks over a
 * MemoryReader in place of a file. Open must succeed before ReadFrames or SeekToStart, as both
 * hand m_file straight to the library.
 */
#include "platform/audio/SndFileDecoder.h"

#include <cstdio>

namespace vek {
namespace {

MemoryReader& AsReader(void* user)
{
    return *static_cast<MemoryReader*>(user);
}

sf_count_t GetLength(void* user)
{
    return AsReader(user).size;
}

sf_count_t Seek(sf_count_t offset, int whence, void* user)
{
    return AsReader(user).Seek(offset, whence);
}

sf_count_t Read(void* destination, sf_count_t count, void* user)
{
    return AsReader(user).Read(destination, count);
}

sf_count_t Write(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t Tell(void* user)
{
    return AsReader(user).position;
}

} // namespace

SndFileDecoder::~SndFileDecoder()
{
    // Also closes a file that Open turned down for its channels or rate, as those checks leave
    // m_file set.
    if (m_file)
        sf_close(m_file);
}

bool SndFileDecoder::Open(const uint8_t* data, size_t size, std::string& error)
{
    m_memory = {data, static_cast<int64_t>(size), 0};
    m_info = SF_INFO{};
    static SF_VIRTUAL_IO io = {&GetLength, &Seek, &Read, &Write, &Tell};
    // libsndfile keeps the address of m_memory and passes it to the callbacks as `user`.
    m_file = sf_open_virtual(&io, SFM_READ, &m_info, &m_memory);
    if (!m_file) {
        error = sf_strerror(nullptr);
        return false;
    }
    if (m_info.channels != 1 && m_info.channels != 2) {
        error = "not one or two channels";
        return false;
    }
    if (m_info.frames < 0 || m_info.samplerate <= 0) {
        error = "no length or rate";
        return false;
    }
    return true;
}

size_t SndFileDecoder::ReadFrames(int16_t* out, size_t frameCount)
{
    // Counts are in frames, so `out` needs room for frameCount times the channels: 512 stereo
    // frames fill 1024 samples.
    const sf_count_t read = sf_readf_short(m_file, out, static_cast<sf_count_t>(frameCount));
    return read > 0 ? static_cast<size_t>(read) : 0;
}

bool SndFileDecoder::SeekToStart()
{
    return sf_seek(m_file, 0, SEEK_SET) == 0;
}

} // namespace vek
