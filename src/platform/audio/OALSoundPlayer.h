#pragma once

#include "engine/audio/CueBank.h"
#include "engine/audio/ISoundPlayer.h"

#include <AL/al.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vek {

class Variant;

// Plays cues over a fixed pool of OpenAL sources divided among the sound groups. A group whose sources all
// play steals the oldest one-shot (or, when all loop, the oldest loop) unless its sounds are not
// interruptible. Samples load into buffers on the worker thread after Init, each with as much of its sound
// as could be decoded; a cue plays nothing until its sample is loaded. Main thread only, except the loading job.
class OALSoundPlayer : public ISoundPlayer, public std::enable_shared_from_this<OALSoundPlayer>
{
public:
    // Handles keep the source index in 16 bits.
    static constexpr int32_t kMaxSources = 65535;

    // Builds the cue bank from the cues read so far; samples are "Sounds" below audioRoot.
    explicit OALSoundPlayer(const std::string& audioRoot);
    // Unless suspended: deletes every source and buffer.
    ~OALSoundPlayer() override;

    // Once, with the player held by a std::shared_ptr and the context current: posts the loading job,
    // makes at most maxSources sources (fewer when the device refuses more), takes "SoundVolume" and
    // follows its changes.
    void Init(int32_t maxSources);
    // After the device was replaced (a lost one came back as a new one), with the new context current:
    // makes the pool and loads the samples anew. Sounds that played are not restarted.
    void MoveToNewContext(int32_t maxSources);
    // While suspended nothing plays, stops or changes; IsPlaying still answers.
    void SetSuspended(bool suspended);
    bool IsSuspended() const { return m_suspended; }

    SoundHandle Play(std::string_view cue, int32_t mode, const fpVector3& position, float volume,
                     float pitch) override;
    void Stop(SoundHandle handle) override;
    void StopAll() override;
    void SetPitch(SoundHandle handle, float pitch) override;
    void SetVolumeAndPosition(SoundHandle handle, const fpVector3& position, float volume) override;
    bool IsPlaying(SoundHandle handle) override;

    size_t GetSourceCount() const { return m_sources.size(); }
    // The OpenAL name of the pool's source.
    ALuint GetALSource(size_t index) const { return m_sources[index].source; }
    // True once the loading job has finished.
    bool IsLoaded() const;

private:
    struct SoundSource
    {
        ALuint source = 0;
        // The sample's random volume factor, and that times the caller's volume.
        float baseGain = 0.0f;
        float gain = 0.0f;
        float pitch = 0.0f;
        // Seconds of the absolute clock.
        double startTime = 0.0;
        uint16_t serial = 0;
        bool looping = false;
    };
    struct GroupSlot
    {
        int32_t firstSource = 0;
        int32_t sourceCount = 0;
        int32_t lastUsed = 0;
        bool nonInterruptible = false;
    };

    void PostLoadingJob();
    void LoadSamples(const std::vector<std::string>& paths, uint32_t generation);
    void BuildPool(int32_t maxSources);
    void OnSoundVolumeChanged(const Variant& value);
    // Null for an invalid or stale handle.
    SoundSource* Find(SoundHandle handle);
    // -1 when the group has none to give.
    int32_t FindSource(const GroupSlot& slot) const;
    bool IsSourcePlaying(const SoundSource& source) const;

    std::string m_samplesRoot;
    // Every distinct sample path of the cues, in cue order.
    std::vector<std::string> m_samplePaths;
    CueBank m_cueBank;
    float m_masterVolume = 1.0f;
    bool m_suspended = false;
    // Guards the buffers, the loaded flag and the generation.
    mutable std::mutex m_bufferMutex;
    std::map<std::string, ALuint> m_buffers;
    bool m_loaded = false;
    // Counts the contexts the player has had; a loading job of an earlier one stores nothing.
    uint32_t m_generation = 0;
    std::vector<SoundSource> m_sources;
    std::vector<GroupSlot> m_groupSlots;
};

} // namespace vek
