/*
 * Animates and draws a marker for a world point. Update moves one phase value, first down from the
 * start scale to 1 and then back and forth between ScaleMin and 1, and derives the drawn scale and
 * the bob from it. Draw uses the same phase to place the point between the view's centre and the
 * target, then picks the arrow or the crosshair. Both work from the view last given to SetView,
 * and a KeepAlive call lasts only until the next Update.
 */
#include "game/hud/PointerVisual.h"

#include "engine/foundation/math/LineSegment.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/textures/TextureHandler.h"
#include "engine/graphics/view/MatrixMath.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/definitions/presentation/PointerDefinition.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vek {
namespace {

float Smooth(float q)
{
    // Eases 0 to 1 with a flat start and end: 0.5 stays 0.5, 0.8 becomes 0.896. Input is not
    // clamped, and above 1.5 the result is negative.
    return q * q * (3.0f - 2.0f * q);
}

Texture FindNamed(const TextureHandler& textures, const_string_ref name)
{
    return name.empty() ? Texture() : textures.FindTexture(name.str());
}

void DrawCentred(QuadBatch& batch, const Texture& texture, const fpVector2& position, float scale,
                 float angle)
{
    const fpRect whole(0.0f, 0.0f, texture.region.width, texture.region.height);
    batch.AddTexture(texture, whole, position, ColorWhite(),
                     fpVector2(whole.width / 2.0f, whole.height / 2.0f), fpVector2(scale, scale), angle,
                     0.0f);
}

} // namespace

// Members are initialised in the order of their declaration, and m_phaseScale stands before
// m_definition, so ScaleStart is read before the pointer is moved away. Swapping the two fields
// would break this. The definition must not be null.
PointerVisual::PointerVisual(std::shared_ptr<const PointerDefinition> definition)
    : m_phaseScale(definition->ScaleStart), m_definition(std::move(definition))
{
}

void PointerVisual::SetView(const fpRect& rect, const fpMatrix4& matrix)
{
    m_viewRect = rect;
    m_viewMatrix = matrix;
}

void PointerVisual::Update(const UpdateInfo& timing)
{
    const PointerDefinition& d = *m_definition;
    const float t = timing.dt;
    m_keepAlive = false;
    if (m_phaseScale > 1.0f) {
        // Stops at exactly 1, so the pulse takes over at the next update, and shrinks first
        // because m_shrinking starts out true.
        m_phaseScale = std::max(m_phaseScale - d.ScaleDownSpeed * t, 1.0f);
        m_drawScale = m_phaseScale;
    } else {
        if (d.ScaleMin >= 1.0f) {
            // No room to pulse in: it rests at full size.
            m_phaseScale = 1.0f;
        } else if (m_shrinking) {
            m_phaseScale -= d.ScaleBounceSpeed * t;
            if (m_phaseScale <= d.ScaleMin) {
                m_phaseScale = d.ScaleMin;
                m_shrinking = false;
            }
        } else {
            m_phaseScale += d.ScaleBounceSpeed * t;
            if (m_phaseScale >= 1.0f) {
                m_phaseScale = 1.0f;
                m_shrinking = true;
            }
        }
        // Easing maps 1 to 1, so the size does not jump when the zoom-in hands over to the pulse.
        m_drawScale = Smooth(m_phaseScale);
    }
    const float height = d.BounceHeight;
    if (height > 0.0f) {
        // The absolute cosine repeats every pi, so BounceRate counts whole bounces per unit of
        // time.
        const double phase = timing.time * d.BounceRate * std::numbers::pi;
        m_bounceOffset = height * static_cast<float>(std::fabs(std::cos(phase)));
        // The offset over the height runs from 0 to 1, so a BounceScale of 0.1 draws the sprite
        // 10% larger at the top of the bob.
        m_drawScale *= 1.0f + m_bounceOffset * d.BounceScale / height;
    }
}

float PointerVisual::GetArrival() const
{
    // At phase 2 this is Smooth(0.5) = 0.5, halfway to the target; at phase 4 it is about 0.16.
    return m_phaseScale <= 1.0f ? 1.0f : Smooth(1.0f / m_phaseScale);
}

float PointerVisual::GetPulseShare(bool clamped) const
{
    const float min = m_definition->ScaleMin;
    // Also keeps the division below away from zero.
    if (min >= 1.0f)
        return 1.0f;
    // While zooming in q passes 1: with a minimum of 0.5, phase 2 gives q = 3 and an unclamped
    // share of 9 * (3 - 6) = -27. The negative share is what pushes the arrow outwards.
    const float q = (m_phaseScale - min) / (1.0f - min);
    return Smooth(clamped ? std::clamp(q, 0.0f, 1.0f) : q);
}

fpRect PointerVisual::GetInnerRect(float safeAreaScale) const
{
    const float inflation = m_definition->ViewportInflation;
    // How far each side moves out, or in when negative. Width 800, scale 0.1 and inflation -20
    // give -60, so the inner rectangle starts 60 further in and is 680 wide.
    const float gx = inflation - safeAreaScale * m_viewRect.width / 2.0f;
    const float gy = inflation - safeAreaScale * m_viewRect.height / 2.0f;
    return {m_viewRect.x - gx, m_viewRect.y - gy, m_viewRect.width + 2.0f * gx,
            m_viewRect.height + 2.0f * gy};
}

void PointerVisual::Draw(DrawContext& context, const TextureHandler& textures)
{
    const PointerDefinition& d = *m_definition;
    // Looked up before the batch is checked, so the minimap icon is refreshed even when nothing
    // can be drawn.
    m_arrow = FindNamed(textures, d.Arrow);
    m_crosshair = FindNamed(textures, d.Crosshair);
    m_minimapIcon = FindNamed(textures, d.Minimap);
    if (!context.quadBatch)
        return;
    const fpVector2 centre(m_viewRect.x + m_viewRect.width / 2.0f, m_viewRect.y + m_viewRect.height / 2.0f);
    const fpVector2 point = centre + (m_target - centre) * GetArrival();
    const SettingsHandler* settings = SettingsHandler::Instance();
    const float safeArea = settings ? settings->GetFloat("Screen.SafeAreaScale") : 0.0f;
    fpVector2 crossing;
    // The segment starts at the view's centre, so a crossing puts the point beyond the inner edge.
    // As the point itself flies out from the centre, a far target can begin as a crosshair and
    // turn into an arrow.
    if (GetInnerRect(safeArea).IntersectSegment(LineSegment(centre, point), crossing))
        DrawArrow(context, crossing, Normalized(point - centre));
    else
        DrawCrosshair(context, point);
}

void PointerVisual::DrawArrow(DrawContext& context, const fpVector2& crossing,
                              const fpVector2& direction) const
{
    if (m_arrow.IsEmpty())
        return;
    // Unclamped, so that while zooming in the arrow stands beyond the edge and flies in.
    const fpVector2 world = crossing - direction * (m_definition->BounceAmount * GetPulseShare(false));
    DrawCentred(*context.quadBatch, m_arrow, TransformPoint(m_viewMatrix, world), m_drawScale,
                std::atan2(direction.y, direction.x));
}

void PointerVisual::DrawCrosshair(DrawContext& context, const fpVector2& point) const
{
    if (m_crosshair.IsEmpty())
        return;
    const float lift = m_bounceOffset + m_definition->ScaleHeight * GetPulseShare(true);
    // The lift is taken off in world units before the matrix, while CrosshairOffset is added after
    // it in screen units.
    const fpVector2 screen = TransformPoint(m_viewMatrix, fpVector2(point.x, point.y - lift));
    DrawCentred(*context.quadBatch, m_crosshair, screen + m_definition->CrosshairOffset, m_drawScale, 0.0f);
}

} // namespace vek
