/*
 * Plays back a tree of sprite nodes and turns it into textured quads. Time picks a frame, the
 * frame's keys give local values, and those are combined with the parent's world transform, depth
 * and colour. Children read the parent's current frame and world values, so a parent has to be
 * updated before its children. Drawing and world-space queries use the results of the last
 * evaluation, so changes to time, placement or colour show up after the next update. Lookups skip
 * children outside the frame range in which their parent shows them.
 */
#include "engine/graphics/sprites/Sprite.h"

#include "engine/graphics/batches/IQuadSink.h"
#include "engine/graphics/batches/QuadBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vek {

namespace {

float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

Color4 Multiply(const Color4& a, const Color4& b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The numbers of a and b blended by t; image and visibility stay a's.
SpriteKey Blend(const SpriteKey& a, const SpriteKey& b, float t)
{
    // Rotation is blended as plain degrees with no wrap-around: halfway from 350 to 10 is 180, not
    // 0.
    SpriteKey key = a;
    key.position = fpVector2(Lerp(a.position.x, b.position.x, t), Lerp(a.position.y, b.position.y, t));
    key.z = Lerp(a.z, b.z, t);
    key.scale = fpVector2(Lerp(a.scale.x, b.scale.x, t), Lerp(a.scale.y, b.scale.y, t));
    key.rotation = Lerp(a.rotation, b.rotation, t);
    key.color = Color4(Lerp(a.color.r, b.color.r, t), Lerp(a.color.g, b.color.g, t),
                       Lerp(a.color.b, b.color.b, t), Lerp(a.color.a, b.color.a, t));
    return key;
}

// The keys' values at a whole frame: the last key at or before it, blended toward the next when linear.
SpriteKey EvaluateAt(const std::vector<SpriteKey>& keys, int32_t frame)
{
    // Finds the first key after the frame, so the keys must be sorted by frame and there must be
    // at least one. Of several keys on the same frame the last one counts.
    const auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                       [](int32_t f, const SpriteKey& key) { return f < key.frame; });
    // Frames before the first key hold that key's values.
    if (next == keys.begin())
        return keys.front();
    const SpriteKey& a = *(next - 1);
    if (!a.linear || next == keys.end())
        return a;
    // The divisor is above 0, as next lies after the frame and a at or before it. With linear keys
    // at frames 10 and 20, frame 15 gives t = 0.5, so an x going from 0 to 8 is 4.
    SpriteKey key =
        Blend(a, *next, static_cast<float>(frame - a.frame) / static_cast<float>(next->frame - a.frame));
    key.frame = frame;
    return key;
}

// Scale, then rotation (clockwise on a y-down screen), then translation, for row vectors.
AffineTransform MakeLocal(const SpriteKey& key)
{
    const float radians = key.rotation * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    AffineTransform local;
    // The first row is where the x axis goes, the second where the y axis goes. At scale 1 and 90
    // degrees, (1, 0) becomes (0, 1), which is down on screen.
    local.linear = {
        key.scale.x * c, key.scale.x * s, 0.0f, -key.scale.y * s, key.scale.y * c, 0.0f, 0.0f, 0.0f, 1.0f};
    local.translation = fpVector3(key.position.x, key.position.y, key.z);
    return local;
}

fpRect BoundsOf(const std::vector<fpVector2>& points)
{
    if (points.empty())
        return {};
    float left = points[0].x, top = points[0].y, right = left, bottom = top;
    for (const fpVector2& p : points) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    // Stored as position and size, not as two corners: points (2, 5) and (-1, 3) give {-1, 3, 3,
    // 2}.
    return {left, top, right - left, bottom - top};
}

// The frame `time` falls in, kept within [0, lastFrame + 1]: a content file's frame rate can be high
// enough that the unclamped index does not fit an int.
int32_t FrameAt(float time, float frameDuration, int32_t lastFrame)
{
    const float position = std::floor(time / frameDuration);
    // Written as a negated comparison so that NaN also ends at frame 0 and does not reach the
    // integer cast.
    if (!(position >= 0.0f))
        return 0;
    // lastFrame + 1 tells AdvanceTime that the end was passed, however far.
    return position > static_cast<float>(lastFrame) ? lastFrame + 1 : static_cast<int32_t>(position);
}

} // namespace

Sprite::Sprite(std::shared_ptr<const SpriteNodeDefinition> definition, const SpriteManager* owner,
               Sprite* parentNode)
    : parent(parentNode), manager(owner), m_definition(std::move(definition))
{
    // Read through the member, since the parameter has been moved from.
    const SpriteNodeDefinition& d = *m_definition;
    lastFrame = d.frames - 1;
    frameDuration = 1.0f / d.frameRate;
    stopAtEnd = !d.loop;
    showFirst = d.showFirst;
    showLast = d.showLast;
    pivot = d.pivot;
    imageScale = d.imageScale;
    children.reserve(d.children.size());
    for (const auto& child : d.children)
        children.emplace_back(new Sprite(child, owner, this));
    // Fills in the key values of frame 0 only. World position, depth and colour wait for the first
    // update, as they depend on the parent.
    EvaluateKeys();
}

void Sprite::Update(float dt)
{
    // This node goes first: its new frame decides which children are shown, and they compose with
    // its new world transform. Children that are not shown are skipped with their subtrees, so
    // their time stands still.
    ForceUpdateNode(dt);
    for (const SpritePtr& child : children)
        if (child->IsShownByParent())
            child->Update(dt);
}

// Updates this node alone and leaves the children to the caller. The result says whether the
// parent shows the node, not whether anything was recomputed.
bool Sprite::UpdateNode(float dt)
{
    if (!IsShownByParent())
        return false;
    AdvanceTime(dt);
    if (!dirty && IsEvaluatedFromCurrentState())
        return true;
    Evaluate();
    // Recorded after Evaluate, so that m_evaluations already includes this evaluation. The
    // parent's count stands for all its world values: once the parent is evaluated again, this
    // node no longer matches and follows.
    m_evaluatedFrom = {currentFrame,
                       interpolation,
                       placement,
                       depthOffset,
                       color,
                       imageScale,
                       parent ? parent->m_evaluations : 0u,
                       m_evaluations};
    return true;
}

// Evaluates even when nothing changed and ignores the parent's frame range. It raises
// m_evaluations without renewing m_evaluatedFrom, so the next UpdateNode evaluates again instead
// of trusting an older record.
void Sprite::ForceUpdateNode(float dt)
{
    AdvanceTime(dt);
    Evaluate();
}

void Sprite::Evaluate()
{
    EvaluateKeys();
    ComputeWorld();
    dirty = false;
    ++m_evaluations;
}

bool Sprite::IsEvaluatedFromCurrentState() const
{
    // The root's position, rotation and scale are not compared here, so a change to them alone
    // needs dirty to be set before UpdateNode picks it up.
    const EvaluatedFrom& e = m_evaluatedFrom;
    // The blend between frames only counts where it is used.
    const bool sameBlend = !m_interpolate || e.interpolation == interpolation;
    return e.evaluation == m_evaluations && e.frame == currentFrame && sameBlend &&
           e.placement.x == placement.x && e.placement.y == placement.y && e.depthOffset == depthOffset &&
           e.color == color && e.imageScale.x == imageScale.x && e.imageScale.y == imageScale.y &&
           (!parent || e.parentEvaluation == parent->m_evaluations);
}

// Rewinds the whole subtree, hidden children included, and starts playback again even after it
// finished. Nothing is evaluated here, so the old world values stay until the next update.
void Sprite::Reset()
{
    currentFrame = 0;
    time = 0.0f;
    interpolation = 0.0f;
    playing = true;
    finished = false;
    ResetChildren();
}

void Sprite::ResetChildren()
{
    for (const SpritePtr& child : children)
        child->Reset();
}

void Sprite::AdvanceTime(float dt)
{
    if (!playing || frameDuration <= 0.0f)
        return;
    time += dt;
    const float length = static_cast<float>(lastFrame + 1) * frameDuration;
    // With 4 frames of 0.25 s, a time of 1.375 lies in frame 5, so FrameAt returns 4, one past the
    // last. A looping sprite wraps to 0.375, which is frame 1 with interpolation 0.5. A stopping
    // one is set to frame 3 at time 0.75.
    int32_t frame = FrameAt(time, frameDuration, lastFrame);
    if (frame > lastFrame) {
        if (stopAtEnd) {
            frame = lastFrame;
            time = static_cast<float>(lastFrame) * frameDuration;
            playing = false;
            finished = true;
        } else {
            time = std::fmod(time, length);
            // The remainder can lie so close to the full length that the division rounds up to
            // lastFrame + 1; the minimum keeps it on a real frame.
            frame = std::min(FrameAt(time, frameDuration, lastFrame), lastFrame);
        }
    }
    currentFrame = std::max(frame, 0);
    interpolation = std::clamp(time / frameDuration - static_cast<float>(currentFrame), 0.0f, 1.0f);
}

void Sprite::EvaluateKeys()
{
    const std::vector<SpriteKey>& keys = m_definition->keys;
    const int32_t frame = std::clamp(currentFrame, 0, lastFrame);
    m_current = EvaluateAt(keys, frame);
    // Blends two whole-frame results, so stepped and linear keys both work between frames. The
    // last frame has no successor and is not blended toward frame 0, even in a loop.
    if (m_interpolate && interpolation > 0.0f && frame < lastFrame)
        m_current = Blend(m_current, EvaluateAt(keys, frame + 1), interpolation);
    localPosition = m_current.position;
    scaleX = m_current.scale.x;
    scaleY = m_current.scale.y;
    rotation = m_current.rotation * std::numbers::pi_v<float> / 180.0f;
    // The key's visibility replaces whatever visible held. The flag is only raised here, so it
    // stays set across evaluations until other code clears it.
    if (visible != m_current.visible) {
        visible = m_current.visible;
        visibleChanged = true;
    }
    const fpVector2 natural = m_current.image.IsEmpty() ? fpVector2() : m_current.image.GetNaturalSize();
    imageSize = fpVector2(natural.x * imageScale.x, natural.y * imageScale.y);
}

void Sprite::ComputeWorld()
{
    AffineTransform parentWorld;
    if (parent) {
        parentWorld = parent->m_world;
    } else {
        // A root has no parent node, so its own position, rotation and scale fill the parent's
        // role, in the same matrix layout as MakeLocal but with the angle already in radians.
        parentWorld.translation = fpVector3(m_position.x, m_position.y, 0.0f);
        const float cosine = std::cos(m_rootRotation);
        const float sine = std::sin(m_rootRotation);
        parentWorld.linear[0] = m_rootScale.x * cosine;
        parentWorld.linear[1] = m_rootScale.x * sine;
        parentWorld.linear[3] = -m_rootScale.y * sine;
        parentWorld.linear[4] = m_rootScale.y * cosine;
    }
    AffineTransform local = MakeLocal(m_current);
    // Added after scale and rotation are built in, so placement moves the node along its parent's
    // axes and is not scaled or turned by the node's own key.
    local.translation.x += placement.x;
    local.translation.y += placement.y;
    m_world = ComposeTransform(local, parentWorld);
    m_depth = (parent ? parent->m_depth : 0.0f) + m_current.z + depthOffset;
    // Depth is a plain sum down the tree. It overwrites the composed z so that the transform does
    // not affect it.
    m_world.translation.z = m_depth;
    worldPosition = fpVector2(m_world.translation.x, m_world.translation.y);
    worldColor = Multiply(Multiply(m_current.color, color), parent ? parent->worldColor : Color4White());
}

const SpriteAnimation* Sprite::FindAnimation(const std::string& name) const
{
    for (const SpriteAnimation& animation : m_definition->animations)
        if (animation.name == name)
            return &animation;
    return nullptr;
}

bool Sprite::PlayAnimation(const std::string& name)
{
    const SpriteAnimation* animation = FindAnimation(name);
    if (!animation)
        return false;
    currentFrame = animation->firstFrame;
    // Time must move along with the frame, because AdvanceTime derives the frame from time and
    // would otherwise jump back. The animation's last frame is not a stopping point: playback runs
    // on to the sprite's own last frame.
    time = static_cast<float>(currentFrame) * frameDuration;
    interpolation = 0.0f;
    playing = true;
    finished = false;
    return true;
}

int32_t Sprite::GetAnimationFirstFrame(const std::string& name) const
{
    const SpriteAnimation* animation = FindAnimation(name);
    return animation ? animation->firstFrame : -1;
}

int32_t Sprite::GetAnimationLastFrame(const std::string& name) const
{
    const SpriteAnimation* animation = FindAnimation(name);
    return animation ? animation->lastFrame : -1;
}

std::string Sprite::GetAnimationNameAtFrame(int32_t frame) const
{
    // Both ends of a range are inclusive. Where animations overlap, the first in definition order
    // wins.
    for (const SpriteAnimation& animation : m_definition->animations)
        if (animation.firstFrame <= frame && frame <= animation.lastFrame)
            return animation.name;
    return {};
}

std::string Sprite::GetAnimationStartingAtFrame(int32_t frame) const
{
    for (const SpriteAnimation& animation : m_definition->animations)
        if (animation.firstFrame == frame)
            return animation.name;
    return {};
}

bool Sprite::IsShownByParent() const
{
    // Looks at the direct parent only, both ends inclusive: with showFirst 2 and showLast 4 the
    // node shows on parent frames 2, 3 and 4. A root is always shown.
    return !parent || (showFirst <= parent->currentFrame && parent->currentFrame <= showLast);
}

Sprite* Sprite::FindChild(const std::string& name) const
{
    // All direct children are tried before any grandchild, so a nearer match beats a deeper one in
    // an earlier branch. The second pass then searches branch by branch.
    for (const SpritePtr& child : children)
        if (child->IsShownByParent() && child->GetName() == name)
            return child.get();
    for (const SpritePtr& child : children)
        if (child->IsShownByParent())
            if (Sprite* found = child->FindChild(name))
                return found;
    return nullptr;
}

Sprite* Sprite::GetActiveChild() const
{
    for (const SpritePtr& child : children)
        if (child->IsShownByParent())
            return child.get();
    return nullptr;
}

// Depth first, returning the first shown descendant that has an image; a child is tested before
// its own children.
Sprite* Sprite::FindActiveMarkedChild() const
{
    for (const SpritePtr& child : children) {
        if (!child->IsShownByParent())
            continue;
        if (!child->GetImage().IsEmpty())
            return child.get();
        if (Sprite* found = child->FindActiveMarkedChild())
            return found;
    }
    return nullptr;
}

fpRect Sprite::GetBounds() const
{
    std::vector<fpVector2> corners;
    // Starts from a default transform, so the result is in this node's own space, without its own
    // position, rotation or scale.
    CollectCorners(AffineTransform(), corners);
    return BoundsOf(corners);
}

void Sprite::CollectCorners(const AffineTransform& toSpace, std::vector<fpVector2>& out) const
{
    if (!m_current.image.IsEmpty()) {
        // The pivot is the local origin: a 40 x 20 image with pivot (10, 5) spans (-10, -5) to
        // (30, 15). All four corners are needed, as under rotation any of them can be the
        // outermost.
        const fpVector2 a = -pivot, b = imageSize - pivot;
        for (const fpVector2& p : {a, fpVector2(b.x, a.y), fpVector2(a.x, b.y), b})
            out.push_back(toSpace.Apply(p));
    }
    for (const SpritePtr& child : children)
        if (child->IsShownByParent())
            child->CollectCorners(ComposeTransform(MakeLocal(child->m_current), toSpace), out);
}

const SpriteShape* Sprite::FindShape(const std::string* name, bool searchChildren, const Sprite*& owner) const
{
    for (const SpriteShape& shape : m_definition->shapes) {
        // Without a name, the first polygon active on the current frame matches.
        const bool matches = name ? shape.name == *name : shape.type == kSpriteShapePolygon;
        if (matches && shape.firstFrame <= currentFrame && currentFrame <= shape.lastFrame) {
            // The caller needs the owner because the points and colour belong to that node, which
            // may be a descendant. It is left untouched when nothing is found.
            owner = this;
            return &shape;
        }
    }
    if (!searchChildren)
        return nullptr;
    for (const SpritePtr& child : children)
        if (child->IsShownByParent())
            if (const SpriteShape* shape = child->FindShape(name, true, owner))
                return shape;
    return nullptr;
}

bool Sprite::CopyShapePoints(const std::string* name, std::vector<fpVector2>& out, bool searchChildren,
                             bool world) const
{
    const Sprite* owner = nullptr;
    const SpriteShape* shape = FindShape(name, searchChildren, owner);
    if (!shape)
        return false;
    // Cleared only once a shape is found, so a failed call leaves the caller's points as they
    // were. Without world, the points are in the space of the node owning the shape, not of the
    // node asked.
    out.clear();
    for (const fpVector2& p : shape->points)
        out.push_back(world ? owner->m_world.Apply(p) : p);
    return true;
}

bool Sprite::GetShapePoints(const std::string& name, std::vector<fpVector2>& out, bool searchChildren,
                            bool world) const
{
    return CopyShapePoints(&name, out, searchChildren, world);
}

bool Sprite::GetTypedShapePoints(std::vector<fpVector2>& out, bool searchChildren, bool world) const
{
    return CopyShapePoints(nullptr, out, searchChildren, world);
}

bool Sprite::GetShapeBounds(const std::string& name, fpRect& rect) const
{
    std::vector<fpVector2> points;
    if (!GetShapePoints(name, points, true, true))
        return false;
    rect = BoundsOf(points);
    return true;
}

bool Sprite::GetShapeColor(const std::string& name, Color4& out, bool searchChildren, bool multiply) const
{
    const Sprite* owner = nullptr;
    const SpriteShape* shape = FindShape(&name, searchChildren, owner);
    if (!shape)
        return false;
    // Multiplying uses the owner's world colour, which already contains the colours of its
    // ancestors.
    out = multiply ? Multiply(shape->color, owner->worldColor) : shape->color;
    return true;
}

bool Sprite::GetTypedShapeColor(Color4& out, bool searchChildren, bool multiply) const
{
    const Sprite* owner = nullptr;
    const SpriteShape* shape = FindShape(nullptr, searchChildren, owner);
    if (!shape)
        return false;
    out = multiply ? Multiply(shape->color, owner->worldColor) : shape->color;
    return true;
}

void Sprite::SetColor(const Color4& value)
{
    // Setting the same colour again costs no new evaluation. A real change reaches worldColor at
    // the next update, and the children follow through the evaluation count.
    if (value == color)
        return;
    color = value;
    colorChanged = true;
    dirty = true;
}

void Sprite::SetColorPacked(uint32_t packed)
{
    // Red is the low byte and alpha the high one: 0x80FF0000 is full blue at about half alpha. The
    // channels are not divided by alpha.
    SetColor(Color4(static_cast<float>(packed & 0xFFu) / 255.0f,
                    static_cast<float>((packed >> 8) & 0xFFu) / 255.0f,
                    static_cast<float>((packed >> 16) & 0xFFu) / 255.0f,
                    static_cast<float>((packed >> 24) & 0xFFu) / 255.0f));
}

bool Sprite::IsVisibleInTree() const
{
    for (const Sprite* node = this; node; node = node->parent)
        if (!node->visible || node->worldColor.a <= 0.0f || !node->IsShownByParent())
            return false;
    return true;
}

// Adds this node's quad without its children. As no parent's Draw has filtered it, the whole chain
// of ancestors is checked first.
void Sprite::DrawIfVisible(IQuadSink& batch) const
{
    if (IsVisibleInTree())
        AddOwnQuad(batch);
}

void Sprite::Draw(IQuadSink& batch) const
{
    // Ends the whole subtree: a child's world alpha is a product that includes this one. Ancestors
    // are not checked, so a call on an inner node draws it even under a hidden parent.
    if (!visible || worldColor.a <= 0.0f)
        return;
    AddOwnQuad(batch);
    for (const SpritePtr& child : children)
        if (child->IsShownByParent())
            child->Draw(batch);
}

void Sprite::AddOwnQuad(IQuadSink& batch) const
{
    const Texture& image = m_current.image;
    if (image.IsEmpty())
        return;
    // In image pixels: the packed region (shifted by a trim) cut by the crop rectangle.
    const fpVector2 natural = image.GetNaturalSize();
    const fpVector2 offset = image.trimmed ? image.trimOffset : fpVector2();
    // The crop rectangle is in fractions of the natural size. For a 100 x 50 image with trim
    // offset (10, 5), a 60 x 40 region and a crop to the left half, left is 10 and right is
    // min(70, 50) = 50, while top and bottom stay 5 and 45.
    const float left = std::max(offset.x, cropRect.x * natural.x);
    const float top = std::max(offset.y, cropRect.y * natural.y);
    const float right = std::min(offset.x + image.region.width, cropRect.Right() * natural.x);
    const float bottom = std::min(offset.y + image.region.height, cropRect.Bottom() * natural.y);
    if (right <= left || bottom <= top)
        return;
    CommonQuad quad;
    // Texels count from the corner of the packed region, so the trim offset is taken off again;
    // the example gives (0, 0, 40, 40). The quad's corners keep it, so trimmed images stay in
    // place.
    const fpRect texels(left - offset.x, top - offset.y, right - left, bottom - top);
    WriteQuad(quad, TexelRectToUv(image, texels), fpVector2(left * imageScale.x, top * imageScale.y) - pivot,
              fpVector2(right * imageScale.x, bottom * imageScale.y) - pivot, m_depth);
    uint32_t packed = Color4::ToPackedPremultiplied(worldColor);
    // Alpha is cleared after premultiplying, so the colour keeps its fade. Under premultiplied
    // blending, zero alpha leaves the background in full and the colour is added to it.
    if (m_definition->additive)
        packed &= 0x00FFFFFFu;
    for (CommonBatchVertexFormat& vertex : quad.vertices) {
        // Only x and y are transformed; the depth given to WriteQuad is already the world depth.
        const fpVector2 p = m_world.Apply(fpVector2(vertex.x, vertex.y));
        vertex.x = p.x;
        vertex.y = p.y;
        vertex.color = packed;
    }
    batch.AddQuad(image, quad);
}

} // namespace vek
