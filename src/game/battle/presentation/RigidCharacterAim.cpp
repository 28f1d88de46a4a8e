/*
 * Poses a character for an aim angle and samples where its muzzle sits and points over the range
 * of aim. An actor definition either names a single bone that is turned to the aim, or leaves it
 * empty, and then three looping clips in a nested player are blended by weight. The measurement
 * drives the live character through nine poses, reads the muzzle after each and stores the offsets
 * in the actor's aim curve. It changes the facing and the aim channel on the way, so it ends by
 * restoring the facing and placing the character again.
 */
#include "game/battle/presentation/RigidCharacterSimulator.h"

#include "engine/graphics/characters/RigidCharacter.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vek {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kQuarterTurn = kPi / 2.0f;
// The nested player the aim curve is measured on, and the character's channel it plays on.
constexpr int32_t kMeasuredCompound = 2;
constexpr int32_t kAimChannel = 2;
constexpr int32_t kSamples = 9;

// The first three numbers are the turned x axis, the same layout the muzzle angle is read from
// below.
std::array<float, 9> TurnAboutZ(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f};
}

void PlayLooped(AnimationPlayer& player, int32_t channel, const std::string& clip, int32_t subPlayer = 0)
{
    AnimationPlayRequest request;
    request.channel = channel;
    request.clipName = clip;
    request.subPlayer = subPlayer;
    request.playMode = kPlayLoop;
    player.Play(request);
}

} // namespace

// Weights for the up, front and down clips, in channel order. An angle of 0 gives {0, 1, 0}, an
// eighth of a turn {0, 1, 0.5} and minus an eighth {1, 0.5, 0}; beyond a quarter turn either way
// the weights stay at their limits.
std::array<float, 3> RigidCharacterSimulator::AimWeights(float angle)
{
    if (angle >= 0.0f)
        return {0.0f, 1.0f, std::clamp(angle / kQuarterTurn, 0.0f, 1.0f)};
    return {1.0f, std::clamp((angle + kQuarterTurn) / kQuarterTurn, 0.0f, 1.0f), 0.0f};
}

void RigidCharacterSimulator::SetAimWeights(AnimationPlayer& nested, float angle)
{
    const std::array<float, 3> weights = AimWeights(angle);
    for (int32_t channel = 0; channel < 3; ++channel) {
        // The request names no clip: the three clips must already be playing on these channels.
        AnimationPlayRequest request;
        request.channel = channel;
        request.alpha = weights[static_cast<size_t>(channel)];
        request.modifyFlags = AnimationPlayRequest::kModifyAlpha;
        nested.ModifyLayer(request);
    }
}

void RigidCharacterSimulator::SetAimPose(Actor& actor, float angle, int32_t subPlayer)
{
    const auto found = Registry.find(actor.Id);
    if (found == Registry.end() || !found->second.character)
        return;
    RigidCharacter& character = *found->second.character;
    const const_string_ref bone = actor.ActorDef->simpleAimRotateBone;
    if (!bone.empty()) {
        // The bone's turn and the character's own turn by the facing add up to the aim.
        character.SetBoneOverride(bone.view(),
                                  TurnAboutZ(angle - std::atan2(actor.Facing.y, actor.Facing.x)));
        return;
    }
    if (AnimationPlayer* nested = character.GetAnimationPlayer().GetSubPlayer(subPlayer))
        SetAimWeights(*nested, angle);
}

void RigidCharacterSimulator::MeasureAimCurve(Actor& actor)
{
    const auto found = Registry.find(actor.Id);
    if (found == Registry.end() || !found->second.character)
        return;
    CharacterRecord& record = found->second;
    RigidCharacter& character = *record.character;
    AnimationPlayer& player = character.GetAnimationPlayer();
    const bool wholeTurn = !actor.ActorDef->simpleAimRotateBone.empty();
    const fpVector2 facing = actor.Facing;
    if (wholeTurn) {
        PlayLooped(player, kAimChannel, "Aim");
    } else {
        if (AnimationPlayer* nested = player.GetSubPlayer(kMeasuredCompound)) {
            PlayLooped(*nested, 0, "AimUp");
            PlayLooped(*nested, 1, "AimFront");
            PlayLooped(*nested, 2, "AimDown");
        }
        PlayLooped(player, kAimChannel, "", kMeasuredCompound);
        // The blended poses are measured facing along positive x. The bone way keeps the facing,
        // as the pose subtracts it anyway.
        actor.Facing = fpVector2(1.0f, 0.0f);
    }
    PlaceGameObject(actor, record, fpVector2());
    std::array<AimPose, kSamples> muzzles{};
    int32_t foundMuzzles = 0;
    float meanY = 0.0f;
    for (int32_t k = 0; k < kSamples; ++k) {
        const float step = static_cast<float>(k);
        // A whole turn runs from 0 to a full circle in eighths, so the last sample repeats the
        // first direction. The blended range runs from a quarter turn down to minus a quarter,
        // with the fifth sample at 0.
        const float angle = wholeTurn ? step * kPi / 4.0f : kQuarterTurn - step * kPi / 8.0f;
        SetAimPose(actor, angle, kMeasuredCompound);
        // A zero time step brings the bones into the new pose without advancing the clips.
        character.Update(0.0f);
        AffineTransform muzzle;
        if (!character.GetBoneTransform("Muzzle", muzzle, -1))
            continue;
        muzzles[static_cast<size_t>(k)] = {fpVector2(muzzle.translation.x, muzzle.translation.y),
                                           std::atan2(muzzle.linear[1], muzzle.linear[0])};
        meanY += muzzle.translation.y;
        ++foundMuzzles;
    }
    AimCurve& curve = actor.AimCurve;
    curve.wholeTurn = wholeTurn;
    if (foundMuzzles > 0) {
        meanY /= static_cast<float>(foundMuzzles);
        // The muzzle was read where the character is drawn, so the body's position needs the same
        // draw offset. With the base at y = 100 and a mean muzzle y of 60 the pivot height is 40,
        // and a muzzle at y = 50 is stored with an offset of -10.
        const fpVector2 base = actor.Body.GetPosition() + m_world->GetTileMapDrawOffset(actor);
        curve.pivotHeight = base.y - meanY;
        for (size_t k = 0; k < muzzles.size(); ++k)
            curve.poses[k] = {muzzles[k].offset - fpVector2(base.x, meanY), muzzles[k].angle};
    } else {
        // With no muzzle found in any sample the pivot falls back to half the collision box, and
        // the stored poses stay as they were.
        curve.pivotHeight = actor.ActorDef->collisionBox.height / 2.0f;
    }
    player.StopLayer(kAimChannel);
    // The facing goes back first, because the aim pose and the placement below both depend on it.
    actor.Facing = facing;
    if (wholeTurn)
        SetAimPose(actor, actor.AimAngle, 0);
    PlaceGameObject(actor, record, fpVector2());
    character.Update(0.0f);
}

} // namespace vek
