#pragma once

#include "engine/audio/IMusicDriver.h"

#include <AL/al.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace vek {

class SoundFile;

// Streams one music channel's track through a source of its own, outside the effect pool: a few buffers of
// a quarter second each, refilled every frame; a loop seeks back to the start. Tracks are "Music" below
// audioRoot, in any format SoundFile reads, from folders or packs. Stopping rewinds the track; pausing
// keeps its place. Main thread only, with the context current.
class OpenALMusicDriver : public IMusicDriver
{
public:
    static constexpr size_t kBufferCount = 4;
    // Seconds of sound per buffer.
    static constexpr float kBufferSeconds = 0.25f;

    explicit OpenALMusicDriver(const std::string& audioRoot);
    OpenALMusicDriver(const OpenALMusicDriver&) = delete;
    OpenALMusicDriver& operator=(const OpenALMusicDriver&) = delete;
    ~OpenALMusicDriver() override;

    void Open(const std::string& track) override;
    void Command(int32_t command) override;
    void SetVolume(float volume) override;
    // The desktop mixes every program's sound, so music never falls silent for other audio.
    void OverrideOtherAudio() override {}
    void Update() override;
    bool IsPlaying() override;

    // After the device was replaced, with the new context current: a source of its own again, and a
    // channel that was playing goes on from where its track was read up to.
    void MoveToNewContext();

    // 0 when the device gave none; the driver then plays nothing.
    ALuint GetALSource() const { return m_source; }

private:
    void CreateSource();
    void Play(bool loop);
    void StopAndRewind();
    // Unqueues the buffers the source has played and fills and queues every free buffer it can.
    void Refill();
    void UnqueueAll();
    ALint SourceState() const;

    std::string m_musicRoot;
    ALuint m_source = 0;
    std::array<ALuint, kBufferCount> m_buffers{};
    // Buffers not queued on the source.
    std::vector<ALuint> m_freeBuffers;
    std::shared_ptr<SoundFile> m_file;
    std::vector<uint8_t> m_chunk;
    float m_volume = 0.0f;
    bool m_wantsPlaying = false;
    bool m_looping = false;
};

} // namespace vek
