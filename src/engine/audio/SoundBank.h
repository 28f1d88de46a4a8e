#pragma once

#include "engine/foundation/text/const_string_ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

// A kind of sound that limits how many of its sounds play at once.
struct SoundGroup
{
    const_string_ref name;
    // Also the number of sources the sound player reserves for the group; below 0 counts as 0.
    int32_t maxSimultaneousSounds = 0;
    // A new sound of the group never steals the source of a playing one.
    bool nonInterruptible = false;
};

// One file a cue may play, with the ranges its random volume and pitch factors are drawn from.
struct AudioSample
{
    // Below the samples folder, as the cue bank names it.
    std::string path;
    float volumeMin = 1.0f;
    float volumeMax = 1.0f;
    float pitchMin = 1.0f;
    float pitchMax = 1.0f;
    int32_t group = 0;

    // Uniform in the range, from the global generator (main thread).
    float RandomVolume() const;
    float RandomPitch() const;
};

struct AudioCue
{
    const_string_ref name;
    // False: any sample at random; true: every sample once per round, in random order.
    bool shuffle = false;
    int32_t group = 0;
    // Never empty.
    std::vector<AudioSample> samples;
};

// Reads one cue file of the bundle and appends its groups and cues to the process-wide lists. False when
// the file is missing, malformed or names something it may not (a group defined twice, an unknown group,
// an unknown selection method); what was read before the fault stays in the lists. Each failure is logged.
bool LoadSoundBankFile(const std::string& path);

// "sounds.xml" and then every "sounds_*.xml" directly inside the audio folder, in that order; a file that
// fails only means fewer cues.
void LoadSoundBanks(const std::string& audioRoot);

// The lists, in reading order; a group's index is its number. Main thread, or any thread while no file is
// being read.
const std::vector<SoundGroup>& GetSoundGroups();
const std::vector<AudioCue>& GetAudioCues();
// Empties both lists, so that the next audio start-up reads the banks afresh.
void ClearSoundBanks();

} // namespace vek
