/*
 * Keeps layered channels of playing clips and blends them into a character pose. Play appends an
 * entry to a channel, Advance moves the playheads and drops finished entries, and Apply blends the
 * entries over a pose that must already be sized for the same definition, as Reset does. An entry
 * plays either a clip or a nested player, which is advanced and applied in its turn. Entries stand
 * in a channel from oldest to newest, so back() is the one that ModifyLayer and the done and time
 * queries look at.
 */
#include "engine/graphics/characters/AnimationPlayer.h"

#include "engine/graphics/characters/RigidCharacterDefinition.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

// Markers in (from, to].
void FireMarkers(const CharacterClip& clip, float from, float to,
                 const std::function<void(const std::string&)>& onMarker)
{
    // Calling an empty std::function would throw, so playing without a handler stops here.
    if (!onMarker)
        return;
    // The open start keeps a marker on a step boundary from firing twice: with steps 1.0 to 1.5
    // and 1.5 to 2.0, a marker at 1.5 fires in the first only.
    for (const ClipMarker& marker : clip.markers)
        if (marker.time > from && marker.time <= to)
            onMarker(marker.name);
}

CharacterPose Lerp(const CharacterPose& a, const CharacterPose& b, float t)
{
    // Rotation is mixed as a plain number, without wrapping: halfway from -3 to 3 is 0.
    const auto mix = [t](float x, float y) { return x + (y - x) * t; };
    return {mix(a.x, b.x), mix(a.y, b.y), mix(a.rotation, b.rotation), mix(a.scaleX, b.scaleX),
            mix(a.scaleY, b.scaleY)};
}

// Before the first key the first value holds, after the last the last.
template <typename Key> size_t KeyBefore(const std::vector<Key>& keys, float time)
{
    // The binary search needs keys sorted by time. With keys at 0, 1 and 2, time 1 finds the key
    // at 2 and steps back to index 1.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Key& key) { return t < key.time; });
    return after == keys.begin() ? 0 : static_cast<size_t>(after - keys.begin()) - 1;
}

CharacterPose SampleBone(const std::vector<BoneKey>& keys, float time)
{
    const size_t i = KeyBefore(keys, time);
    // The keys must not be empty, which ApplyClip checks first. A step key holds its pose until
    // the next key is reached.
    if (time <= keys[i].time || i + 1 == keys.size() || keys[i].interp == kCharacterKeyStep)
        return keys[i].pose;
    // Between keys at 1.0 and 2.0, time 1.25 gives a blend factor of 0.25.
    const float span = keys[i + 1].time - keys[i].time;
    return Lerp(keys[i].pose, keys[i + 1].pose, span > 0.0f ? (time - keys[i].time) / span : 1.0f);
}

} // namespace

void CharacterAnimationPose::Reset(const RigidCharacterData& data)
{
    bones.resize(data.bones.size());
    for (size_t i = 0; i < data.bones.size(); ++i)
        bones[i] = data.bones[i].rest;
    // -1 marks a value that no track has set, which lets the character fall back to its own
    // defaults.
    shapeVisible.assign(data.shapes.size(), -1);
    shapeDrawOrder.assign(data.shapes.size(), -1);
    emitterVisible.assign(data.emitters.size(), -1);
}

float AnimationPlayer::Entry::Weight() const
{
    // The three factors multiply: alpha 0.8, an eased fade-in of 0.5 and a fade-out with a quarter
    // elapsed give 0.8 * 0.5 * 0.75 = 0.3.
    float weight = std::clamp(alpha, 0.0f, 1.0f);
    if (fadeIn > 0.0f)
        weight *= EvaluateEasing(easing, std::min(1.0f, fadeInElapsed / fadeIn));
    if (fadeOut > 0.0f)
        weight *= std::max(0.0f, 1.0f - fadeOutElapsed / fadeOut);
    return weight;
}

AnimationPlayer::AnimationPlayer(std::shared_ptr<const RigidCharacterDefinition> definition)
    : m_definition(std::move(definition))
{
}

int32_t AnimationPlayer::ParsePlayMode(std::string_view name)
{
    if (name == "OnceRemove")
        return kPlayOnceRemove;
    if (name == "Loop")
        return kPlayLoop;
    if (name == "Stop")
        return kPlayStop;
    return kPlayOnceStop;
}

bool AnimationPlayer::Play(const AnimationPlayRequest& request)
{
    if (request.channel < 0 || !m_definition)
        return false;
    // The entry is filled and checked on the side, so a failed request returns before any channel
    // is touched.
    Entry entry;
    if (request.clipName.empty()) {
        if (request.subPlayer < 0 || request.subPlayer >= GetSubPlayerCount())
            return false;
        entry.subPlayer = request.subPlayer;
    } else {
        const std::optional<int32_t> clip = m_definition->FindClip(request.clipName);
        if (!clip)
            return false;
        entry.clip = *clip;
    }
    entry.mode = request.playMode;
    entry.easing = request.fadeInEasing;
    entry.time = std::max(0.0f, request.startTime);
    entry.speed = request.speed;
    entry.alpha = request.alpha;
    entry.fadeIn = std::max(0.0f, request.fadeIn);
    // Channels are created on demand, and the ones skipped below the requested number stay empty.
    if (m_channels.size() <= static_cast<size_t>(request.channel))
        m_channels.resize(static_cast<size_t>(request.channel) + 1);
    std::vector<Entry>& channel = m_channels[static_cast<size_t>(request.channel)];
    if (entry.fadeIn > 0.0f) {
        // Older entries fade out over the same time as the new one fades in. One that is already
        // fading keeps its own length, so its weight does not jump.
        for (Entry& old : channel)
            if (old.fadeOut == 0.0f)
                old.fadeOut = entry.fadeIn;
    } else {
        channel.clear();
    }
    channel.push_back(entry);
    return true;
}

bool AnimationPlayer::ModifyLayer(const AnimationPlayRequest& request)
{
    if (request.channel < 0 || static_cast<size_t>(request.channel) >= m_channels.size() ||
        m_channels[static_cast<size_t>(request.channel)].empty())
        return false;
    Entry& entry = m_channels[static_cast<size_t>(request.channel)].back();
    if (request.modifyFlags & AnimationPlayRequest::kModifySpeed)
        entry.speed = request.speed;
    if (request.modifyFlags & AnimationPlayRequest::kModifyAlpha)
        entry.alpha = request.alpha;
    if (request.modifyFlags & AnimationPlayRequest::kModifyTime)
        entry.time = std::max(0.0f, request.startTime);
    return true;
}

void AnimationPlayer::StopLayer(int32_t channel, float fadeOut)
{
    if (channel < 0 || static_cast<size_t>(channel) >= m_channels.size())
        return;
    std::vector<Entry>& entries = m_channels[static_cast<size_t>(channel)];
    if (fadeOut <= 0.0f) {
        entries.clear();
        return;
    }
    // Entries stay in the channel while they fade, and Advance removes them once the fade has run
    // out.
    for (Entry& entry : entries)
        if (entry.fadeOut == 0.0f)
            entry.fadeOut = fadeOut;
}

void AnimationPlayer::AddSubPlayers(int32_t count)
{
    // Nested players share the definition, so they find the same clips and fill poses of the same
    // size.
    for (int32_t i = 0; i < count; ++i)
        m_subPlayers.push_back(std::make_unique<AnimationPlayer>(m_definition));
}

AnimationPlayer* AnimationPlayer::GetSubPlayer(int32_t index)
{
    return index >= 0 && index < GetSubPlayerCount() ? m_subPlayers[static_cast<size_t>(index)].get() : nullptr;
}

const std::vector<AnimationPlayer::Entry>* AnimationPlayer::FindChannel(int32_t channel) const
{
    if (channel < 0 || static_cast<size_t>(channel) >= m_channels.size() ||
        m_channels[static_cast<size_t>(channel)].empty())
        return nullptr;
    return &m_channels[static_cast<size_t>(channel)];
}

bool AnimationPlayer::IsLayerDone(int32_t channel) const
{
    const std::vector<Entry>* entries = FindChannel(channel);
    if (!entries)
        return true;
    const Entry& newest = entries->back();
    // For a nested player only its channel 0 decides, and an empty channel there counts as done.
    if (newest.subPlayer >= 0)
        return m_subPlayers[static_cast<size_t>(newest.subPlayer)]->IsLayerDone(0);
    return newest.ended;
}

bool AnimationPlayer::IsLayerBlending(int32_t channel) const
{
    const std::vector<Entry>* entries = FindChannel(channel);
    if (!entries)
        return false;
    return std::any_of(entries->begin(), entries->end(), [](const Entry& entry) {
        // Advance erases an entry when its fade-out completes, so a positive fadeOut alone means
        // the fade is still running.
        return entry.fadeOut > 0.0f || (entry.fadeIn > 0.0f && entry.fadeInElapsed < entry.fadeIn);
    });
}

float AnimationPlayer::GetLayerTime(int32_t channel) const
{
    const std::vector<Entry>* entries = FindChannel(channel);
    return entries ? entries->back().time : 0.0f;
}

void AnimationPlayer::AdvanceEntry(Entry& entry, float dt, const std::function<void(const std::string&)>& onMarker)
{
    // Fades run on unscaled time, so an entry with speed 0 still fades in and out.
    entry.fadeInElapsed += dt;
    if (entry.fadeOut > 0.0f)
        entry.fadeOutElapsed += dt;
    if (entry.subPlayer >= 0) {
        m_subPlayers[static_cast<size_t>(entry.subPlayer)]->Advance(dt * entry.speed, onMarker);
        return;
    }
    const CharacterClip& clip = m_definition->GetData().clips[static_cast<size_t>(entry.clip)];
    if (entry.mode == kPlayStop) {
        entry.ended = true;
        return;
    }
    const float step = dt * entry.speed;
    // The negated test also catches a NaN step. Standing still, running backwards or having ended
    // moves the playhead within the clip without firing markers.
    if (entry.ended || !(step > 0.0f)) {
        entry.time = std::clamp(entry.time + (std::isfinite(step) ? step : 0.0f), 0.0f, clip.duration);
        return;
    }
    float end = entry.time + step;
    if (entry.mode != kPlayLoop) {
        // Cutting the step at the duration still fires a marker placed exactly at the clip's end,
        // since the interval includes its upper bound.
        end = std::min(end, clip.duration);
        FireMarkers(clip, entry.time, end, onMarker);
        entry.time = end;
        entry.ended = end >= clip.duration;
        return;
    }
    // Each wrap passes the markers once more; a step of many loops fires each marker at most twice.
    FireMarkers(clip, entry.time, std::min(end, clip.duration), onMarker);
    if (end >= clip.duration) {
        // With duration 2, time 1.75 and step 0.5, end is 2.25 and wraps to 0.25: markers in
        // (1.75, 2] fire above, then those up to 0.25.
        end = std::fmod(end, clip.duration);
        // Starting from -1 instead of 0 includes markers at time 0, which the open lower bound
        // would skip.
        FireMarkers(clip, -1.0f, end, onMarker);
    }
    entry.time = end;
}

void AnimationPlayer::Advance(float dt, const std::function<void(const std::string&)>& onMarker)
{
    // Written as a negation so that NaN is rejected along with negative steps.
    if (!(dt >= 0.0f) || !std::isfinite(dt))
        return;
    for (std::vector<Entry>& entries : m_channels) {
        for (Entry& entry : entries)
            AdvanceEntry(entry, dt, onMarker);
        // Erasing waits until the whole channel has advanced, because removing entries inside the
        // loop would invalidate its iterators.
        std::erase_if(entries, [](const Entry& entry) {
            return (entry.fadeOut > 0.0f && entry.fadeOutElapsed >= entry.fadeOut) ||
                   (entry.mode == kPlayOnceRemove && entry.ended);
        });
    }
}

void AnimationPlayer::ApplyClip(const CharacterClip& clip, float time, float weight,
                                CharacterAnimationPose& pose) const
{
    // Each track blends from the value already in the pose, so bones without a track keep what
    // earlier entries or the rest pose gave them.
    for (const CharacterTrack<BoneKey>& track : clip.boneTracks)
        if (!track.keys.empty() && track.target < pose.bones.size())
            pose.bones[track.target] = Lerp(pose.bones[track.target], SampleBone(track.keys, time), weight);
    // Visibility and draw order have no in-between values, so they switch over at half weight.
    if (weight < 0.5f)
        return;
    for (const CharacterTrack<VisibilityKey>& track : clip.shapeTracks) {
        if (track.keys.empty() || track.target >= pose.shapeVisible.size())
            continue;
        const VisibilityKey& key = track.keys[KeyBefore(track.keys, time)];
        pose.shapeVisible[track.target] = key.visible ? 1 : 0;
        pose.shapeDrawOrder[track.target] = key.drawOrder;
    }
    for (const CharacterTrack<VisibilityKey>& track : clip.emitterTracks)
        if (!track.keys.empty() && track.target < pose.emitterVisible.size())
            pose.emitterVisible[track.target] = track.keys[KeyBefore(track.keys, time)].visible ? 1 : 0;
}

void AnimationPlayer::Apply(CharacterAnimationPose& pose) const
{
    for (const std::vector<Entry>& entries : m_channels) {
        for (const Entry& entry : entries) {
            // Later entries cover earlier ones: with two entries at weight 0.5 on the same bone,
            // the later supplies half the result, the earlier a quarter and the pose below the
            // last quarter.
            const float weight = entry.Weight();
            if (entry.subPlayer < 0) {
                ApplyClip(m_definition->GetData().clips[static_cast<size_t>(entry.clip)], entry.time, weight, pose);
                continue;
            }
            // The nested player works on a copy of the current pose, so whatever it leaves alone
            // comes back unchanged from the blend. This also makes it correct to take over its
            // visibility lists whole.
            CharacterAnimationPose nested = pose;
            m_subPlayers[static_cast<size_t>(entry.subPlayer)]->Apply(nested);
            for (size_t i = 0; i < pose.bones.size(); ++i)
                pose.bones[i] = Lerp(pose.bones[i], nested.bones[i], weight);
            if (weight >= 0.5f) {
                pose.shapeVisible = std::move(nested.shapeVisible);
                pose.shapeDrawOrder = std::move(nested.shapeDrawOrder);
                pose.emitterVisible = std::move(nested.emitterVisible);
            }
        }
    }
}

} // namespace vek
