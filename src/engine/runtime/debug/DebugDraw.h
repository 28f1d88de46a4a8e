#pragma once

#include "engine/foundation/containers/PooledObjectThreadSafe.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/view/Camera.h"
#include "engine/graphics/text/FontLayout.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vek {

class AssetHandler;
class Font;
struct DrawContext;
struct Screen;

// An overlay of short-lived debug shapes: lines, filled rectangles, text messages and scrolling log panels,
// each with its colour (packed, red in the lowest byte) and lifetime in seconds. Any thread may add shapes;
// the main thread ages and draws them. Every operation holds the instance's lock.
class DebugDraw
{
public:
    // Every shape lives until the update that finds its remaining time below 0, so one made with a duration
    // of 0 is drawn in its frame and the next. Pooled: shapes come and go by the thousand.
    struct ShapeData : PooledObjectThreadSafe
    {
        explicit ShapeData(float duration) : remaining(duration > 0.0f ? duration : 0.0f) {}
        virtual ~ShapeData() = default;

        float remaining;
        bool alive = true;
    };

    struct FillData : ShapeData
    {
        FillData(const fpRect& rect_, uint32_t colour_, float duration)
            : ShapeData(duration), rect(rect_), colour(colour_)
        {
        }
        fpRect rect;
        uint32_t colour;
    };

    struct Segment
    {
        fpVector2 from;
        fpVector2 to;
    };

    struct LineData : ShapeData
    {
        using ShapeData::ShapeData;
        std::vector<Segment> lines;
        std::vector<fpVector2> points;
        uint32_t colour = 0;
    };

    struct MessageData : ShapeData
    {
        using ShapeData::ShapeData;
        // The box the text was laid out in.
        fpRect rect;
        FontLayoutPtr layout;
        uint32_t colour = 0;
    };

    struct LogData : ShapeData
    {
        struct LogEntry : ShapeData
        {
            LogEntry(std::string text_, uint32_t colour_, float duration)
                : ShapeData(duration), life(duration), text(std::move(text_)), colour(colour_)
            {
            }
            // The duration it was made with.
            float life;
            std::string text;
            uint32_t colour;
            // Laid out by the next update.
            FontLayoutPtr layout;
        };

        explicit LogData(int32_t channel_) : ShapeData(0.0f), channel(channel_) {}
        int32_t channel;
        // Oldest first.
        std::vector<std::unique_ptr<LogEntry>> entries;
        fpRect rect;
    };

    // The font lays out messages and log lines; without one they are not drawn.
    DebugDraw(AssetHandler* assets, std::shared_ptr<const Font> font);
    DebugDraw(const DebugDraw&) = delete;
    DebugDraw& operator=(const DebugDraw&) = delete;

    void AddLine(float x0, float y0, float x1, float y1, uint32_t colour, float duration);
    // Four lines through (x, y), (x + w - 1, y), (x + w - 1, y + h - 1) and (x, y + h - 1).
    void AddRect(float x, float y, float w, float h, uint32_t colour, float duration);
    // 4 * floor(log2(radius)) segments; nothing for a radius below 2.
    void AddCircle(float x, float y, float radius, uint32_t colour, float duration);
    void AddFill(const fpRect& rect, uint32_t colour, float duration);
    // Lays the text out at once, on the calling thread.
    void AddMessage(const std::string& text, const fpRect& box, int alignment, uint32_t colour,
                    float duration);
    // Appends a line to the channel's panel, which moves to the box; lines stack from its top, oldest first.
    void AddLog(const std::string& text, int32_t channel, const fpRect& box, uint32_t colour, float duration);
    // The channel's lines disappear within two updates.
    void ClearLog(int32_t channel);
    void Clear();

    // Draws in an orthographic view of the rectangle, y down, instead of the screen.
    void SetProjection(const fpRect& rect);
    // Draws in an orthographic view of the screen.
    void SetScreenProjection(const Screen& screen);

    // Main thread. Seconds; 0 or less changes nothing.
    void Update(float dt);
    // Main thread.
    void Render(DrawContext& context);

private:
    void AddSegment(const fpVector2& from, const fpVector2& to, uint32_t colour, float duration);
    void UpdateLog(LogData& log);

    AssetHandler* m_assets;
    std::shared_ptr<const Font> m_font;
    std::vector<std::unique_ptr<LineData>> m_lines;
    std::vector<std::unique_ptr<FillData>> m_fills;
    std::vector<std::unique_ptr<MessageData>> m_messages;
    std::vector<std::unique_ptr<LogData>> m_logs;
    Camera m_camera;
    fpRect m_viewRect;
    mutable std::mutex m_mutex;
};

// The log channel of the last screen's debug draw that shows the engine's log messages.
constexpr int32_t kScreenLogChannel = 4574578;

// The engine's debug draws, one per screen, made and released on the main thread at start-up and shutdown.
void CreateDebugDraws(AssetHandler* assets, std::shared_ptr<const Font> font);
void ReleaseDebugDraws();
bool HasDebugDraw();
// The last screen's; null when there is none.
std::shared_ptr<DebugDraw> GetDebugDraw();
std::shared_ptr<DebugDraw> GetDebugDrawForScreen(int32_t index);
// Main thread, with the tick's clamped frame time.
void UpdateDebugDraws(float dt);
// Main thread: draws the debug draw of the context's screen over it.
void RenderDebugDraw(DrawContext& context);

} // namespace vek
