/*
 * Turns a cutscene sprite's node names and animation starts into what playback needs.
 * PrepareCutsceneSprite sets up the node tree and then lists the audio and subtitle cues in frame
 * order, which FindSubtitle later searches by time.
 */
#include "game/session/states/CutsceneCues.h"

#include "engine/graphics/sprites/Sprite.h"
#include "game/definitions/presentation/CutsceneDefinition.h"

#include <algorithm>
#include <charconv>

namespace vek {
namespace {

// Frames are cue times at this rate, whatever the sprite's own.
constexpr float kCueFramesPerSecond = 60.0f;
constexpr float kMaxDepthOffset = 4.0f;

void PrepareTree(Sprite& node)
{
    node.SetInterpolation(true);
    node.depthOffset = CutsceneDepthOffset(node.GetName());
    for (const SpritePtr& child : node.children)
        PrepareTree(*child);
}

} // namespace

const CutsceneCues::Subtitle* CutsceneCues::FindSubtitle(float time) const
{
    for (const Subtitle& subtitle : subtitles)
        if (subtitle.start <= time && time < subtitle.start + subtitle.duration)
            return &subtitle;
    return nullptr;
}

float CutsceneDepthOffset(const std::string& nodeName)
{
    const size_t first = nodeName.find("__");
    // Compares the whole part before the first "__", so "depthmap__50" does not match.
    if (first == std::string::npos || nodeName.compare(0, first, "depth") != 0)
        return 0.0f;
    const size_t begin = first + 2;
    // Without a second "__" the find gives npos, which the minimum turns into the end of the name.
    const size_t end = std::min(nodeName.find("__", begin), nodeName.size());
    float value = 0.0f;
    const auto [last, error] = std::from_chars(nodeName.data() + begin, nodeName.data() + end, value);
    // The number must fill its whole part: "depth__250__left" gives 2.5, while "depth__25x" gives
    // 0.
    if (error != std::errc() || last != nodeName.data() + end)
        return 0.0f;
    return std::clamp(value / 100.0f, 0.0f, kMaxDepthOffset);
}

CutsceneCues PrepareCutsceneSprite(Sprite& sprite, const CutsceneDefinition& definition)
{
    PrepareTree(sprite);
    sprite.SetPosition(fpVector2());
    CutsceneCues cues;
    for (int32_t frame = 0; frame <= sprite.lastFrame; ++frame) {
        const std::string name = sprite.GetAnimationStartingAtFrame(frame);
        const CutsceneEntry* entry = name.empty() ? nullptr : definition.FindTrack(name);
        if (!entry)
            continue;
        // Frame 90 gives 1.5 seconds.
        const float time = static_cast<float>(frame) / kCueFramesPerSecond;
        cues.audio.push_back({entry->audio, time, false});
        // Subtitles follow one another: at 1.5 with an offset of 0.5, texts of 2 and 3 seconds
        // start at 2.0 and 4.0. The audio cue ignores the offset.
        float start = time + entry->startOffset;
        for (const CutsceneText& text : entry->texts) {
            cues.subtitles.push_back({text.name, start, text.duration});
            start += text.duration;
        }
    }
    sprite.Update(0.0f);
    return cues;
}

} // namespace vek
