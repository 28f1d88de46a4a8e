/*
 * Decodes MP3 data in memory with libmpg123, which reads through two callbacks onto a
 * MemoryReader. Open restricts the output to 16-bit, checks the stream and stores its channels,
 * rate and length; ReadFrames relies on that channel count to turn frames into bytes and back.
 */
#include "platform/audio/Mpg123Decoder.h"

#include <cstdio>

namespace vek {
namespace {

MemoryReader& AsReader(void* user)
{
    return *static_cast<MemoryReader*>(user);
}

mpg123_ssize_t Read(void* user, void* destination, size_t count)
{
    return static_cast<mpg123_ssize_t>(AsReader(user).Read(destination, static_cast<int64_t>(count)));
}

off_t Seek(void* user, off_t offset, int whence)
{
    return static_cast<off_t>(AsReader(user).Seek(offset, whence));
}

} // namespace

Mpg123Decoder::~Mpg123Decoder()
{
    if (m_handle) {
        mpg123_close(m_handle);
        mpg123_delete(m_handle);
    }
}

// Returns false so that Open can return it directly. The handle is left for the destructor to
// free; it is null here only when mpg123_new failed.
bool Mpg123Decoder::Fail(std::string& error, const char* what)
{
    error = std::string(what) + ": " + (m_handle ? mpg123_strerror(m_handle) : "no decoder");
    return false;
}

bool Mpg123Decoder::Open(const uint8_t* data, size_t size, std::string& error)
{
    m_memory = {data, static_cast<int64_t>(size), 0};
    int result = MPG123_OK;
    m_handle = mpg123_new(nullptr, &result);
    if (!m_handle)
        return Fail(error, "no MP3 decoder");
    // Only 16-bit output, at whatever rate and channel count the stream has.
    mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Clears the accepted formats first, since the loop below only adds to them; otherwise other
    // encodings could still be chosen.
    mpg123_format_none(m_handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(m_handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // No cleanup callback is passed, because the bytes belong to the caller. The reader must be
    // replaced before the handle is opened.
    if (mpg123_replace_reader_handle(m_handle, &Read, &Seek, nullptr) != MPG123_OK ||
        mpg123_open_handle(m_handle, &m_memory) != MPG123_OK)
        return Fail(error, "not an MP3 stream");
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK)
        return Fail(error, "not an MP3 stream");
    // Walks the whole stream so that the length below is an exact count, not an estimate from the
    // first frames.
    if (mpg123_scan(m_handle) != MPG123_OK)
        return Fail(error, "unreadable MP3 stream");
    const off_t length = mpg123_length(m_handle);
    if (length < 0 || rate <= 0 || (channels != 1 && channels != 2))
        return Fail(error, "unreadable MP3 stream");
    m_channels = static_cast<uint32_t>(channels);
    m_sampleRate = static_cast<uint32_t>(rate);
    m_frames = static_cast<uint64_t>(length);
    return true;
}

size_t Mpg123Decoder::ReadFrames(int16_t* out, size_t frameCount)
{
    const size_t frameBytes = m_channels * sizeof(int16_t);
    size_t done = 0;
    int result = mpg123_read(m_handle, out, frameCount * frameBytes, &done);
    // A new format message comes with no data the first time; the format stays the one fixed at open.
    if (result == MPG123_NEW_FORMAT && done == 0)
        mpg123_read(m_handle, out, frameCount * frameBytes, &done);
    // The library counts bytes: 4096 bytes of stereo are 1024 frames. An error or the end shows
    // only as fewer frames.
    return done / frameBytes;
}

bool Mpg123Decoder::SeekToStart()
{
    return mpg123_seek(m_handle, 0, SEEK_SET) >= 0;
}

} // namespace vek
