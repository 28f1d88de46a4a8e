#pragma once

#include "engine/foundation/math/fpMatrix4.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/textures/Texture.h"

#include <memory>

namespace vek {

class PointerDefinition;
class TextureHandler;
struct DrawContext;
struct UpdateInfo;

// Marks a world point: a crosshair bobbing over it while it is in view, an arrow at the view's edge
// pointing to it while it is not. A new pointer zooms in from the definition's start scale, flying from
// the view's centre to its point, then pulses. The owner copies the camera in before every update.
class PointerVisual
{
public:
    explicit PointerVisual(std::shared_ptr<const PointerDefinition> definition);

    // Advances the zoom-in, the pulse and the bob, and clears the keep-alive flag.
    void Update(const UpdateInfo& timing);
    // Into the context's quad batch, whose matrix must map screen units (the view matrix is applied
    // here). The textures come from the cache only, looked up anew on every draw.
    void Draw(DrawContext& context, const TextureHandler& textures);

    const PointerDefinition& GetDefinition() const { return *m_definition; }
    const fpVector2& GetTarget() const { return m_target; }
    void SetTarget(const fpVector2& target) { m_target = target; }
    // The camera's visible world rectangle and its world-to-screen matrix.
    void SetView(const fpRect& rect, const fpMatrix4& matrix);
    bool IsKeptAlive() const { return m_keepAlive; }
    void KeepAlive() { m_keepAlive = true; }
    // Above 1 while zooming in; at most 1 while pulsing.
    float GetPhaseScale() const { return m_phaseScale; }
    void SetPhaseScale(float scale) { m_phaseScale = scale; }
    float GetDrawScale() const { return m_drawScale; }
    // Pixels above the target, of the bob.
    float GetBounceOffset() const { return m_bounceOffset; }
    // As the last draw found it; empty before the first.
    const Texture& GetMinimapIcon() const { return m_minimapIcon; }

    // Where the drawn point stands between the view's centre (0) and the target (1).
    float GetArrival() const;
    // The pulse's share of the way from "Min" up to 1, eased; clamped to [0, 1] or not.
    float GetPulseShare(bool clamped) const;
    // The view rectangle less "ViewportInflation" and the safe-area margin.
    fpRect GetInnerRect(float safeAreaScale) const;

private:
    void DrawArrow(DrawContext& context, const fpVector2& crossing, const fpVector2& direction) const;
    void DrawCrosshair(DrawContext& context, const fpVector2& point) const;

    fpVector2 m_target;
    fpRect m_viewRect;
    fpMatrix4 m_viewMatrix = fpMatrix4::Identity();
    bool m_keepAlive = false;
    float m_bounceOffset = 0.0f;
    float m_drawScale = 0.0f;
    float m_phaseScale;
    std::shared_ptr<const PointerDefinition> m_definition;
    bool m_shrinking = true;
    Texture m_arrow;
    Texture m_crosshair;
    Texture m_minimapIcon;
};

} // namespace vek
