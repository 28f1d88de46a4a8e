// Arbitrary bytes as a cue bank: reading must never crash, every cue read must have samples of a known
// group with ordered ranges, and every cue must pick one of its own samples.
#include "OneFileBundle.h"

#include "engine/audio/CueBank.h"
#include "engine/audio/SoundBank.h"
#include "engine/foundation/math/Random.h"

#include <cstdlib>

namespace {

bool IsWellFormed(const vek::AudioCue& cue, size_t groupCount)
{
    if (cue.samples.empty() || cue.group < 0 || static_cast<size_t>(cue.group) >= groupCount)
        return false;
    for (const vek::AudioSample& sample : cue.samples) {
        // Combined ranges run from the smaller to the larger end.
        if (sample.volumeMin > sample.volumeMax || sample.pitchMin > sample.pitchMax || sample.group != cue.group)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static OneFileBundle bundle("Audio/sounds.xml");
    static const bool random = (vek::Random::InitGlobal(7), true);
    (void)random;
    bundle.Write(data, size);
    vek::ClearSoundBanks();
    vek::LoadSoundBankFile("Audio/sounds.xml");
    const size_t groupCount = vek::GetSoundGroups().size();
    for (const vek::AudioCue& cue : vek::GetAudioCues()) {
        if (!IsWellFormed(cue, groupCount))
            std::abort();
    }
    vek::CueBank bank;
    for (const vek::AudioCue& cue : vek::GetAudioCues()) {
        for (size_t pick = 0; pick <= cue.samples.size(); ++pick) {
            const vek::AudioSample* sample = bank.PickSample(cue.name.view());
            if (!sample)
                std::abort();
            sample->RandomVolume();
            sample->RandomPitch();
        }
    }
    return 0;
}
