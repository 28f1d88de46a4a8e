// The hit-box queries of the battle's characters.
#include "engine/foundation/math/LineSegment.h"
#include "engine/foundation/math/Polygon.h"
#include "engine/graphics/characters/RigidCharacterData.h"
#include "engine/graphics/characters/RigidCharacterDefinition.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"

#include <algorithm>
#include <bitset>
#include <limits>

namespace vek {
namespace {

// Edges a ray meets just past its end still count.
constexpr float kRayReach = 1.001f;

// The best hit over every box tested so far: a box holding the start wins over
// any crossing.
class HitBoxCast
{
public:
    // The polygon is the caller's scratch list, kept by reference: it must outlive the cast, and
    // each tested box overwrites it.
    HitBoxCast(fpVector2 start, fpVector2 displacement, std::vector<fpVector2>& polygon)
        : m_start(start), m_displacement(displacement), m_polygon(polygon)
    {
        // The bounds reach as far past the end as the crossing test does. With the bare
        // displacement the early rejection could drop an edge met at t = 1.0005, which the
        // crossing test would accept.
        const fpVector2 end = start + displacement * kRayReach;
        m_rayLow = {std::min(start.x, end.x), std::min(start.y, end.y)};
        m_rayHigh = {std::max(start.x, end.x), std::max(start.y, end.y)};
    }

    // Tests the boxes of one character and may be called again for others, since the best hit
    // carries over. The attachment is only remembered for the answer and is null for the entity's
    // own character.
    void Test(const RigidCharacter& character, const RigidCharacter::Attachment* attachment)
    {
        const RigidCharacterData& data = character.GetDefinition().GetData();
        const RigidCharacter::HiddenMask& hidden = character.GetHiddenMask();
        std::bitset<RigidCharacterLimits::kMaxHitBoxes> used;
        // A box counts as soon as one visible shape refers to it, so hiding one of two shapes that
        // share a box leaves it hittable.
        for (size_t shape = 0; shape < data.shapes.size(); ++shape) {
            const int16_t box = data.shapes[shape].hitBox;
            if (box >= 0 && size_t(box) < data.hitBoxes.size() && !hidden[shape])
                used.set(size_t(box));
        }
        const std::vector<AffineTransform>& bones = character.GetBoneTransforms();
        for (size_t index = 0; index < data.hitBoxes.size() && index < used.size(); ++index) {
            const CharacterHitBox& box = data.hitBoxes[index];
            // A box flagged as always active needs no visible shape. A box whose bone has no
            // transform is skipped, as its points could not be placed.
            if ((!used[index] && (box.bone & CharacterHitBox::kAlwaysActive) == 0) ||
                box.BoneIndex() >= bones.size())
                continue;
            // The points are stored relative to the bone, so they are placed with its current
            // transform before they are compared with the ray.
            m_polygon.clear();
            for (const fpVector2& point : box.points)
                m_polygon.push_back(bones[box.BoneIndex()].Apply(point));
            TestPolygon(box, attachment);
        }
    }

    // Turns the best hit into the caller's record; without one it returns false and leaves the
    // record untouched.
    bool Answer(CharacterRayHit& hit) const
    {
        if (!m_box)
            return false;
        if (m_inside) {
            hit.point = m_point;
            hit.remaining = 0.0f;
        } else {
            // The best parameter may lie slightly past 1, so both values are clamped. A
            // displacement of (8, 0) from the origin hit at t = 0.25 gives the point (2, 0) with
            // 0.75 remaining; t = 1.0005 gives the end point and 0.
            hit.point = m_start + m_displacement * std::min(m_best, 1.0f);
            hit.remaining = std::max(1.0f - m_best, 0.0f);
        }
        // The quarter turn below points outward only for one winding, hence the flip on a negative
        // area. For (0,0), (1,0), (1,1), (0,1) the first edge gives (-1, 0), which turns into (0,
        // -1), away from the square.
        fpVector2 edge = m_edge.p0 - m_edge.p1;
        if (m_negativeArea)
            edge = edge * -1.0f;
        const fpVector2 turned(-edge.y, edge.x);
        // An edge of zero length has no direction, so it yields a zero normal instead of a
        // division by zero.
        hit.normal = turned.LengthSquared() > 0.0f ? Normalized(turned) : fpVector2();
        hit.partName = const_string_ref(m_box->name);
        if (m_attachment)
            hit.attachment = m_attachment;
        return true;
    }

private:
    void TestPolygon(const CharacterHitBox& box, const RigidCharacter::Attachment* attachment)
    {
        const size_t count = m_polygon.size();
        if (count < 2)
            return;
        // A box whose bounds neither hold the start nor meet the ray's cannot be
        // hit.
        fpVector2 low = m_polygon.front();
        fpVector2 high = low;
        for (const fpVector2& point : m_polygon) {
            low = {std::min(low.x, point.x), std::min(low.y, point.y)};
            high = {std::max(high.x, point.x), std::max(high.y, point.y)};
        }
        const bool startInBounds =
            m_start.x >= low.x && m_start.x <= high.x && m_start.y >= low.y && m_start.y <= high.y;
        // Once some box holds the start, crossings can no longer win, so a box whose bounds miss
        // the start is dropped at once.
        if (!startInBounds && (m_inside || m_rayHigh.x < low.x || m_rayLow.x > high.x ||
                               m_rayHigh.y < low.y || m_rayLow.y > high.y))
            return;
        const bool inside = startInBounds && PointInPolygon(m_polygon, m_start);
        if (!inside && m_inside)
            return;
        bool won = false;
        for (size_t i = 0; i < count; ++i) {
            const LineSegment edge(m_polygon[i], m_polygon[(i + 1) % count]);
            if (inside) {
                const fpVector2 nearest = edge.ClosestPoint(m_start);
                const float distance = (nearest - m_start).LengthSquared();
                // The first inside edge replaces a crossing whatever its number, because until
                // then the best value was a ray parameter and not a squared distance. After a
                // crossing at t = 0.1, an inside edge at squared distance 9 is taken, and a later
                // one at 4 replaces it.
                if (!m_inside || distance < m_best) {
                    m_inside = true;
                    m_best = distance;
                    m_point = nearest;
                    m_edge = edge;
                    won = true;
                }
            } else {
                const float t = edge.IntersectRay(m_start, m_displacement);
                // The strict comparison keeps the earlier tested box on a tie, so the body wins
                // over an attachment crossed at the same t.
                if (t < kRayReach && t < m_best) {
                    m_best = t;
                    m_edge = edge;
                    won = true;
                }
            }
        }
        if (won) {
            m_box = &box;
            m_attachment = attachment;
            // The winding has to be read now, because the next box overwrites the polygon. A
            // mirrored bone transform reverses it, so it cannot be taken from the stored points.
            m_negativeArea = PolygonSignedArea(m_polygon) < 0.0f;
        }
    }

    fpVector2 m_start;
    fpVector2 m_displacement;
    std::vector<fpVector2>& m_polygon;
    // The bounds of the ray as far as it reaches.
    fpVector2 m_rayLow;
    fpVector2 m_rayHigh;
    // The ray parameter of the best crossing, or the squared distance of the best
    // inside point.
    float m_best = std::numeric_limits<float>::infinity();
    bool m_inside = false;
    fpVector2 m_point;
    LineSegment m_edge;
    bool m_negativeArea = false;
    const CharacterHitBox* m_box = nullptr;
    const RigidCharacter::Attachment* m_attachment = nullptr;
};

} // namespace

bool RigidCharacterSimulator::GetBoneTransform(uint32_t entityId, std::string_view bone, AffineTransform& out,
                                               int32_t mask) const
{
    const CharacterRecord* record = FindCharacter(entityId);
    return record && record->character && record->character->GetBoneTransform(bone, out, mask);
}

bool RigidCharacterSimulator::RaycastCharacters(uint32_t entityId, fpVector2 start, fpVector2 displacement,
                                                CharacterRayHit& hit, int32_t filter) const
{
    const CharacterRecord* record = FindCharacter(entityId);
    if (!record || !record->character)
        return false;
    const RigidCharacter& own = *record->character;
    // The scratch polygon is shared with the hit bone search, so the two must not run at the same
    // time even though both are const.
    HitBoxCast cast(start, displacement, m_polygon);
    if (filter < 0)
        cast.Test(own, nullptr);
    // Only direct attachments are tested, and one with an empty selection mask matches no filter.
    // The filter -7 has bits 2 and 4 clear: a mask of 6 gives 0 and is skipped, while a mask of 5
    // still shares bit 1 and is tested.
    for (const RigidCharacter::Attachment& attachment : own.GetAttachments())
        if (!attachment.hidden && attachment.child && (attachment.selectionMask & filter) != 0)
            cast.Test(*attachment.child, &attachment);
    return cast.Answer(hit);
}

} // namespace vek
