#pragma once

#include "engine/foundation/math/Easing.h"
#include "engine/graphics/characters/RigidCharacterData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

class RigidCharacterDefinition;

enum AnimationPlayMode : int32_t
{
    kPlayOnceStop = 0,   // once, then hold the last pose
    kPlayOnceRemove = 1, // once, then leave the channel
    kPlayLoop = 2,
    kPlayStop = 3, // hold the pose at the start time without advancing
};

struct AnimationPlayRequest
{
    // Fields ModifyLayer changes.
    static constexpr int32_t kModifyTime = 0x04;
    static constexpr int32_t kModifyAlpha = 0x08;
    static constexpr int32_t kModifySpeed = 0x10;

    int32_t channel = 0;
    // With an empty clip name: the nested player of this index is played on the channel.
    int32_t subPlayer = 0;
    std::string clipName;
    int32_t playMode = kPlayOnceStop;
    int32_t fadeInEasing = kEasingLinear;
    float startTime = 0.0f;
    float speed = 1.0f;
    // Seconds over which the new clip's weight rises and the channel's earlier clips fade out.
    float fadeIn = 0.0f;
    float alpha = 1.0f;
    int32_t modifyFlags = 0;
};

// What clips set on a character: local bone values, and the shape and emitter tracks of the highest
// channel with weight >= 0.5 (-1 untouched).
struct CharacterAnimationPose
{
    std::vector<CharacterPose> bones;
    std::vector<int8_t> shapeVisible;
    std::vector<int16_t> shapeDrawOrder;
    std::vector<int8_t> emitterVisible;

    // The rest pose with every track untouched.
    void Reset(const RigidCharacterData& data);
};

// Channels of clips of one character definition; channel k blends over the channels below it by its
// weight. Main thread.
class AnimationPlayer
{
public:
    explicit AnimationPlayer(std::shared_ptr<const RigidCharacterDefinition> definition);

    // "OnceStop" 0, "OnceRemove" 1, "Loop" 2, "Stop" 3; anything else is 0.
    static int32_t ParsePlayMode(std::string_view name);

    // False, with nothing changed, for an unknown clip, a missing nested player or a negative channel.
    bool Play(const AnimationPlayRequest& request);
    // Changes the fields the request's modifyFlags name on the channel's newest entry; false when empty.
    bool ModifyLayer(const AnimationPlayRequest& request);
    // Fades the channel out over fadeOut seconds (at once for 0).
    void StopLayer(int32_t channel, float fadeOut = 0.0f);
    void AddSubPlayers(int32_t count);
    AnimationPlayer* GetSubPlayer(int32_t index);
    int32_t GetSubPlayerCount() const { return static_cast<int32_t>(m_subPlayers.size()); }

    // True when nothing plays on the channel or its newest clip has ended (never for a loop).
    bool IsLayerDone(int32_t channel) const;
    // True while any entry of the channel fades in or out.
    bool IsLayerBlending(int32_t channel) const;
    // The channel's newest entry's playhead; 0 when empty.
    float GetLayerTime(int32_t channel) const;

    // Moves every playhead; markers passed (wraps included) go to onMarker.
    void Advance(float dt, const std::function<void(const std::string&)>& onMarker);
    // Blends the clips over the pose.
    void Apply(CharacterAnimationPose& pose) const;

private:
    struct Entry
    {
        int32_t clip = -1;
        int32_t subPlayer = -1;
        int32_t mode = kPlayOnceStop;
        int32_t easing = kEasingLinear;
        float time = 0.0f;
        float speed = 1.0f;
        float alpha = 1.0f;
        float fadeIn = 0.0f;
        float fadeInElapsed = 0.0f;
        float fadeOut = 0.0f; // 0: not fading out
        float fadeOutElapsed = 0.0f;
        bool ended = false;

        float Weight() const;
    };

    void AdvanceEntry(Entry& entry, float dt, const std::function<void(const std::string&)>& onMarker);
    void ApplyClip(const CharacterClip& clip, float time, float weight, CharacterAnimationPose& pose) const;
    const std::vector<Entry>* FindChannel(int32_t channel) const;

    std::shared_ptr<const RigidCharacterDefinition> m_definition;
    std::vector<std::vector<Entry>> m_channels;
    std::vector<std::unique_ptr<AnimationPlayer>> m_subPlayers;
};

} // namespace vek
