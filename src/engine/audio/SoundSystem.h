#pragma once

#include <array>
#include <functional>
#include <memory>

namespace vek {

class IMusicPlayer;
class ISoundPlayer;
struct UpdateInfo;

// The two music channels: 0 the music, 1 a second track over it.
using MusicPlayers = std::array<std::shared_ptr<IMusicPlayer>, 2>;

// The audio back end, which the platform layer installs before System::Init (the engine cannot link it).
// Without one the engine runs silent: no sound player and no music players. Main thread only.
struct SoundSystemHooks
{
    // Reads the cue banks, opens the audio device and makes the sound player and both music players.
    std::function<void(std::shared_ptr<ISoundPlayer>& soundPlayer, MusicPlayers& musicPlayers)> create;
    // Once per tick, both music channels in order.
    std::function<void(const UpdateInfo& info)> updateMusicPlayers;
    // After the engine released its references: releases the players and closes the device.
    std::function<void()> destroy;
};

// Replaces the installed back end; empty hooks uninstall it.
void SetSoundSystemHooks(SoundSystemHooks hooks);
// True while a back end with a create hook is installed.
bool HasSoundSystemHooks();

// What the engine calls; each does nothing without an installed back end.
void CreateSoundSystem(std::shared_ptr<ISoundPlayer>& soundPlayer, MusicPlayers& musicPlayers);
void UpdateMusicPlayers(const UpdateInfo& info);
void DestroySoundSystem();

} // namespace vek
