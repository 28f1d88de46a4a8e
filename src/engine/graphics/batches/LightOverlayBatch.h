#pragma once

#include "engine/graphics/batches/GenericBatch.h"
#include "engine/graphics/batches/IQuadSink.h"
#include "engine/graphics/batches/LightOverlayEffect.h"
#include "engine/graphics/batches/LightOverlayVertex.h"

#include <array>
#include <cstdint>
#include <span>

namespace vek {

// Quads lit by the light target, always in the LightOverlayEffect. Quads added through the record forms
// (AddQuad with a transform, and the quad sink) carry colour2 = environment << 24 | slot, bytes the owner
// sets. Main thread only.
class LightOverlayBatch : public GenericBatch<LightOverlayVertex>, public IQuadSink
{
public:
    explicit LightOverlayBatch(int32_t capacity) : GenericBatch(capacity, ShaderProgramType::LightOverlay) {}

    void Begin(int32_t blendMode, const fpMatrix4& modelView)
    {
        GenericBatch::Begin(blendMode, &m_effect, modelView);
    }

    void SetOverlayTexture(const Texture& texture) { m_effect.SetOverlayTexture(texture); }
    void SetLightSettingLut(const Texture& texture) { m_effect.SetLightSettingLut(texture); }
    void SetOverlayTexGen(const fpMatrix4& matrix) { m_effect.SetOverlayTexGen(matrix); }
    void SetOffsets(const std::array<float, 4 * kLightOverlaySlots>& offsets) { m_effect.SetOffsets(offsets); }
    const LightOverlayEffect& GetEffect() const { return m_effect; }

    void SetEnvironment(uint8_t environment) { m_environment = environment; }
    void SetSlot(uint8_t slot) { m_slot = slot; }
    uint32_t GetColor2() const { return static_cast<uint32_t>(m_environment) << 24 | m_slot; }

    // SetTexture when at least one quad fits, then copies as many whole quads as fit; the rest is dropped.
    void AddQuads(const Texture& texture, std::span<const QuadType> quads);
    // Copies the quad when there is room; otherwise nothing.
    void AddQuad(const QuadType& quad, const Texture& texture);
    // The record form of the quad batch, with colour2.
    void AddQuad(const AffineTransform& transform, const fpRect& texelRect, const fpVector2& pivot,
                 const Texture& texture, uint32_t color, int32_t flags);
    // IQuadSink: the quad with colour2.
    void AddQuad(const Texture& texture, const CommonQuad& quad) override;

private:
    LightOverlayEffect m_effect;
    uint8_t m_environment = 0;
    uint8_t m_slot = 0;
};

} // namespace vek
