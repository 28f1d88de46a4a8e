/*
 * Poses a hierarchy of bones, places textured shapes on them and draws the result along with
 * attached child characters. Update advances the player, rebuilds the pose from rest, composes
 * bone and shape transforms, settles what is hidden and then updates the children from their
 * bones. Draw, GetBounds and the transform queries read those stored results, so a new position,
 * scale or bone override shows only after the next Update. Tint, depth and shape textures are read
 * while drawing and take effect at once for the character's own shapes.
 */
#include "engine/graphics/characters/RigidCharacter.h"

#include "engine/graphics/batches/IQuadSink.h"
#include "engine/graphics/batches/QuadBuilder.h"
#include "engine/graphics/characters/RigidCharacterDefinition.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vek {
namespace {

// S(scaleX, scaleY) . R(rotation) . T(x, y) for row vectors.
AffineTransform MakeLocal(const CharacterPose& pose)
{
    const float c = std::cos(pose.rotation);
    const float s = std::sin(pose.rotation);
    AffineTransform local;
    // With scaleX 2 and a quarter turn, the first row is (0, 2, 0), so a unit step along x becomes
    // two units along y.
    local.linear = {pose.scaleX * c, pose.scaleX * s, 0, -pose.scaleY * s, pose.scaleY * c, 0, 0, 0, 1};
    local.translation = {pose.x, pose.y, 0.0f};
    return local;
}

Color4 Unpack(uint32_t packed)
{
    // Red sits in the lowest byte and alpha in the highest: 0xFF0000FF unpacks to red 1, green 0,
    // blue 0 and alpha 1.
    const auto channel = [packed](int shift) { return static_cast<float>((packed >> shift) & 0xFFu) / 255.0f; };
    return {channel(0), channel(8), channel(16), channel(24)};
}

} // namespace

// The player is built from the member because the parameter has already been moved from, so
// m_definition must be declared before m_player.
RigidCharacter::RigidCharacter(std::shared_ptr<const RigidCharacterDefinition> definition)
    : m_definition(std::move(definition)), m_player(m_definition)
{
    const RigidCharacterData& data = m_definition->GetData();
    m_pose.Reset(data);
    m_overrides.resize(data.bones.size());
    m_boneWorld.resize(data.bones.size());
    m_shapeWorld.resize(data.shapes.size());
    // Each character holds its own list of textures, so SetShapeTexture changes this one and not
    // others of the same definition.
    for (size_t i = 0; i < data.shapes.size(); ++i)
        m_textures.push_back(m_definition->GetShapeTexture(i));
    // A step of zero fills the transforms and hidden flags, so the character can be drawn or
    // measured before its first frame.
    Update(0.0f);
}

RigidCharacter::~RigidCharacter() = default;

AffineTransform RigidCharacter::CharacterTransform() const
{
    AffineTransform transform = MakeLocal({position.x, position.y, rotation, scale.x, scale.y});
    // The character's own placement applies first, then the bone it hangs from, so position and
    // rotation are relative to that bone.
    return m_parentBone ? ComposeTransform(transform, *m_parentBone) : transform;
}

void RigidCharacter::Update(float dt)
{
    const RigidCharacterData& data = m_definition->GetData();
    m_player.Advance(dt, onFrameMarker);
    // Apply blends over what the pose holds, so without this reset last frame's result would leak
    // into the new one.
    m_pose.Reset(data);
    m_player.Apply(m_pose);

    const AffineTransform base = CharacterTransform();
    for (size_t i = 0; i < data.bones.size(); ++i) {
        AffineTransform local = MakeLocal(m_pose.bones[i]);
        // An override replaces rotation and scale only, and the bone's animated translation stays.
        if (m_overrides[i])
            local.linear = *m_overrides[i];
        const int16_t parent = data.bones[i].parent;
        // The parent's world transform is read from this same pass, so parents must come before
        // their children in data.bones.
        m_boneWorld[i] = ComposeTransform(local, parent < 0 ? base : m_boneWorld[static_cast<size_t>(parent)]);
    }
    UpdateShapeTransforms();

    m_hidden.reset();
    for (size_t i = 0; i < data.shapes.size(); ++i) {
        const int8_t animated = m_pose.shapeVisible[i];
        // An animated value wins over the rest flag: 0 hides, 1 shows, and -1 leaves the decision
        // to kHiddenAtRest.
        m_hidden[i] = animated < 0 ? (data.shapes[i].flags & CharacterShape::kHiddenAtRest) != 0 : animated == 0;
    }
    for (size_t i = 0; i < data.emitters.size(); ++i)
        m_hidden[data.shapes.size() + i] = m_pose.emitterVisible[i] == 0;

    // Children come last because they need this frame's bone transforms, and each gets its parent
    // bone before its own Update reads it. Their depth is overwritten here on every call, so a
    // depth set directly on a child does not last.
    for (Attachment& attachment : m_attachments) {
        AffineTransform bone = m_boneWorld[static_cast<size_t>(attachment.bone)];
        bone.translation.z = 0.0f;
        attachment.child->m_parentBone = bone;
        attachment.child->depth = depth + attachment.depth;
        attachment.child->Update(dt);
    }
}

void RigidCharacter::UpdateShapeTransforms()
{
    const RigidCharacterData& data = m_definition->GetData();
    // The placement is relative to the bone, so this must run after the bone loop in Update.
    for (size_t i = 0; i < data.shapes.size(); ++i)
        m_shapeWorld[i] = ComposeTransform(MakeLocal(data.shapes[i].placement), m_boneWorld[data.shapes[i].bone]);
}

bool RigidCharacter::SetBoneOverride(std::string_view bone, const std::array<float, 9>& linear)
{
    const std::optional<int32_t> index = m_definition->FindBone(bone);
    if (!index)
        return false;
    m_overrides[static_cast<size_t>(*index)] = linear;
    return true;
}

void RigidCharacter::ClearBoneOverride(std::string_view bone)
{
    if (const std::optional<int32_t> index = m_definition->FindBone(bone))
        m_overrides[static_cast<size_t>(*index)].reset();
}

bool RigidCharacter::GetBoneTransform(std::string_view bone, AffineTransform& out, int32_t mask) const
{
    // A negative mask searches this character's own bones before its attachments, while other
    // masks go straight to the attachments. Children are asked with -1, so their own bones count,
    // and the first match in attachment order wins.
    if (mask < 0) {
        if (const std::optional<int32_t> index = m_definition->FindBone(bone)) {
            out = m_boneWorld[static_cast<size_t>(*index)];
            return true;
        }
    }
    for (const Attachment& attachment : m_attachments)
        if ((attachment.selectionMask & mask) != 0 && attachment.child->GetBoneTransform(bone, out, -1))
            return true;
    return false;
}

AffineTransform RigidCharacter::GetEmitterTransform(size_t point) const
{
    const CharacterEmitterPoint& emitter = m_definition->GetData().emitters[point];
    AffineTransform local;
    // The first nine values are the linear part and the next three the translation.
    std::copy(emitter.transform.begin(), emitter.transform.begin() + 9, local.linear.begin());
    local.translation = {emitter.transform[9], emitter.transform[10], emitter.transform[11]};
    return ComposeTransform(local, m_boneWorld[emitter.bone]);
}

void RigidCharacter::SetShapeTexture(int32_t shape, const Texture& texture)
{
    if (shape >= 0 && static_cast<size_t>(shape) < m_textures.size())
        m_textures[static_cast<size_t>(shape)] = texture;
}

const Texture& RigidCharacter::GetShapeTexture(int32_t shape) const
{
    // Static, so the reference returned for an index out of range stays valid after the call.
    static const Texture kNone;
    return shape >= 0 && static_cast<size_t>(shape) < m_textures.size() ? m_textures[static_cast<size_t>(shape)]
                                                                          : kNone;
}

bool RigidCharacter::Attach(const std::string& name, std::string_view bone, std::string_view shapeBehind,
                            int32_t selectionMask, std::shared_ptr<RigidCharacter> child, float attachDepth)
{
    const std::optional<int32_t> boneIndex = m_definition->FindBone(bone);
    if (!boneIndex || !child)
        return false;
    Attachment attachment;
    attachment.name = name;
    attachment.bone = *boneIndex;
    // An unknown shape name ends up as -1, just like an empty one, and the child is then drawn
    // before all shapes.
    attachment.shapeBehind = shapeBehind.empty() ? -1 : m_definition->FindShape(shapeBehind).value_or(-1);
    attachment.selectionMask = selectionMask;
    attachment.child = std::move(child);
    attachment.depth = attachDepth;
    m_attachments.push_back(std::move(attachment));
    return true;
}

RigidCharacter::Attachment* RigidCharacter::FindAttachment(std::string_view name)
{
    // Attach accepts a name that is already taken, and the search then finds the earliest one.
    for (Attachment& attachment : m_attachments)
        if (attachment.name == name)
            return &attachment;
    return nullptr;
}

void RigidCharacter::SetAttachmentHidden(std::string_view name, bool hidden)
{
    if (Attachment* attachment = FindAttachment(name))
        attachment->hidden = hidden;
}

std::optional<std::array<fpVector2, 4>> RigidCharacter::ShapeCorners(size_t index, fpRect* texels) const
{
    const CharacterShape& shape = m_definition->GetData().shapes[index];
    const Texture& texture = m_textures[index];
    if (m_hidden[index] || texture.IsEmpty())
        return std::nullopt;
    // A source width of zero stands for the texture's whole region, so the shape follows the size
    // of a replaced texture.
    const fpRect source = shape.source.width == 0.0f
                              ? fpRect(0.0f, 0.0f, texture.region.width, texture.region.height)
                              : shape.source;
    if (texels)
        *texels = source;
    // Each axis falls back on its own: source 32 by 16 with size (0, 40) gives 32 by 40.
    const fpVector2 size(shape.size.x == 0.0f ? source.width : shape.size.x,
                         shape.size.y == 0.0f ? source.height : shape.size.y);
    const AffineTransform& world = m_shapeWorld[index];
    const fpVector2 a(-shape.pivot.x, -shape.pivot.y);
    const fpVector2 b(size.x - shape.pivot.x, size.y - shape.pivot.y);
    // Draw pairs these corners with uvs by index, so both must keep the order top-left,
    // bottom-left, top-right, bottom-right.
    return std::array<fpVector2, 4>{world.Apply(a), world.Apply({a.x, b.y}), world.Apply({b.x, a.y}),
                                    world.Apply(b)};
}

std::vector<int32_t> RigidCharacter::DrawOrder() const
{
    const std::vector<CharacterShape>& shapes = m_definition->GetData().shapes;
    std::vector<int32_t> order(shapes.size());
    std::vector<int32_t> keys(shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i) {
        order[i] = static_cast<int32_t>(i);
        const int16_t animated = m_pose.shapeDrawOrder[i];
        // The animated order comes first, then the shape's own, then its index. Rest orders -1, 0,
        // -1 give keys 0, 0, 2, and the stable sort leaves shape 0 ahead of shape 1.
        keys[i] = animated >= 0 ? animated : shapes[i].drawOrder >= 0 ? shapes[i].drawOrder : static_cast<int32_t>(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return keys[a] < keys[b]; });
    return order;
}

void RigidCharacter::Draw(IQuadSink& sink) const
{
    const auto drawAttachments = [&](int32_t shape) {
        for (const Attachment& attachment : m_attachments)
            if (attachment.shapeBehind == shape && !attachment.hidden)
                attachment.child->Draw(sink);
    };
    drawAttachments(-1);
    const std::vector<CharacterShape>& shapes = m_definition->GetData().shapes;
    for (const int32_t index : DrawOrder()) {
        fpRect texels;
        if (const auto corners = ShapeCorners(static_cast<size_t>(index), &texels)) {
            const Color4 c = Unpack(shapes[static_cast<size_t>(index)].color);
            // Tint multiplies the unpacked channels before premultiplication, so a lower tint
            // alpha also darkens the stored colour channels.
            const uint32_t color =
                Color4::ToPackedPremultiplied({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
            const Texture& texture = m_textures[static_cast<size_t>(index)];
            const fpRect uv = TexelRectToUv(texture, texels);
            const std::array<fpVector2, 4> uvs{fpVector2(uv.x, uv.y), fpVector2(uv.x, uv.Bottom()),
                                               fpVector2(uv.Right(), uv.y), fpVector2(uv.Right(), uv.Bottom())};
            CommonQuad quad;
            for (size_t v = 0; v < 4; ++v)
                quad.vertices[v] = {(*corners)[v].x, (*corners)[v].y, depth, color, uvs[v].x, uvs[v].y};
            if (IsFinite(quad))
                sink.AddQuad(texture, quad);
        }
        // This stands outside the corner test, so a child still draws when the shape it follows is
        // hidden or has no texture.
        drawAttachments(index);
    }
}

void RigidCharacter::ExpandBounds(std::array<float, 4>& box, int32_t mask) const
{
    // The box holds minimum x, minimum y, maximum x and maximum y, and is shared through the
    // recursion so children widen the same one.
    if (mask & kOwnShapes) {
        for (size_t i = 0; i < m_shapeWorld.size(); ++i) {
            if (const auto corners = ShapeCorners(i, nullptr)) {
                for (const fpVector2& p : *corners) {
                    box[0] = std::min(box[0], p.x);
                    box[1] = std::min(box[1], p.y);
                    box[2] = std::max(box[2], p.x);
                    box[3] = std::max(box[3], p.y);
                }
            }
        }
    }
    for (const Attachment& attachment : m_attachments)
        if (!attachment.hidden && (attachment.selectionMask & mask) != 0)
            attachment.child->ExpandBounds(box, -1);
}

fpRect RigidCharacter::GetBounds(int32_t mask) const
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Starting inside out lets the first corner set all four sides. If no corner was added, the
    // minimum still exceeds the maximum and the result is the zero rectangle.
    std::array<float, 4> box{kInf, kInf, -kInf, -kInf};
    ExpandBounds(box, mask);
    if (box[0] > box[2])
        return fpRectZero();
    return {box[0], box[1], box[2] - box[0], box[3] - box[1]};
}

} // namespace vek
