#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/containers/PooledObjectArraysThreadSafe.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/sprites/SpriteDefinition.h"
#include "engine/graphics/view/MatrixMath.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace vek {

class IQuadSink;
class Sprite;
class SpriteManager;
using SpritePtr = boost::intrusive_ptr<Sprite>;

// One node of an animated sprite tree, intrusively counted. Every node runs its own timeline over the
// keys of its definition; widgets also set its frame, time and flags directly. Touches no GL.
class Sprite : public PooledObjectArraysThreadSafe
{
public:
    Sprite(std::shared_ptr<const SpriteNodeDefinition> definition, const SpriteManager* manager,
           Sprite* parent);
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;
    virtual ~Sprite() = default;

    // This node and its subtree: frames, keys, world transforms and colours. dt 0 only recomputes.
    void Update(float dt);
    // Only this node; nothing, returning false, when its parent's frame hides it. The timeline always
    // advances; the keys and world transform are evaluated again only when the frame or something they
    // are made of changed since the node's last evaluation (its parent's included), or it is dirty.
    bool UpdateNode(float dt);
    // Only this node, even when hidden.
    void ForceUpdateNode(float dt);
    // Back to the first frame, playing, for the node and its subtree.
    void Reset();
    void ResetChildren();
    // Blends each frame with the next by the time spent inside it; off by default.
    void SetInterpolation(bool enabled)
    {
        m_interpolate = enabled;
        dirty = true;
    }

    bool PlayAnimation(const std::string& name);
    // -1 for an unknown name.
    int32_t GetAnimationFirstFrame(const std::string& name) const;
    int32_t GetAnimationLastFrame(const std::string& name) const;
    // The first animation whose range holds the frame, or starts at it; empty when none.
    std::string GetAnimationNameAtFrame(int32_t frame) const;
    std::string GetAnimationStartingAtFrame(int32_t frame) const;
    bool HasAnimation(const std::string& name) const { return FindAnimation(name) != nullptr; }

    // An active descendant by name: own children first, then deeper.
    Sprite* FindChild(const std::string& name) const;
    // The first child whose visible range holds the current frame.
    Sprite* GetActiveChild() const;
    // The first descendant, depth first, visible at the current frame and carrying an image.
    Sprite* FindActiveMarkedChild() const;

    // The current keyframe, interpolated.
    const SpriteKey& GetCurrentKeyframe() const { return m_current; }
    // The local box of the node's image and its active children.
    fpRect GetBounds() const;

    bool GetShapePoints(const std::string& name, std::vector<fpVector2>& out, bool searchChildren,
                        bool world) const;
    bool GetTypedShapePoints(std::vector<fpVector2>& out, bool searchChildren, bool world) const;
    // World box of a named shape, children searched.
    bool GetShapeBounds(const std::string& name, fpRect& rect) const;
    bool GetShapeColor(const std::string& name, Color4& color, bool searchChildren, bool multiply) const;
    bool GetTypedShapeColor(Color4& color, bool searchChildren, bool multiply) const;

    void SetColor(const Color4& value);
    // Red in the low byte, each byte / 255.
    void SetColorPacked(uint32_t packed);
    // The root's place: the parent transform of the root node.
    void SetPosition(const fpVector2& position) { SetMarkingDirty(m_position, position); }
    // The root's scale, applied with its place: scales the whole tree about the position.
    void SetRootScale(const fpVector2& scale) { SetMarkingDirty(m_rootScale, scale); }
    // The root's turn about the position, in radians clockwise; the keys' own rotation comes on top.
    void SetRootRotation(float radians) { SetMarkingDirty(m_rootRotation, radians); }
    const fpVector2& GetPosition() const { return m_position; }
    const fpVector2& GetRootScale() const { return m_rootScale; }
    float GetRootRotation() const { return m_rootRotation; }

    bool IsVisibleInTree() const;
    // Only this node's own quad, when visible in the tree.
    void DrawIfVisible(IQuadSink& batch) const;
    // The node and its visible children; nothing at alpha 0.
    void Draw(IQuadSink& batch) const;

    const std::string& GetName() const { return m_definition->name; }
    const SpriteNodeDefinition& GetDefinition() const { return *m_definition; }
    const AffineTransform& GetWorldTransform() const { return m_world; }
    float GetDepth() const { return m_depth; }
    const Texture& GetImage() const { return m_current.image; }

    // Timeline. The fields UpdateNode reads every frame come first, together: a frame of many nodes is
    // bound by the memory it touches.
    int32_t currentFrame = 0;
    int32_t lastFrame = 0;
    float frameDuration = 0.0f;
    float time = 0.0f;
    bool playing = true;
    bool stopAtEnd = false;
    bool finished = false;
    bool dirty = true;
    float interpolation = 0.0f;
    // Added to the keyframe position: where a widget has moved the node.
    fpVector2 placement;
    // Added to the keyframe depth, and so to the subtree's: where code has pushed the node back.
    float depthOffset = 0.0f;
    Color4 color = Color4White();
    fpVector2 imageScale{1.0f, 1.0f};
    // The parent's frames in which this node shows.
    int32_t showFirst = 0;
    int32_t showLast = 0;
    Sprite* parent = nullptr;
    Color4 worldColor = Color4White();
    bool visible = true;

private:
    // What UpdateNode last evaluated the keys and the world transform from; a root's own place, scale and
    // turn mark the node dirty when set.
    struct EvaluatedFrom
    {
        int32_t frame = -1;
        float interpolation = 0.0f;
        fpVector2 placement;
        float depthOffset = 0.0f;
        Color4 color;
        fpVector2 imageScale;
        uint32_t parentEvaluation = 0;
        // The node's own evaluation count then: any other evaluation since makes the record stale.
        uint32_t evaluation = 0;
    };

    bool m_interpolate = false;
    // Counts the evaluations of keys and world transform; children compare their parent's.
    uint32_t m_evaluations = 0;
    EvaluatedFrom m_evaluatedFrom;

public:
    // From the keys and the parent.
    fpVector2 localPosition;
    fpVector2 worldPosition;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // Radians.
    float rotation = 0.0f;
    bool colorChanged = false;
    bool visibleChanged = false;
    std::vector<SpritePtr> children;
    fpVector2 pivot;
    fpVector2 imageSize;
    // Image-relative; (0, 0, 1, 1) uncropped.
    fpRect cropRect{0.0f, 0.0f, 1.0f, 1.0f};
    const SpriteManager* manager = nullptr;

private:
    friend void intrusive_ptr_add_ref(const Sprite* sprite) { sprite->m_refCount.fetch_add(1); }
    friend void intrusive_ptr_release(const Sprite* sprite)
    {
        if (sprite->m_refCount.fetch_sub(1) == 1)
            delete sprite;
    }

    template <class T> void SetMarkingDirty(T& field, const T& value)
    {
        if (!(field == value)) {
            field = value;
            dirty = true;
        }
    }
    const SpriteAnimation* FindAnimation(const std::string& name) const;
    bool IsShownByParent() const;
    bool IsEvaluatedFromCurrentState() const;
    void AdvanceTime(float dt);
    // Keys, then world transform and colour, at the current frame.
    void Evaluate();
    void EvaluateKeys();
    void ComputeWorld();
    const SpriteShape* FindShape(const std::string* name, bool searchChildren, const Sprite*& owner) const;
    // A null name takes the first shape with a type.
    bool CopyShapePoints(const std::string* name, std::vector<fpVector2>& out, bool searchChildren,
                         bool world) const;
    void AddOwnQuad(IQuadSink& batch) const;
    // The image corners of the node and its shown subtree, mapped by toSpace.
    void CollectCorners(const AffineTransform& toSpace, std::vector<fpVector2>& out) const;

    std::shared_ptr<const SpriteNodeDefinition> m_definition;
    SpriteKey m_current;
    AffineTransform m_world;
    float m_depth = 0.0f;
    fpVector2 m_position;
    fpVector2 m_rootScale{1.0f, 1.0f};
    float m_rootRotation = 0.0f;
    mutable std::atomic<int32_t> m_refCount{0};
};

} // namespace vek
