/*
 * Streams a track by cycling four buffers between a free list and the source's queue. Refill takes
 * back what the source has played, reads the next stretch of the file and queues it; Update does
 * this each tick and ends a track that has run out. m_wantsPlaying keeps what was asked for, while
 * the source's state says what OpenAL is doing: comparing them tells a dry queue or an ended track
 * from a pause or a stop. A nonzero m_source means the buffers exist too, and the playback paths
 * test it first.
 */
#include "platform/audio/OpenALMusicDriver.h"

#include "engine/audio/SoundFile.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/files/PathUtils.h"

#include <algorithm>

namespace vek {

OpenALMusicDriver::OpenALMusicDriver(const std::string& audioRoot) : m_musicRoot(JoinPath(audioRoot, "Music"))
{
    CreateSource();
}

void OpenALMusicDriver::CreateSource()
{
    // Old names are dropped, not deleted: on a new context they would mean nothing, or name other
    // objects.
    m_source = 0;
    m_buffers = {};
    m_freeBuffers.clear();
    // Clears any earlier error, so that the check below sees only what alGenSources raised.
    alGetError();
    alGenSources(1, &m_source);
    if (alGetError() != AL_NO_ERROR)
        m_source = 0;
    if (m_source == 0)
        return;
    alGenBuffers(static_cast<ALsizei>(kBufferCount), m_buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &m_source);
        m_source = 0;
        m_buffers = {};
        return;
    }
    m_freeBuffers.assign(m_buffers.begin(), m_buffers.end());
    // Music is not placed: it sits on the listener.
    alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(m_source, AL_GAIN, m_volume);
}

void OpenALMusicDriver::MoveToNewContext()
{
    // The old source and buffers went with the old device, and the sound queued on them with it.
    CreateSource();
    // The new source is not paused, so Play fills its queue from the file's current position. What
    // was queued on the old one, up to 4 x 0.25 = 1 second, is skipped.
    if (m_source != 0 && m_file && m_wantsPlaying)
        Play(m_looping);
}

OpenALMusicDriver::~OpenALMusicDriver()
{
    if (m_source == 0)
        return;
    alSourceStop(m_source);
    // Detaches the queue first: OpenAL refuses to delete a buffer that a source still uses.
    alSourcei(m_source, AL_BUFFER, 0);
    alDeleteSources(1, &m_source);
    alDeleteBuffers(static_cast<ALsizei>(kBufferCount), m_buffers.data());
}

void OpenALMusicDriver::Open(const std::string& track)
{
    // Stopping comes before unqueueing, since only then do all queued buffers count as processed
    // and return to the free list.
    if (m_source != 0) {
        alSourceStop(m_source);
        UnqueueAll();
    }
    m_file.reset();
    m_wantsPlaying = false;
    const std::string path = JoinPath(m_musicRoot, track);
    const std::string extension = SoundFile::FindExtension(path);
    if (extension.empty()) {
        LogHandler::Log(LogChannel::kFiles, LogHandler::kWarning, "Music track " + path + ": no such file");
        return;
    }
    m_file = SoundFile::Create(path + "." + extension);
}

void OpenALMusicDriver::Command(int32_t command)
{
    if (m_source == 0 || !m_file)
        return;
    switch (command) {
    case kPlayOnce:
        Play(false);
        break;
    case kPlayLooping:
        Play(true);
        break;
    case kStop:
        m_wantsPlaying = false;
        StopAndRewind();
        break;
    case kPause:
        m_wantsPlaying = false;
        alSourcePause(m_source);
        break;
    // Leaves m_wantsPlaying set, so kResumeActive restarts this channel, while one halted by
    // kPause or kStop stays silent.
    case kPauseInactive:
        if (m_wantsPlaying && SourceState() == AL_PLAYING)
            alSourcePause(m_source);
        break;
    case kResumeActive:
        if (m_wantsPlaying)
            alSourcePlay(m_source);
        break;
    default:
        break;
    }
}

void OpenALMusicDriver::Play(bool loop)
{
    m_looping = loop;
    m_wantsPlaying = true;
    // A paused source still holds its queue and goes on from there. Any other needs buffers before
    // alSourcePlay, because a source with an empty queue stops at once.
    if (SourceState() != AL_PAUSED)
        Refill();
    alSourcePlay(m_source);
}

void OpenALMusicDriver::StopAndRewind()
{
    alSourceStop(m_source);
    UnqueueAll();
    m_file->Rewind();
}

void OpenALMusicDriver::UnqueueAll()
{
    // A stopped source counts every queued buffer as processed.
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        m_freeBuffers.push_back(buffer);
    }
}

void OpenALMusicDriver::Refill()
{
    UnqueueAll();
    // Whole frames only, and at least one: 16-bit stereo at 44100 Hz gives 11025 frames of 4
    // bytes, so 44100 bytes a buffer.
    const uint32_t frameBytes = std::max(1u, m_file->GetBlockAlign());
    const uint32_t chunkBytes =
        std::max(frameBytes, static_cast<uint32_t>(m_file->GetSampleRate() * kBufferSeconds) * frameBytes);
    while (!m_freeBuffers.empty()) {
        const uint32_t read = m_file->Read(chunkBytes, m_looping, m_chunk);
        // Nothing left to read: the remaining buffers stay on the free list, which is how Update
        // recognises the end.
        if (read == 0)
            break;
        const ALuint buffer = m_freeBuffers.back();
        alBufferData(buffer, static_cast<ALenum>(m_file->GetFormat()), m_chunk.data(),
                     static_cast<ALsizei>(read), static_cast<ALsizei>(m_file->GetSampleRate()));
        alSourceQueueBuffers(m_source, 1, &buffer);
        m_freeBuffers.pop_back();
    }
}

void OpenALMusicDriver::SetVolume(float volume)
{
    m_volume = volume;
    if (m_source != 0)
        alSourcef(m_source, AL_GAIN, m_volume);
}

void OpenALMusicDriver::Update()
{
    if (m_source == 0 || !m_file)
        return;
    alSourcef(m_source, AL_GAIN, m_volume);
    if (!m_wantsPlaying || SourceState() == AL_PAUSED)
        return;
    Refill();
    if (SourceState() == AL_PLAYING)
        return;
    // Refill has just taken back all that a stopped source had played, so a buffer missing from
    // the free list holds new sound. With all four free the file gave nothing more.
    if (m_freeBuffers.size() < kBufferCount) {
        // The queue ran dry before this refill: go on.
        alSourcePlay(m_source);
        return;
    }
    // A track played once has ended: the next play starts it afresh.
    m_wantsPlaying = false;
    m_file->Rewind();
}

bool OpenALMusicDriver::IsPlaying()
{
    if (m_source == 0 || !m_file)
        return false;
    return SourceState() == AL_PLAYING;
}

ALint OpenALMusicDriver::SourceState() const
{
    ALint state = AL_INITIAL;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    return state;
}

} // namespace vek
