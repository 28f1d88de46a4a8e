/*
 * Gathers frame times, frame rates and draw counts, and turns them into two laid-out text lines.
 * Samples arrive through AddFrameRateSample and AddDrawStatistics, while Update measures the clock
 * itself and calls Refresh when the timer has run out and the overlay is shown. Refresh builds the
 * texts, lays out those that changed and starts a new period; Draw only submits the finished
 * layouts. The free functions at the end forward to one shared instance.
 */
#include "engine/runtime/debug/PerformanceOverlay.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/settings/PlatformServices.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/text/Font.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/view/Screen.h"
#include "engine/graphics/text/TextLayout.h"
#include "engine/runtime/debug/DebugOption.h"
#include "engine/runtime/system/UpdateInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vek {

namespace {

constexpr float kRefreshSeconds = 0.5f;
constexpr int kAlignTopLeft = 8;
constexpr const char* kGrey = "0.6,0.6,0.6,1";
constexpr const char* kYellow = "0.6,0.6,0,1";
constexpr const char* kRed = "0.75,0,0,1";

// Both limits are exclusive: with 50 and 75, a value of 50 is grey, 51 and 75 are yellow and 76 is
// red.
const char* LoadColour(int value, int yellowAbove, int redAbove)
{
    return value > redAbove ? kRed : value > yellowAbove ? kYellow : kGrey;
}

// Output is cut at 255 characters. The arguments go to a C variadic function, so pass numbers and
// C strings, not std::string.
template <class... Args> std::string Format(const char* format, Args... args)
{
    char text[256];
    std::snprintf(text, sizeof(text), format, args...);
    return text;
}

} // namespace

PerformanceOverlay::PerformanceOverlay(std::function<double()> clock)
    : m_clock(clock ? std::move(clock) : std::function<double()>(&GetAbsoluteTime))
{
    ResetExtremes();
}

void PerformanceOverlay::Init(AssetHandler* assets, std::shared_ptr<const Font> debugFont)
{
    m_assets = assets;
    m_font = std::move(debugFont);
}

// The shared instance lives until the program exits, so the font and layouts have to be let go
// here rather than by its destructor.
void PerformanceOverlay::Shutdown()
{
    m_assets = nullptr;
    m_font.reset();
    m_frameRateLayout.reset();
    m_drawCallLayout.reset();
}

// Each extreme starts at the far end so that the first sample replaces it. For float, min() is the
// smallest positive normal value, not the most negative one, which suits these positive
// quantities.
void PerformanceOverlay::ResetExtremes()
{
    m_fpsMin = m_frameTimeMin = std::numeric_limits<float>::max();
    m_fpsMax = m_frameTimeMax = std::numeric_limits<float>::min();
}

void PerformanceOverlay::AddFrameRateSample(float fps)
{
    // A single infinity or NaN would spoil the rolling average; a raw frame time of 0 gives such a
    // sample.
    if (!std::isfinite(fps))
        return;
    fps = std::clamp(fps, 0.1f, 1000.0f);
    m_fpsAverage.Add(fps);
    m_fpsMin = std::min(m_fpsMin, fps);
    m_fpsMax = std::max(m_fpsMax, fps);
}

void PerformanceOverlay::AddDrawStatistics(int drawCalls, int triangles)
{
    m_drawCalls += drawCalls;
    m_triangles += triangles;
    ++m_frameCount;
}

void PerformanceOverlay::Update(const UpdateInfo& info)
{
    m_refreshTimer -= info.dt;
    const double now = m_clock();
    // A last clock of 0 means there is no earlier reading, so the first update records no
    // interval.
    if (m_lastClock != 0.0) {
        const float interval = static_cast<float>(now - m_lastClock);
        m_frameTimeAverage.Add(interval);
        m_frameTimeMin = std::min(m_frameTimeMin, interval);
        m_frameTimeMax = std::max(m_frameTimeMax, interval);
    }
    m_lastClock = now;
    // While hidden the timer keeps running down without being reset, so the first update after
    // showing normally refreshes at once, with extremes and draw counts gathered since the last
    // refresh.
    if (m_refreshTimer > 0.0f || !m_shown)
        return;
    m_refreshTimer = kRefreshSeconds;
    Refresh();
}

void PerformanceOverlay::Refresh()
{
    fpVector2 origin;
    if (Screen::GetCount() > 0) {
        const fpRect& visible = Screen::Get(Screen::GetCount() - 1).visibleRect;
        origin = {visible.x, visible.y};
    }
    const float lineHeight = m_font ? static_cast<float>(m_font->GetLineHeight()) : 0.0f;
    const auto layOut = [&](const std::string& text, const fpRect& box) {
        return m_assets != nullptr && m_font ? LayoutTextLine(*m_assets, *m_font, text, box, kAlignTopLeft)
                                             : nullptr;
    };

    // The longest frame gives the lowest rate, hence the swapped order: intervals from 0.01 to
    // 0.04 s print as [25.0, 100.0]. The values in round brackets come from the samples passed in,
    // not from the clock.
    const std::string frameRate =
        m_minMax ? Format("fps: [%.1f, %.1f] ([%.1f, %.1f])", 1.0f / m_frameTimeMax, 1.0f / m_frameTimeMin,
                          m_fpsMin, m_fpsMax)
                 : Format("fps: %.1f (%.1f)", 1.0f / m_frameTimeAverage.Average(), m_fpsAverage.Average());
    // An unchanged text keeps its layout, which saves laying out the same line twice a second.
    if (frameRate != m_frameRateText) {
        m_frameRateText = frameRate;
        m_frameRateLayout = layOut(m_frameRateText, fpRect(origin.x + 5.0f, origin.y + 5.0f, 300.0f, 39.0f));
    }

    // Mean per frame in whole numbers: 601 calls over 4 frames show as 150. The test avoids
    // dividing by zero when no frame was reported.
    const int drawCalls = m_frameCount > 0 ? m_drawCalls / m_frameCount : m_drawCalls;
    const int triangles = m_frameCount > 0 ? m_triangles / m_frameCount : m_triangles;
    if (drawCalls != m_shownDrawCalls || triangles != m_shownTriangles) {
        m_shownDrawCalls = drawCalls;
        m_shownTriangles = triangles;
        m_drawCallText = Format("{color %s}dc/tris: {color %s}%d {color %s}/ {color %s}%d", kGrey,
                                LoadColour(drawCalls, 50, 75), drawCalls, kGrey,
                                LoadColour(triangles, 15000, 20000), triangles);
        // Both lines share a block 39 high: with a line height of 16, this one starts 21 below the
        // origin and is 23 high.
        m_drawCallLayout = layOut(m_drawCallText, fpRect(origin.x + 5.0f, origin.y + 5.0f + lineHeight,
                                                         300.0f, 39.0f - lineHeight));
    }

    // Counts and extremes cover one refresh period, whereas the rolling averages carry on across
    // it.
    m_drawCalls = m_triangles = m_frameCount = 0;
    ResetExtremes();
}

void PerformanceOverlay::Draw(DrawContext& context)
{
    if (!m_shown || (!m_frameRateLayout && !m_drawCallLayout))
        return;
    context.quadBatch->Begin(1, fpMatrix4::Identity());
    for (const FontLayoutPtr& layout : {m_frameRateLayout, m_drawCallLayout}) {
        if (layout)
            FontLayout::DrawAt(*layout, *context.quadBatch, ColorWhite());
    }
    context.quadBatch->End();
}

// Made on the first call, with the platform's clock.
PerformanceOverlay& GetPerformanceOverlay()
{
    static PerformanceOverlay overlay;
    return overlay;
}

void InitPerformanceOverlay(AssetHandler* assets, std::shared_ptr<const Font> debugFont)
{
    GetPerformanceOverlay().Init(assets, std::move(debugFont));
    DebugOption(DebugOption::kToggle, "minmax", "perf");
}

void SetPerformanceOverlayShown(bool shown)
{
    GetPerformanceOverlay().SetShown(shown);
}

void AddFrameRateSample(float fps)
{
    GetPerformanceOverlay().AddFrameRateSample(fps);
}

void UpdatePerformanceOverlay(const UpdateInfo& info)
{
    GetPerformanceOverlay().Update(info);
}

void DrawPerformanceOverlay(DrawContext& context)
{
    GetPerformanceOverlay().Draw(context);
}

void ShutdownPerformanceOverlay()
{
    GetPerformanceOverlay().Shutdown();
}

} // namespace vek
