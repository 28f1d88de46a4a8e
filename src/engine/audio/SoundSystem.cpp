/*
 * Holds the installed audio back end and forwards the engine's calls to its hooks. Each hook is
 * tested on its own before the call, so a back end may leave some of them empty.
 */
#include "engine/audio/SoundSystem.h"

#include <utility>

namespace vek {
namespace {

SoundSystemHooks& GetHooks()
{
    // Built on first use, so hooks can be installed during static initialisation.
    static SoundSystemHooks hooks;
    return hooks;
}

} // namespace

void SetSoundSystemHooks(SoundSystemHooks hooks)
{
    GetHooks() = std::move(hooks);
}

bool HasSoundSystemHooks()
{
    return static_cast<bool>(GetHooks().create);
}

void CreateSoundSystem(std::shared_ptr<ISoundPlayer>& soundPlayer, MusicPlayers& musicPlayers)
{
    if (GetHooks().create)
        GetHooks().create(soundPlayer, musicPlayers);
}

void UpdateMusicPlayers(const UpdateInfo& info)
{
    if (GetHooks().updateMusicPlayers)
        GetHooks().updateMusicPlayers(info);
}

void DestroySoundSystem()
{
    if (GetHooks().destroy)
        GetHooks().destroy();
}

} // namespace vek
