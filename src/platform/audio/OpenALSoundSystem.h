#pragma once

namespace vek {

// The audio back end of the Linux shell: the cue banks of "Audio", the OpenAL device, the sound player and
// the two streamed music channels. Main thread only.
//
// Call order for a platform shell:
//   1. InstallOpenALSoundSystem(), before System::Init: the engine's start-up then calls CreateSoundSystem,
//      each tick UpdateMusicPlayers, and its shutdown DestroySoundSystem through the installed hooks.
//   2. While the engine runs: BeginAudioInterruption() when the desktop takes the audio away (the session
//      is suspended, the system goes to sleep), EndAudioInterruption() when it gives it back. A lost device
//      is noticed by the tick itself: sound effects are suspended, and once a second a device is looked
//      for again; ReopenAudioDevice() looks at once (for a shell that hears of a new device).
//   3. After System::Shutdown: UninstallOpenALSoundSystem().
//
// Installs the hooks unless a back end is installed already (a test's stand-in is kept); true when it did.
bool InstallOpenALSoundSystem();
// Removes the hooks that InstallOpenALSoundSystem installed; nothing otherwise.
void UninstallOpenALSoundSystem();

// Suspends the sound player and detaches the OpenAL context; sounds playing then are not restarted.
void BeginAudioInterruption();
// Makes the context current again and resumes the sound player.
void EndAudioInterruption();

// Closes the device and opens one afresh (the setting's, else the default, else the first that opens);
// the sound player and the music channels move to it, and a channel that was playing goes on. False, and
// silence, when none opens; nothing during an interruption or without a running sound system.
bool ReopenAudioDevice();

} // namespace vek
