#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/characters/AnimationPlayer.h"
#include "engine/graphics/view/MatrixMath.h"
#include "engine/graphics/textures/Texture.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

class IQuadSink;
class RigidCharacterDefinition;

// A bone-animated character made of textured quads on bones, with child characters attached to its bones.
// Main thread.
class RigidCharacter
{
public:
    // Bit i: shape i; bit shapeCount + i: emitter point i.
    using HiddenMask = std::bitset<128>;
    // Bit 31 of a bounds mask selects the character's own shapes.
    static constexpr int32_t kOwnShapes = INT32_MIN;

    struct Attachment
    {
        std::string name;
        int32_t bone = 0;
        // Drawn right after this shape; -1 before all shapes.
        int32_t shapeBehind = -1;
        int32_t selectionMask = 0;
        std::shared_ptr<RigidCharacter> child;
        float depth = 0.0f;
        bool hidden = false;
    };

    explicit RigidCharacter(std::shared_ptr<const RigidCharacterDefinition> definition);
    virtual ~RigidCharacter();
    RigidCharacter(const RigidCharacter&) = delete;
    RigidCharacter& operator=(const RigidCharacter&) = delete;

    const RigidCharacterDefinition& GetDefinition() const { return *m_definition; }
    AnimationPlayer& GetAnimationPlayer() { return m_player; }
    // 0 unless a subclass sets it.
    uint64_t GetKindTag() const { return m_kindTag; }

    // Advances the clips (markers go to onFrameMarker), then recomputes the pose, the hidden mask, the bone
    // and shape transforms, and updates the attached children.
    void Update(float dt);
    // The shapes' transforms from the current bone transforms (after code moved bones).
    void UpdateShapeTransforms();

    // Replaces the linear part of the bone's local matrix, keeping its animated translation. False for an
    // unknown bone.
    bool SetBoneOverride(std::string_view bone, const std::array<float, 9>& rotation);
    void ClearBoneOverride(std::string_view bone);
    // The bone's world transform: the own bones for a negative mask, then the bones of the attached
    // children whose selection mask shares a bit with it. False when absent.
    bool GetBoneTransform(std::string_view bone, AffineTransform& out, int32_t mask) const;
    const std::vector<AffineTransform>& GetBoneTransforms() const { return m_boneWorld; }
    // Code may move bones before UpdateShapeTransforms.
    std::vector<AffineTransform>& GetMutableBoneTransforms() { return m_boneWorld; }
    const AffineTransform& GetShapeTransform(size_t shape) const { return m_shapeWorld[shape]; }
    AffineTransform GetEmitterTransform(size_t point) const;

    // Set from the rest flags and the clips by Update; code may change it until the next Update.
    HiddenMask& GetHiddenMask() { return m_hidden; }
    const HiddenMask& GetHiddenMask() const { return m_hidden; }

    void SetShapeTexture(int32_t shape, const Texture& texture);
    // Empty for an index out of range.
    const Texture& GetShapeTexture(int32_t shape) const;

    // False for an unknown bone; an unknown or empty shape name draws the child before all shapes.
    bool Attach(const std::string& name, std::string_view bone, std::string_view shapeBehind, int32_t selectionMask,
                std::shared_ptr<RigidCharacter> child, float depth);
    Attachment* FindAttachment(std::string_view name);
    void SetAttachmentHidden(std::string_view name, bool hidden);
    void RemoveAttachments() { m_attachments.clear(); }
    const std::vector<Attachment>& GetAttachments() const { return m_attachments; }

    // The box of the visible own shapes when bit 31 is set, and of the visible children the mask selects;
    // empty (all zero) when nothing is selected.
    fpRect GetBounds(int32_t mask) const;
    // In draw order, with the tint; attachments right after their shape.
    void Draw(IQuadSink& sink) const;

    Color4 tint = Color4White();
    fpVector2 position;
    float depth = 0.0f;
    fpVector2 scale{1.0f, 1.0f};
    float rotation = 0.0f;
    std::function<void(const std::string&)> onFrameMarker;

protected:
    uint64_t m_kindTag = 0;

private:
    // The corners of a visible shape's quad, or none when it draws nothing.
    std::optional<std::array<fpVector2, 4>> ShapeCorners(size_t shape, fpRect* texels) const;
    std::vector<int32_t> DrawOrder() const;
    AffineTransform CharacterTransform() const;
    void ExpandBounds(std::array<float, 4>& box, int32_t mask) const;

    std::shared_ptr<const RigidCharacterDefinition> m_definition;
    AnimationPlayer m_player;
    CharacterAnimationPose m_pose;
    std::vector<std::optional<std::array<float, 9>>> m_overrides;
    std::vector<AffineTransform> m_boneWorld;
    std::vector<AffineTransform> m_shapeWorld;
    std::vector<Texture> m_textures;
    HiddenMask m_hidden;
    std::vector<Attachment> m_attachments;
    // Set by the parent for an attached child: the parent bone's world transform.
    std::optional<AffineTransform> m_parentBone;
};

} // namespace vek
