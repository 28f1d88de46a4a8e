/*
 * Decodes a sound held in memory through libsndfile, whose virtual file callbacks read from a
 * small record of data, size and position. Open sets up that record, opens the stream and accepts
 * only mono or stereo; ReadFrames and SeekToStart need an Open that succeeded.
 */
#include "platform/SndFileDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vek {
namespace {

SndFileDecoder::Memory& AsMemory(void* user)
{
    return *static_cast<SndFileDecoder::Memory*>(user);
}

sf_count_t GetLength(void* user)
{
    return AsMemory(user).size;
}

sf_count_t Seek(sf_count_t offset, int whence, void* user)
{
    SndFileDecoder::Memory& memory = AsMemory(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = memory.position;
    else if (whence == SEEK_END)
        base = memory.size;
    // The end itself is a valid place, where reads give 0 bytes. With size 100, SEEK_END and -10
    // lead to 90, while SEEK_END and 1 give -1 and leave the position alone.
    const sf_count_t target = base + offset;
    if (target < 0 || target > memory.size)
        return -1;
    memory.position = target;
    return target;
}

sf_count_t Read(void* destination, sf_count_t count, void* user)
{
    SndFileDecoder::Memory& memory = AsMemory(user);
    const sf_count_t available =
        std::clamp<sf_count_t>(memory.size - memory.position, 0, std::max<sf_count_t>(count, 0));
    std::memcpy(destination, memory.data + memory.position, static_cast<size_t>(available));
    memory.position += available;
    return available;
}

sf_count_t Write(const void*, sf_count_t, void*)
{
    // The stream is opened for reading only; the callback just fills its slot in the table.
    return 0;
}

sf_count_t Tell(void* user)
{
    return AsMemory(user).position;
}

} // namespace

SndFileDecoder::~SndFileDecoder()
{
    if (m_file)
        sf_close(m_file);
}

bool SndFileDecoder::Open(const uint8_t* data, size_t size, std::string& error)
{
    // libsndfile keeps a pointer to m_memory until sf_close, so this object must stay in place and
    // the caller's bytes must stay alive.
    m_memory = {data, static_cast<sf_count_t>(size), 0};
    m_info = SF_INFO{};
    static SF_VIRTUAL_IO io = {&GetLength, &Seek, &Read, &Write, &Tell};
    m_file = sf_open_virtual(&io, SFM_READ, &m_info, &m_memory);
    if (!m_file) {
        // No file exists after a failed open, so the null handle asks for the library's last open
        // error.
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
    const sf_count_t read = sf_readf_short(m_file, out, static_cast<sf_count_t>(frameCount));
    return read > 0 ? static_cast<size_t>(read) : 0;
}

bool SndFileDecoder::SeekToStart()
{
    return sf_seek(m_file, 0, SEEK_SET) == 0;
}

} // namespace vek
