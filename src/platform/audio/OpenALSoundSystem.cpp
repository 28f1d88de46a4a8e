/*
 * Connects the engine's sound hooks to OpenAL: installing registers Create, Update and Destroy,
 * which build, tick and tear down what one static AudioState holds. The tick also watches the
 * device; after a loss Reopen replaces device and context beneath the existing players, so the
 * pointers handed to the engine stay good. Interruption and device loss are separate flags, and
 * ApplySuspension combines them, so ending one does not resume effects while the other lasts.
 */
#include "platform/audio/OpenALSoundSystem.h"

#include "engine/audio/MusicPlayer.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundFile.h"
#include "engine/audio/SoundSystem.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "platform/audio/DecodedSoundFile.h"
#include "platform/audio/OALSoundPlayer.h"
#include "platform/audio/OpenALDevice.h"
#include "platform/audio/OpenALMusicDriver.h"

#include <algorithm>
#include <array>
#include <memory>

namespace vek {
namespace {

constexpr const char* kAudioRoot = "Audio";
constexpr int kMusicChannels = 2;
// Seconds of frame time between two looks for a device while the device is lost.
constexpr float kDeviceRetryInterval = 1.0f;

struct AudioState
{
    // True only while the registered hooks are this back end's own, so uninstalling leaves
    // another's in place.
    bool installed = false;
    std::shared_ptr<OALSoundPlayer> soundPlayer;
    std::array<std::shared_ptr<OpenALMusicDriver>, kMusicChannels> musicDrivers;
    std::array<std::shared_ptr<MusicPlayer>, kMusicChannels> musicPlayers;
    bool interrupted = false;
    bool deviceLost = false;
    float retryTimer = 0.0f;
};

AudioState& State()
{
    static AudioState state;
    return state;
}

// Summed in 64 bits so that large group limits cannot overflow before the cap; a negative limit
// counts as 0. Limits of 8, -1 and 4 give 12.
int32_t WantedSources()
{
    int64_t sum = 0;
    for (const SoundGroup& group : GetSoundGroups())
        sum += std::max(0, group.maxSimultaneousSounds);
    return static_cast<int32_t>(std::min<int64_t>(sum, OALSoundPlayer::kMaxSources));
}

// What the context granted, less the music channels' own sources.
int32_t EffectSources()
{
    // 32 granted leave 30 for effects; 1 granted gives 0, not -1.
    return std::max(0, GetGrantedMonoSources() - kMusicChannels);
}

void Create(std::shared_ptr<ISoundPlayer>& soundPlayer, MusicPlayers& musicPlayers)
{
    AudioState& state = State();
    // Must precede the sound player, whose constructor builds its cue bank from the cues read so
    // far.
    LoadSoundBanks(kAudioRoot);
    const bool audible = CreateOpenALContext(WantedSources() + kMusicChannels);
    state.soundPlayer = std::make_shared<OALSoundPlayer>(kAudioRoot);
    // Without a context the player gets no sources but is still made, as are the music channels,
    // so the engine has valid objects to call and a later Reopen can give them sound.
    state.soundPlayer->Init(audible ? EffectSources() : 0);
    for (int channel = 0; channel < kMusicChannels; ++channel) {
        state.musicDrivers[channel] = std::make_shared<OpenALMusicDriver>(kAudioRoot);
        state.musicPlayers[channel] = std::make_shared<MusicPlayer>(state.musicDrivers[channel]);
        state.musicPlayers[channel]->Init();
    }
    soundPlayer = state.soundPlayer;
    musicPlayers = {state.musicPlayers[0], state.musicPlayers[1]};
}

// The sound player stays suspended while either an interruption or a lost device holds it.
void ApplySuspension()
{
    AudioState& state = State();
    if (state.soundPlayer)
        state.soundPlayer->SetSuspended(state.interrupted || state.deviceLost);
}

bool Reopen(bool logFailure)
{
    AudioState& state = State();
    // An interruption has detached the context, and creating a new one would make it current
    // again.
    if (!state.soundPlayer || state.interrupted)
        return false;
    // The old device has to go first: OpenOpenALDevice tries the default only while no device is
    // held, so one left open would pass for the new one.
    DestroyOpenAL();
    if (!CreateOpenALContext(WantedSources() + kMusicChannels, logFailure)) {
        // Looked for again by the tick until one opens.
        state.deviceLost = true;
        ApplySuspension();
        return false;
    }
    // After a loss the suspension is lifted only below, once the pool is rebuilt, so no cue
    // reaches source names of the closed device.
    state.soundPlayer->MoveToNewContext(EffectSources());
    for (const std::shared_ptr<OpenALMusicDriver>& driver : state.musicDrivers)
        driver->MoveToNewContext();
    if (state.deviceLost)
        LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning, "An audio device is back: sound resumes");
    state.deviceLost = false;
    ApplySuspension();
    return true;
}

void WatchDevice(float dt)
{
    AudioState& state = State();
    if (state.interrupted)
        return;
    if (state.deviceLost) {
        state.retryTimer += dt;
        // At 0.016 s a tick the 63rd reaches 1.008 s and tries again. Passing false keeps a
        // missing device from being logged every second.
        if (state.retryTimer >= kDeviceRetryInterval) {
            state.retryTimer = 0.0f;
            Reopen(false);
        }
        return;
    }
    // Having no context at all is not a loss: after a silent start the tick looks for no device
    // until ReopenAudioDevice has been called and failed.
    if (!GetOpenALContext() || IsOpenALDeviceConnected())
        return;
    state.deviceLost = true;
    state.retryTimer = 0.0f;
    LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                    "The audio device was lost: sound effects are suspended until one is back");
    ApplySuspension();
}

void Update(const UpdateInfo& info)
{
    AudioState& state = State();
    for (const std::shared_ptr<MusicPlayer>& player : state.musicPlayers) {
        if (player)
            player->Update(info);
    }
    WatchDevice(info.dt);
}

void Destroy()
{
    AudioState& state = State();
    // Players go before the drivers they hold, and all of them before DestroyOpenAL, because the
    // destructors delete sources and buffers and need the context current. A reference kept
    // elsewhere would delay that past the closing of the device.
    state.musicPlayers[0].reset();
    state.musicPlayers[1].reset();
    state.musicDrivers[0].reset();
    state.musicDrivers[1].reset();
    state.soundPlayer.reset();
    DestroyOpenAL();
    // The next start-up in this process reads the banks afresh.
    ClearSoundBanks();
    state.interrupted = state.deviceLost = false;
}

} // namespace

bool InstallOpenALSoundSystem()
{
    if (HasSoundSystemHooks())
        return false;
    // Only registers the functions; no device is opened until the engine calls Create.
    SetSoundSystemHooks({&Create, &Update, &Destroy});
    SoundFile::SetDecoderFactory([] { return std::make_shared<DecodedSoundFile>(); });
    State().installed = true;
    return true;
}

void UninstallOpenALSoundSystem()
{
    if (!State().installed)
        return;
    SetSoundSystemHooks({});
    SoundFile::SetDecoderFactory({});
    State().installed = false;
}

bool ReopenAudioDevice()
{
    return Reopen(true);
}

void BeginAudioInterruption()
{
    AudioState& state = State();
    state.interrupted = true;
    // Suspends while the context is still current, so the player makes no OpenAL calls once it is
    // detached; EndAudioInterruption goes in the reverse order.
    ApplySuspension();
    alcMakeContextCurrent(nullptr);
}

void EndAudioInterruption()
{
    AudioState& state = State();
    if (ALCcontext* context = GetOpenALContext())
        alcMakeContextCurrent(context);
    state.interrupted = false;
    // Effects stay suspended here if the device is lost as well; the tick then takes up its search
    // again.
    ApplySuspension();
}

} // namespace vek
