#pragma once

#include "engine/foundation/math/RollingAverage.h"
#include "engine/graphics/text/FontLayout.h"

#include <functional>
#include <memory>
#include <string>

namespace vek {

class AssetHandler;
class Font;
struct DrawContext;
struct UpdateInfo;

// Rolling frame-rate statistics, turned into two short debug texts twice a second while shown. The
// statistics are collected every tick whether shown or not. Main thread only.
class PerformanceOverlay
{
public:
    // The clock is in seconds; the platform's by default.
    explicit PerformanceOverlay(std::function<double()> clock = {});

    // The debug font lays the texts out; without one only the texts are kept.
    void Init(AssetHandler* assets, std::shared_ptr<const Font> debugFont);
    void Shutdown();

    // The "showFps" switch, copied every tick.
    void SetShown(bool shown) { m_shown = shown; }
    // The "minmax" switch: the frame-rate line shows extremes instead of means.
    void SetMinMax(bool minMax) { m_minMax = minMax; }

    // One sample per tick (1 / raw frame time); infinite or NaN samples are ignored, others clamped to
    // 0.1 ... 1000.
    void AddFrameRateSample(float fps);
    // What the renderer drew this frame.
    void AddDrawStatistics(int drawCalls, int triangles);
    void Update(const UpdateInfo& info);
    // Draws both texts in the context's quad batch while shown.
    void Draw(DrawContext& context);

    const std::string& GetFrameRateText() const { return m_frameRateText; }
    const std::string& GetDrawCallText() const { return m_drawCallText; }

private:
    void ResetExtremes();
    void Refresh();

    std::function<double()> m_clock;
    AssetHandler* m_assets = nullptr;
    std::shared_ptr<const Font> m_font;
    bool m_shown = false;
    bool m_minMax = false;
    float m_refreshTimer = 0.0f;
    RollingAverage m_fpsAverage{100};
    float m_fpsMin = 0.0f;
    float m_fpsMax = 0.0f;
    RollingAverage m_frameTimeAverage{100};
    float m_frameTimeMin = 0.0f;
    float m_frameTimeMax = 0.0f;
    double m_lastClock = 0.0;
    int m_drawCalls = 0;
    int m_triangles = 0;
    int m_frameCount = 0;
    int m_shownDrawCalls = -1;
    int m_shownTriangles = -1;
    std::string m_frameRateText;
    std::string m_drawCallText;
    FontLayoutPtr m_frameRateLayout;
    FontLayoutPtr m_drawCallLayout;
};

PerformanceOverlay& GetPerformanceOverlay();

// Engine start-up, after localization, with the asset cache and the debug font (may be null).
void InitPerformanceOverlay(AssetHandler* assets, std::shared_ptr<const Font> debugFont);
void SetPerformanceOverlayShown(bool shown);
void AddFrameRateSample(float fps);
void UpdatePerformanceOverlay(const UpdateInfo& info);
void DrawPerformanceOverlay(DrawContext& context);
void ShutdownPerformanceOverlay();

} // namespace vek
