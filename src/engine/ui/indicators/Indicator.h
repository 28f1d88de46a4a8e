#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/graphics/text/FontLayout.h"
#include "engine/graphics/text/IIndicator.h"
#include "engine/ui/indicators/IndicatorGlyph.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vek {

class Font;
class SpriteManager;
struct DrawContext;
struct MenuComponents;
struct UserInput;

// Shows which inputs trigger an action expression on the device in use: terms joined by "+" are held
// together (plus glyphs between them), alternatives joined by "/" are either. Each input is its sprite in
// the device's button set, else a key cap with its display name. An optional label sits beside the glyphs.
// Rebuilds only when the device kind or the bindings changed (seen at the next input) or the label is
// replaced. Main thread only.
class Indicator : public IIndicator
{
public:
    static constexpr const char* kContextName = "controls";
    static constexpr const char* kLabelFont = "ingame_small";
    static constexpr const char* kKeyFont = "indicator";

    // alignment: where the label sits against the glyphs and how the row sits on the anchor (1 centred,
    // 3 ending at it, 7 starting at it in reverse order, else every glyph on it). bindingIndex: which of the
    // device class's inputs of an action to show.
    Indicator(const MenuComponents& context, std::string action, std::string label, int32_t alignment,
              int32_t bindingIndex);
    ~Indicator() override;
    Indicator(const Indicator&) = delete;
    Indicator& operator=(const Indicator&) = delete;

    void SetText(const std::string& label);
    void SetScale(float scale);
    float GetScale() const { return m_scale; }
    // Rebuilds when the input came from another device kind or the bindings changed; never consumes.
    bool OnInputDeviceChanged(const UserInput& input);
    void Update(float dt);
    // Nothing until the indicator has been placed.
    void Draw(DrawContext& context);

    fpRect GetBounds() const;
    // Zero without a label.
    fpRect GetLabelRect() const;
    // For owners that move the indicator outside its update.
    void SyncPositions();
    void RefreshSprites();

    void DrawGlyphs(QuadBatch& batch) override;
    fpRect GetGlyphBounds() const override;
    // Also places the indicator, so that it draws.
    void SetPosition(const fpVector2& position) override;
    void SetColor(uint32_t color) override;
    void SetColor(const Color4& color) { m_color = color; }

    const fpVector2& GetPosition() const { return m_anchor; }
    const Color4& GetColor() const { return m_color; }
    const std::string& GetAction() const { return m_action; }
    const std::string& GetText() const { return m_label; }
    // The first input of the device's class it found bound, as the bindings spell it; empty when none.
    const std::string& GetInputName() const { return m_inputName; }
    int32_t GetDeviceKind() const { return m_deviceKind; }
    const std::vector<IndicatorGlyph>& GetGlyphs() const { return m_glyphs; }

private:
    void Rebuild();
    void AddTerm(const std::string& term);
    void AddGlyph(const std::string& name);
    bool CanShowInput(const std::string& name) const;
    // The input of the device's class at the binding index among the action's bindings; empty when none.
    std::string FindInput(const std::string& action) const;
    fpVector2 GetLabelPosition() const;

    fpVector2 m_anchor;
    Color4 m_color = Color4White();
    const MenuComponents* m_context;
    std::string m_action;
    Event<>::ConnectionHandle m_bindingsConnection;
    std::string m_label;
    std::string m_inputName;
    bool m_dirty = true;
    bool m_placed = false;
    int32_t m_deviceKind;
    std::vector<IndicatorGlyph> m_glyphs;
    FontLayoutPtr m_labelLayout;
    int32_t m_alignment;
    float m_scale = 1.0f;
    int32_t m_bindingIndex;
    std::shared_ptr<SpriteManager> m_buttonSet;
};

} // namespace vek
