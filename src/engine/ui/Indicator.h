#pragma once

#include "engine/foundation/fpRect.h"
#include "engine/graphics/IIndicator.h"

#include <cstdint>
#include <string>

namespace vek {

struct MenuComponents;
struct UpdateInfo;

// The on-screen glyph of the input bound to an action, with an optional text beside it. Until the widget
// framework draws glyphs it is an empty rectangle at the origin. Main thread only.
class Indicator : public IIndicator
{
public:
    // alignment: the widget framework's code (1 centred); flags: its indicator options.
    Indicator(const MenuComponents& components, std::string action, std::string text, int32_t alignment,
              int32_t flags);

    // Pixels, before the scale.
    const fpRect& GetRect() const { return m_rect; }
    float GetScale() const { return m_scale; }
    void SetScale(float scale) { m_scale = scale; }
    const std::string& GetAction() const { return m_action; }

    void Update(const UpdateInfo& info);

    // Draws nothing until glyphs exist.
    void DrawGlyphs(QuadBatch& batch) override;
    // The rectangle, scaled, centred on the anchor.
    fpRect GetGlyphBounds() const override;
    void SetPosition(const fpVector2& position) override { m_position = position; }
    void SetColor(uint32_t color) override { m_color = color; }

private:
    std::string m_action;
    std::string m_text;
    int32_t m_alignment;
    int32_t m_flags;
    fpRect m_rect;
    float m_scale = 1.0f;
    fpVector2 m_position;
    uint32_t m_color = 0xFFFFFFFFu;
};

} // namespace vek
