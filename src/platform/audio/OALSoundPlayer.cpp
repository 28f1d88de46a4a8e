/*
 * Plays sounds on a fixed pool of OpenAL sources divided among the sound groups, with buffers
 * filled by a loading job. Init gathers the sample paths, starts the job and builds the pool. Play
 * picks a sample and a source of its group and returns a handle, through which the later calls
 * find the source again. The job shares the buffer map, the loaded flag and the generation with
 * the other methods, so m_bufferMutex guards them.
 */
#include "platform/audio/OALSoundPlayer.h"

#include "engine/audio/SoundFile.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/files/PathUtils.h"
#include "engine/foundation/settings/PlatformServices.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/foundation/archive/Variant.h"
#include "engine/runtime/work/WorkQueues.h"

#include <algorithm>
#include <set>

namespace vek {

OALSoundPlayer::OALSoundPlayer(const std::string& audioRoot) : m_samplesRoot(JoinPath(audioRoot, "Sounds")) {}

OALSoundPlayer::~OALSoundPlayer()
{
    if (m_suspended)
        return;
    // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to a source.
    for (const SoundSource& source : m_sources)
        alDeleteSources(1, &source.source);
    std::lock_guard lock(m_bufferMutex);
    for (const auto& [path, buffer] : m_buffers)
        alDeleteBuffers(1, &buffer);
}

void OALSoundPlayer::Init(int32_t maxSources)
{
    // A sample used by several cues is loaded once; the set only filters, while m_samplePaths
    // keeps the order of first use.
    std::set<std::string> distinct;
    for (const AudioCue& cue : GetAudioCues()) {
        for (const AudioSample& sample : cue.samples) {
            if (distinct.insert(sample.path).second)
                m_samplePaths.push_back(sample.path);
        }
    }
    PostLoadingJob();
    BuildPool(maxSources);
    if (SettingsHandler* settings = SettingsHandler::Instance()) {
        m_masterVolume = settings->GetFloat("SoundVolume");
        settings->GetChangedEvent("SoundVolume").ConnectOwned(this, &OALSoundPlayer::OnSoundVolumeChanged);
    }
}

void OALSoundPlayer::MoveToNewContext(int32_t maxSources)
{
    // The old sources and buffers went with the old device: forget them, never delete them.
    {
        // The map is emptied and the generation raised under one lock, so a job of the old device
        // cannot add a buffer in between.
        std::lock_guard lock(m_bufferMutex);
        m_buffers.clear();
        m_loaded = false;
        ++m_generation;
    }
    m_sources.clear();
    m_groupSlots.clear();
    PostLoadingJob();
    BuildPool(maxSources);
}

void OALSoundPlayer::PostLoadingJob()
{
    // A weak pointer, so that a waiting job does not keep the player alive. shared_from_this
    // requires the player to be owned by a shared_ptr already, so this cannot run from the
    // constructor.
    std::weak_ptr<OALSoundPlayer> weak = shared_from_this();
    uint32_t generation = 0;
    {
        std::lock_guard lock(m_bufferMutex);
        generation = m_generation;
    }
    auto job = [weak, paths = m_samplePaths, generation] {
        if (const std::shared_ptr<OALSoundPlayer> player = weak.lock())
            player->LoadSamples(paths, generation);
    };
    // Without a worker queue the samples load right here, and the call returns only when that is
    // done.
    if (ThreadedWorkQueue* worker = GetThreadedWorkQueue())
        worker->Post(job);
    else
        job();
}

// Worker thread: OpenAL buffers may be made on any thread while the context is current.
void OALSoundPlayer::LoadSamples(const std::vector<std::string>& paths, uint32_t generation)
{
    std::vector<uint8_t> data;
    for (const std::string& path : paths) {
        const std::shared_ptr<SoundFile> file = SoundFile::Create(JoinPath(m_samplesRoot, path));
        if (!file)
            continue;
        const uint32_t size = file->GetDataSize();
        // The buffer holds what was really decoded.
        const uint32_t read = file->ReadAll(data);
        if (read < size) {
            LogHandler::Log(LogChannel::kFiles, LogHandler::kWarning,
                            "Sound file " + file->GetPath() + ": only " + std::to_string(read) + " of " +
                                std::to_string(size) + " bytes of sound data could be read");
        }
        if (read == 0)
            continue;
        ALuint buffer = 0;
        // OpenAL holds an error until it is read; clearing an old one keeps it from being blamed
        // on the next call.
        alGetError();
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR || buffer == 0)
            continue;
        // OpenAL copies the samples, so the vector can be reused for the next file.
        alBufferData(buffer, static_cast<ALenum>(file->GetFormat()), data.data(), static_cast<ALsizei>(read),
                     static_cast<ALsizei>(file->GetSampleRate()));
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            continue;
        }
        // Locked only to store the result, so Play does not have to wait while a file is being
        // decoded.
        std::lock_guard lock(m_bufferMutex);
        // A job for a device that is gone stops; its buffers went with the device.
        if (generation != m_generation)
            return;
        m_buffers[path] = buffer;
    }
    std::lock_guard lock(m_bufferMutex);
    // Loaded means that the job went through the whole list, not that each sample has a buffer:
    // files that failed were skipped.
    if (generation == m_generation)
        m_loaded = true;
}

bool OALSoundPlayer::IsLoaded() const
{
    std::lock_guard lock(m_bufferMutex);
    return m_loaded;
}

void OALSoundPlayer::BuildPool(int32_t maxSources)
{
    int64_t wanted = 0;
    for (const SoundGroup& group : GetSoundGroups())
        wanted += std::max(0, group.maxSimultaneousSounds);
    const int64_t limit = std::min<int64_t>({wanted, maxSources, kMaxSources});
    alGetError();
    // The device may run out of sources before the limit; the pool then keeps those it got.
    while (static_cast<int64_t>(m_sources.size()) < limit) {
        SoundSource source;
        alGenSources(1, &source.source);
        if (alGetError() != AL_NO_ERROR || source.source == 0)
            break;
        m_sources.push_back(source);
    }
    // Groups past what the device gave get fewer sources, or none.
    const int32_t available = static_cast<int32_t>(m_sources.size());
    int32_t first = 0;
    for (const SoundGroup& group : GetSoundGroups()) {
        GroupSlot slot;
        slot.firstSource = slot.lastUsed = first;
        // Groups are served in order. If they want 4, 8 and 2 and 10 sources exist, they get 4, 6
        // and 0. An empty group still gets a slot, so that a sample's group number stays a valid
        // index.
        slot.sourceCount = std::clamp(group.maxSimultaneousSounds, 0, available - first);
        slot.nonInterruptible = group.nonInterruptible;
        first += slot.sourceCount;
        m_groupSlots.push_back(slot);
    }
}

void OALSoundPlayer::OnSoundVolumeChanged(const Variant& value)
{
    // Stored even while suspended, so the next Play uses it. Each source keeps its own gain
    // without the master volume, which lets the loop rescale it.
    m_masterVolume = value.AsFloat();
    if (m_suspended)
        return;
    for (const SoundSource& source : m_sources)
        alSourcef(source.source, AL_GAIN, m_masterVolume * source.gain);
}

void OALSoundPlayer::SetSuspended(bool suspended)
{
    m_suspended = suspended;
}

bool OALSoundPlayer::IsSourcePlaying(const SoundSource& source) const
{
    ALint state = AL_STOPPED;
    alGetSourcei(source.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Returns an index into m_sources, or -1 when the group has no source to give. A source that is
// not playing comes first; otherwise one is taken over, unless the group forbids interruption.
int32_t OALSoundPlayer::FindSource(const GroupSlot& slot) const
{
    const int32_t n = slot.sourceCount;
    if (n == 0)
        return -1;
    auto candidate = [&](int32_t i) {
        // Goes round the group's range, starting after the last used source. With firstSource 4, 4
        // sources and lastUsed 6, the order is 7, 4, 5, 6.
        return slot.firstSource + (slot.lastUsed - slot.firstSource + 1 + i) % n;
    };
    for (int32_t i = 0; i < n; ++i) {
        if (!IsSourcePlaying(m_sources[candidate(i)]))
            return candidate(i);
    }
    if (slot.nonInterruptible)
        return -1;
    // The oldest one-shot, or the oldest loop when all loop; the first met wins a tie.
    int32_t best = -1;
    for (int32_t i = 0; i < n; ++i) {
        const SoundSource& source = m_sources[candidate(i)];
        if (best < 0) {
            best = candidate(i);
            continue;
        }
        const SoundSource& current = m_sources[best];
        // One-shots are given up before loops, and within a kind the earliest start loses. With a
        // loop started at 1 and one-shots at 5 and 3, the one-shot from 3 is taken.
        if (current.looping != source.looping ? current.looping : source.startTime < current.startTime)
            best = candidate(i);
    }
    return best;
}

SoundHandle OALSoundPlayer::Play(std::string_view cue, int32_t mode, const fpVector3& position, float volume,
                                 float pitch)
{
    if (m_suspended)
        return 0;
    const AudioSample* sample = m_cueBank.PickSample(cue);
    if (!sample)
        return 0;
    ALuint buffer = 0;
    {
        std::lock_guard lock(m_bufferMutex);
        const auto found = m_buffers.find(sample->path);
        if (found != m_buffers.end())
            buffer = found->second;
    }
    // A zero buffer means that the sample is not loaded yet or failed to load; the sound is then
    // dropped, not delayed.
    if (buffer == 0 || sample->group < 0 || sample->group >= static_cast<int32_t>(m_groupSlots.size()))
        return 0;
    GroupSlot& slot = m_groupSlots[static_cast<size_t>(sample->group)];
    const int32_t index = FindSource(slot);
    if (index < 0)
        return 0;

    SoundSource& source = m_sources[static_cast<size_t>(index)];
    // The random volume is kept apart from the caller's, so SetVolumeAndPosition can change the
    // latter without a new roll.
    source.baseGain = sample->RandomVolume();
    source.gain = volume * source.baseGain;
    source.pitch = sample->RandomPitch();
    source.startTime = GetAbsoluteTime();
    // A new serial makes handles to the sound that used this source before stale, so they cannot
    // stop or move the new one.
    ++source.serial;
    source.looping = mode == kLoop;

    // OpenAL does not let the buffer of a playing source be changed, so a source being taken over
    // must stop first.
    alSourceStop(source.source);
    alSourcef(source.source, AL_GAIN, source.gain * m_masterVolume);
    alSourcef(source.source, AL_PITCH, source.pitch * pitch);
    alSource3f(source.source, AL_POSITION, position.x, position.y, position.z);
    alSourcei(source.source, AL_LOOPING, source.looping ? AL_TRUE : AL_FALSE);
    alSourcei(source.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcePlay(source.source);
    slot.lastUsed = index;
    // The index takes the low 16 bits and the serial those above: index 5 with serial 3 gives
    // 0x30005. Find splits it the same way.
    return static_cast<SoundHandle>(index) | (static_cast<SoundHandle>(source.serial) << 16);
}

OALSoundPlayer::SoundSource* OALSoundPlayer::Find(SoundHandle handle)
{
    const size_t index = handle & 0xFFFFu;
    if (index >= m_sources.size() || m_sources[index].serial != (handle >> 16))
        return nullptr;
    return &m_sources[index];
}

void OALSoundPlayer::Stop(SoundHandle handle)
{
    if (m_suspended)
        return;
    if (SoundSource* source = Find(handle)) {
        alSourceStop(source->source);
        // Keeps the flag that FindSource weighs in step with the stopped source. The serial is
        // unchanged, so the handle still finds it.
        source->looping = false;
    }
}

void OALSoundPlayer::StopAll()
{
    if (m_suspended)
        return;
    for (SoundSource& source : m_sources) {
        alSourceStop(source.source);
        source.looping = false;
    }
}

void OALSoundPlayer::SetPitch(SoundHandle handle, float pitch)
{
    if (m_suspended)
        return;
    // Multiplies the pitch rolled in Play, not the current one, so repeated calls do not add up.
    if (SoundSource* source = Find(handle))
        alSourcef(source->source, AL_PITCH, source->pitch * pitch);
}

void OALSoundPlayer::SetVolumeAndPosition(SoundHandle handle, const fpVector3& position, float volume)
{
    if (m_suspended)
        return;
    if (SoundSource* source = Find(handle)) {
        source->gain = volume * source->baseGain;
        alSourcef(source->source, AL_GAIN, source->gain * m_masterVolume);
        alSource3f(source->source, AL_POSITION, position.x, position.y, position.z);
    }
}

bool OALSoundPlayer::IsPlaying(SoundHandle handle)
{
    const SoundSource* source = Find(handle);
    // A stale handle gives false, as does a sound that has ended.
    return source && IsSourcePlaying(*source);
}

} // namespace vek
