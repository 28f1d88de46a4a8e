#pragma once

#include "engine/graphics/textures/Texture.h"
#include "engine/ui/widgets/Button.h"

#include <boost/function.hpp>

#include <memory>
#include <string>

namespace vek {

class Frame;
class Indicator;

// One button of an indicator bar: the glyphs of its action with a label, or a small icon button. It
// answers its action's press and release as well as touch, never takes focus, glows while pressed and
// pulses while toggled. Main thread only.
class IndicatorBarButton : public Button
{
public:
    static constexpr const char* kGlowFrame = "Textures/IndicatorBar/button";
    static constexpr const char* kBackIcon = "Textures/IndicatorBar/indicatorbar_button_back";
    static constexpr const char* kBackCrossIcon = "Textures/IndicatorBar/indicatorbar_back_cross";
    static constexpr const char* kPauseIcon = "Textures/IndicatorBar/indicatorbar_button_pause";
    static constexpr float kMaxGlow = 0.15f;
    static constexpr float kBlinkDelay = 0.5f;
    // Room beside the glyphs and the label.
    static constexpr float kIndicatorMargin = 60.0f;
    static constexpr float kGlowInset = 26.0f;

    // The icon of the kind: back, pause, or none for a dynamic button.
    static std::shared_ptr<IndicatorBarButton> Create(MenuComponents* context, MenuItem* bar, int kind,
                                                      bool observeOnly);
    static std::shared_ptr<IndicatorBarButton> CreateWithTexture(MenuComponents* context, MenuItem* bar, int kind,
                                                                 const std::string& iconName, bool observeOnly);

    IndicatorBarButton(MenuComponents* context, MenuItem* bar, Texture icon);
    ~IndicatorBarButton() override;

    // Glyphs only with both an action and a label; an unchanged pair keeps its indicator.
    void SetIndicator(const std::string& action, const std::string& label, int glyphAlignment);
    // The indicator's width with its margin; 0 without one.
    float GetPreferredWidth() const;
    // Puts the indicator's bounds where the glyph alignment places them in the button.
    void PlaceIndicator();
    void RefreshIndicator();
    // The bar hands its own colour on.
    void SetButtonColor(const Color4& color) { SetColor(color); }

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;
    void UpdateStateAnimation() override;

    int GetKind() const { return m_kind; }
    bool IsObserveOnly() const { return m_observeOnly; }
    const std::string& GetAction() const { return m_action; }
    const Texture& GetIcon() const { return m_icon; }
    Indicator* GetIndicator() const { return m_indicator.get(); }
    float GetGlow() const { return m_glow; }
    double GetBlinkStart() const { return m_blinkStart; }

    boost::function<void()> pressCallback;
    boost::function<void()> releaseCallback;

private:
    int m_kind = 2;
    bool m_observeOnly = false;
    std::unique_ptr<Frame> m_glowFrame;
    std::unique_ptr<Indicator> m_indicator;
    std::string m_action;
    int m_glyphAlignment = 0;
    Texture m_icon;
    float m_glow = 0.0f;
    double m_blinkStart = 0.0;
};

} // namespace vek
