// Feet that stand on the floors and slopes of the walk graph, and how far that lifts an actor.
#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/math/Angle.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/graphics/characters/RigidCharacterDefinition.h"
#include "engine/runtime/debug/DebugDraw.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/battle/ships/NodeKind.h"
#include "game/session/game/WorldDebugDraw.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/Graph.h"
#include "game/world/tilemap/WorldUnits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace vek {
namespace {

// Stands for "no ground": a probe without a usable node returns this height, and the range and
// finiteness tests further down then drop it.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kPlantFadeSeconds = 0.2f;
// A foot this far below its rest height (the ground at rest lies at 90) is lifted to the ground; up to
// 150 it only turns with the ground, less the further down it lies.
constexpr float kLiftReach = 90.0f;
constexpr float kTurnReach = 150.0f;
// Drop steps keep the feet free for the first part of the fall.
constexpr float kDropFreeShare = 0.7f;
// Shorter bones or reaches give no direction to bend along.
constexpr float kShortestLeg = 0.001f;
constexpr const char* kFeet[] = {"Foot.R", "Foot.L"};
// Unit normals with y growing downwards, so a negative y points up. (0.4472, -0.8944) is (1, -2)
// scaled to length one: ground that falls one unit for two units to the right.
const fpVector2 kSlopeDownNormal{0.4472f, -0.8944f};
const fpVector2 kSlopeUpNormal{-0.4472f, -0.8944f};

float Angle(fpVector2 v)
{
    return std::atan2(v.y, v.x);
}

fpVector2 Position(const AffineTransform& bone)
{
    return {bone.translation.x, bone.translation.y};
}

// Turns a bone's world frame about its own joint.
void Turn(AffineTransform& bone, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // The rows hold the bone's axes, so the x and y of each row are rotated and the translation
    // stays untouched. With y down, a positive angle turns clockwise on screen.
    std::array<float, 9>& m = bone.linear;
    for (size_t row = 0; row < 9; row += 3) {
        const float x = m[row];
        const float y = m[row + 1];
        m[row] = x * c - y * s;
        m[row + 1] = x * s + y * c;
    }
}

// Brings an angle into [-pi, pi), so that a small tilt never becomes nearly a full turn. For
// 3pi/2, fmod gives pi/2 and the result is -pi/2; fmod keeps the sign of its input, hence the
// correction for negative remainders.
float WrapAngle(float angle)
{
    angle = std::fmod(angle + kPi, kTwoPi);
    if (angle < 0.0f)
        angle += kTwoPi;
    return angle - kPi;
}

// The current node was reached from the previous one through the air: the previous floor is not under
// the feet any more.
bool ReachedByLeap(const Actor& actor)
{
    if (!actor.PreviousNode || !actor.Node)
        return false;
    // One leaping edge between the two nodes is enough, even if another edge also joins them.
    for (const GraphEdge& edge : actor.PreviousNode->edges)
        if (edge.to == actor.Node &&
            (edge.kind == GraphEdgeKind::Drop || edge.kind == GraphEdgeKind::JumpUp ||
             edge.kind == GraphEdgeKind::Flying))
            return true;
    return false;
}

bool InDropFall(const Actor& actor)
{
    // The emptiness test must come before Resolve. A drop lasting 1 s keeps the feet free until
    // 0.7 s.
    return !actor.CurrentStep.IsEmpty() && actor.CurrentStep.Resolve().kind == GraphEdgeKind::Drop &&
           actor.StepTime < kDropFreeShare * actor.StepDuration;
}

// Ground height and normal of one node at x. Without a node, or with one that is neither floor nor
// slope, the height is infinite.
RigidCharacterSimulator::GroundProbe GroundOf(const GraphNode* node, float x)
{
    if (!node)
        return {kInfinity, {0.0f, -1.0f}};
    const float left = float(node->worldTile.x * kTileWidth);
    const float top = float(node->worldTile.y * kTileHeight);
    const float bottom = top + float(kTileHeight);
    // An x beside the tile takes the height of the nearer edge instead of extending the slope past
    // its end.
    const float t = std::clamp((x - left) / float(kTileWidth), 0.0f, 1.0f);
    if ((node->kindBits & NodeKind::kFloor) != 0)
        return {bottom, {0.0f, -1.0f}};
    if ((node->kindBits & NodeKind::kSlopeDown) != 0)
        return {top + float(kTileHeight) * t, kSlopeDownNormal};
    if ((node->kindBits & NodeKind::kSlopeUp) != 0)
        return {bottom - float(kTileHeight) * t, kSlopeUpNormal};
    return {kInfinity, {0.0f, -1.0f}};
}

// The ground a foot is planted on, for one frame: a ring at the point and a short line along the normal.
void DrawGround(fpVector2 point, fpVector2 normal)
{
    constexpr float kRingRadius = 5.0f;
    constexpr float kNormalLength = 10.0f;
    DebugDraw* draw = GetWorldDebugDraw();
    // Called before the caller's range test, so an infinite height can arrive here.
    if (!draw || !std::isfinite(point.y))
        return;
    draw->AddCircle(point.x, point.y, kRingRadius, PackedColorRed(), 0.0f);
    const fpVector2 tip = point + normal * kNormalLength;
    draw->AddLine(point.x, point.y, tip.x, tip.y, PackedColorRed(), 0.0f);
}

// -1, 0 or +1.
int SignOf(float value)
{
    return (value > 0.0f) - (value < 0.0f);
}

} // namespace

// Measures from the right foot how far the bone lies above the origin; PlantFeet uses that depth
// for both feet. The zeros set first remain when the character, clip or bone is absent.
void RigidCharacterSimulator::MeasureIdleFeet(CharacterRecord& record)
{
    record.rightFootDepth = record.leftFootX = record.rightFootX = 0.0f;
    if (!record.character)
        return;
    const RigidCharacterDefinition& definition = record.character->GetDefinition();
    if (!definition.FindClip("Idle"))
        return;
    // A bare copy at the origin, so that the pose is the character's own whatever its placement.
    RigidCharacter idle(
        std::static_pointer_cast<const RigidCharacterDefinition>(definition.shared_from_this()));
    AnimationPlayRequest request;
    request.clipName = "Idle";
    request.playMode = kPlayStop;
    idle.GetAnimationPlayer().Play(request);
    idle.Update(0.0f);
    AffineTransform foot;
    if (idle.GetBoneTransform("Foot.R", foot, -1)) {
        record.rightFootDepth = -foot.translation.y;
        record.rightFootX = foot.translation.x;
    }
    if (idle.GetBoneTransform("Foot.L", foot, -1))
        record.leftFootX = foot.translation.x;
}

// Candidates are tried in order of priority: current node, target of the running step, previous
// node, then first path target. At most four are added, which is the array's size.
RigidCharacterSimulator::GroundProbe RigidCharacterSimulator::ProbeGround(const Actor& actor, float x)
{
    std::array<const GraphNode*, 4> candidates{};
    size_t count = 0;
    const auto add = [&](const GraphNode* node) {
        if (node)
            candidates[count++] = node;
    };
    add(actor.Node);
    if (!actor.CurrentStep.IsEmpty())
        add(actor.CurrentStep.Resolve().to);
    if (!ReachedByLeap(actor))
        add(actor.PreviousNode);
    if (!actor.WalkPath.stepTargets.empty())
        add(actor.WalkPath.stepTargets.front().node);

    const GraphNode* best = nullptr;
    float bestGap = kInfinity;
    for (size_t i = 0; i < count; ++i) {
        const float left = float(candidates[i]->worldTile.x * kTileWidth);
        const float right = left + float(kTileWidth);
        // Both edges count as inside, so at a border shared by two tiles the earlier candidate
        // wins. If no tile spans x, the one with the smallest sideways gap is used.
        if (x >= left && x <= right) {
            best = candidates[i];
            break;
        }
        const float gap = std::min(std::abs(x - left), std::abs(x - right));
        if (gap < bestGap) {
            bestGap = gap;
            best = candidates[i];
        }
    }
    return GroundOf(best, x);
}

// Works on finished world transforms, so it must follow the character's own update, which supplies
// the unplanted pose. The weight fades over 0.2 s both ways, so feet neither snap to the ground
// nor off it.
void RigidCharacterSimulator::PlantFeet(CharacterRecord& record, const Actor& actor, fpVector2 drawOffset,
                                        float dt)
{
    const bool allowed = (record.flags & CharacterRecord::kFootPlantingAllowed) != 0 && !InDropFall(actor);
    const float change = dt / kPlantFadeSeconds;
    record.footPlantingWeight =
        std::clamp(record.footPlantingWeight + (allowed ? change : -change), 0.0f, 1.0f);
    if (record.footPlantingWeight <= 0.0f || !record.character)
        return;
    RigidCharacter& character = *record.character;
    const RigidCharacterDefinition& definition = character.GetDefinition();
    const std::vector<CharacterBone>& skeleton = definition.GetData().bones;
    std::vector<AffineTransform>& bones = character.GetMutableBoneTransforms();
    const float weight = record.footPlantingWeight;
    const float depth = record.rightFootDepth * character.scale.y;
    // The knee bends towards the side the character faces, so a mirrored character needs the
    // opposite sign.
    const float bend = character.scale.x >= 0.0f ? 1.0f : -1.0f;
    for (const char* name : kFeet) {
        const std::optional<int32_t> footIndex = definition.FindBone(name);
        if (!footIndex)
            continue;
        const int32_t kneeIndex = skeleton[size_t(*footIndex)].parent;
        const int32_t hipIndex = kneeIndex < 0 ? -1 : skeleton[size_t(kneeIndex)].parent;
        if (hipIndex < 0)
            continue;
        AffineTransform& foot = bones[size_t(*footIndex)];
        AffineTransform& knee = bones[size_t(kneeIndex)];
        AffineTransform& hip = bones[size_t(hipIndex)];
        const fpVector2 footAt = Position(foot);
        // The bones include the ship's draw offset but the graph does not: it is taken off x for
        // the probe and added back to the height.
        const GroundProbe ground = ProbeGround(actor, footAt.x - drawOffset.x);
        const float groundY = ground.y + drawOffset.y;
        if (GetDebugFlags().debugFootPlanting)
            DrawGround({footAt.x, groundY}, ground.normal);
        // At rest d is 90. With the foot at 500, depth 10 and ground at 480, d is 60, so the foot
        // is lifted.
        const float d = groundY - (footAt.y - kLiftReach + depth);
        // Written as a negated range so that an infinite or NaN d is skipped too.
        if (!(d >= 0.0f && d < kTurnReach))
            continue;
        // Full turn up to d = 90, then fading: d = 120 gives 0.5.
        const float share = std::clamp(1.0f - (d - kLiftReach) / (kTurnReach - kLiftReach), 0.0f, 1.0f);
        // The normal (0, -1) has the angle -pi/2, so level ground gives no turn; the downward
        // slope gives about 0.46 rad.
        Turn(foot, share * weight * WrapAngle(Angle(ground.normal) + kPi / 2.0f));
        if (d >= kLiftReach)
            continue;
        // At full weight the bone ends up depth above the ground: 480 - 10 = 470 in the case
        // above.
        const fpVector2 newFoot(footAt.x, footAt.y + weight * (groundY - depth - footAt.y));
        foot.translation.y = newFoot.y;
        const fpVector2 hipAt = Position(hip);
        const fpVector2 kneeAt = Position(knee);
        const float upper = (hipAt - kneeAt).Length();
        const float lower = (kneeAt - footAt).Length();
        const float reach = (newFoot - hipAt).Length();
        if (upper < kShortestLeg || lower < kShortestLeg || reach < kShortestLeg)
            continue;
        // Law of cosines for the angle at the hip. Two bones of 30 with a reach of 30 give 0.5, or
        // 60 degrees. A reach longer than both bones exceeds 1, and the clamp then leaves the leg
        // straight.
        const float cosine = (upper * upper + reach * reach - lower * lower) / (2.0f * upper * reach);
        const float hipAngle = std::acos(std::clamp(cosine, -1.0f, 1.0f));
        const float kneeDirection = Angle(newFoot - hipAt) - bend * hipAngle;
        const fpVector2 newKnee = hipAt + fpVector2(std::cos(kneeDirection), std::sin(kneeDirection)) * upper;
        // These are world transforms, so turning the hip does not carry the knee along: the knee
        // is turned and moved separately. The angles use the positions copied before the changes.
        Turn(hip, AngleDifference(Angle(kneeAt - hipAt), Angle(newKnee - hipAt)));
        Turn(knee, AngleDifference(Angle(footAt - kneeAt), Angle(newFoot - newKnee)));
        knee.translation.x = newKnee.x;
        knee.translation.y = newKnee.y;
    }
    // Runs once after both feet, since the bones were edited directly.
    character.UpdateShapeTransforms();
}

// Takes the smaller lift of the two feet, so the actor rises only as far as the lower ground asks.
// At y 200 with grounds at 180 and 190 the result is -10.
float RigidCharacterSimulator::GetGroundOffset(const Actor& actor, fpVector2 position, bool idleFeet) const
{
    const CharacterRecord* record = FindCharacter(actor.Id);
    if (!record || !record->character)
        return 0.0f;
    const RigidCharacter& character = *record->character;
    const float scaleX = character.scale.x;
    float d = kInfinity;
    if (idleFeet) {
        for (const float footX : {record->leftFootX, record->rightFootX})
            d = std::min(d, position.y - ProbeGround(actor, position.x + footX * scaleX).y);
    } else {
        // When the facing and the character's mirroring disagree, the foot offsets are flipped
        // about the position: a foot at 110 with the position at 100 is probed at 90.
        const float side = SignOf(actor.Facing.x) == SignOf(scaleX) ? 1.0f : -1.0f;
        bool anyFoot = false;
        for (const char* name : kFeet) {
            AffineTransform foot;
            if (!character.GetBoneTransform(name, foot, -1))
                continue;
            anyFoot = true;
            const float x = position.x + side * (foot.translation.x - position.x);
            d = std::min(d, position.y - ProbeGround(actor, x).y);
        }
        // One foot without ground makes d minus infinity, so the ground under the actor's own
        // position is used instead.
        if (!anyFoot || !std::isfinite(d))
            d = position.y - ProbeGround(actor, position.x).y;
        if (!std::isfinite(d))
            return 0.0f;
    }
    // Ground below the position gives 0: this lifts and never lowers. For idle feet it also turns
    // a missing ground into 0.
    return d > 0.0f ? -d : 0.0f;
}

} // namespace vek
