/*
 * Copies the known cues into a table by name at construction and hands out one sample of a cue per
 * request; cues read later are not seen.
 */
#include "engine/audio/CueBank.h"

#include "engine/foundation/math/Random.h"

namespace vek {

CueBank::CueBank()
{
    for (const AudioCue& cue : GetAudioCues()) {
        auto [entry, added] = m_entries.try_emplace(cue.name.str());
        if (!added)
            continue;
        entry->second.cue = cue;
        // The deck holds indices into the cue's samples, all of equal weight, and is filled even
        // for cues that do not shuffle.
        for (size_t i = 0; i < cue.samples.size(); ++i)
            entry->second.deck.Add(static_cast<int32_t>(i), 1.0f);
    }
}

const AudioSample* CueBank::PickSample(std::string_view name)
{
    const auto found = m_entries.find(name);
    if (found == m_entries.end())
        return nullptr;
    Entry& entry = found->second;
    const std::vector<AudioSample>& samples = entry.cue.samples;
    const int32_t index = entry.cue.shuffle ? entry.deck.Draw(Random::GetGlobal())
                                            : Random::GetGlobal().NextInt(static_cast<int>(samples.size()));
    return &samples[static_cast<size_t>(index)];
}

} // namespace vek
