#pragma once

#include "engine/audio/SoundBank.h"
#include "engine/foundation/containers/RandomDeck.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace vek {

// The cues by name, copied from the cues read so far; of several cues of one name the first wins. Main
// thread only (picks draw from the global generator).
class CueBank
{
public:
    CueBank();

    // Null for an unknown name. Valid as long as the bank.
    const AudioSample* PickSample(std::string_view name);

private:
    struct Entry
    {
        AudioCue cue;
        RandomDeck<int32_t> deck;
    };
    struct NameHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };

    std::unordered_map<std::string, Entry, NameHash, std::equal_to<>> m_entries;
};

} // namespace vek
