#pragma once

#include <string>
#include <vector>

namespace vek {

class CutsceneDefinition;
class Sprite;

// A cutscene's timed cues, from the animations of its sprite that its entries name. Times are seconds from
// the start of playback.
struct CutsceneCues
{
    struct Audio
    {
        std::string track;
        float start = 0.0f;
        bool played = false;
    };
    struct Subtitle
    {
        std::string textId;
        float start = 0.0f;
        float duration = 0.0f;
    };

    std::vector<Audio> audio;
    std::vector<Subtitle> subtitles;

    // The first subtitle showing at that time, or null.
    const Subtitle* FindSubtitle(float time) const;
};

// The depth a node named "depth__<v>" (further "__" parts allowed) is pushed back by: v / 100 within 0..4;
// 0 for any other name.
float CutsceneDepthOffset(const std::string& nodeName);

// Readies the whole tree for playback: interpolation on, the root at the origin, the depth
// offsets applied; then the cues of every frame at which an animation starts that an entry names, the
// frames counted at 60 per second. Touches no GL, so the worker may run it.
CutsceneCues PrepareCutsceneSprite(Sprite& sprite, const CutsceneDefinition& definition);

} // namespace vek
