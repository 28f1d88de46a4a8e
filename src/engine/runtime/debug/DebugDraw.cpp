/*
 * Collects timed lines, fills, messages and log lines, and draws them over a screen until they run
 * out. The Add methods may be called between frames from other threads, as each instance guards
 * its shapes with m_mutex. Update ages and removes shapes and also lays out new log lines, which
 * stay invisible until then. One instance exists per screen, and RenderDebugDraw picks the one
 * matching the context.
 */
#include "engine/runtime/debug/DebugDraw.h"

#include "engine/foundation/math/FloorLog2.h"
#include "engine/foundation/math/fpMatrix4.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/text/Font.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/view/Screen.h"
#include "engine/graphics/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vek {

namespace {

constexpr int32_t kLineMode = 6;
constexpr int32_t kTextMode = 1;
constexpr int kAlignTopLeft = 8;
constexpr float kNear = -1024.0f;
constexpr float kFar = 1024.0f;

template <class Shape> void Age(const std::vector<std::unique_ptr<Shape>>& shapes, float dt)
{
    // The test comes before the subtraction, so a shape survives the update in which its time runs
    // out. With 0 remaining and a dt of 0.016, the first update leaves -0.016 and the second marks
    // it dead, so even a zero duration can be seen for a frame.
    for (const auto& shape : shapes) {
        if (shape->remaining < 0.0f)
            shape->alive = false;
        shape->remaining -= dt;
    }
}

template <class Shape> void RemoveDead(std::vector<std::unique_ptr<Shape>>& shapes)
{
    std::erase_if(shapes, [](const auto& shape) { return !shape->alive; });
}

// Full strength for the first 90% of the line's life, then a quadratic fade to nothing.
float FadeFactor(const DebugDraw::LogData::LogEntry& entry)
{
    // Avoids dividing by zero; a line without a lifetime is drawn at full strength until it is
    // removed.
    if (entry.life <= 0.0f)
        return 1.0f;
    const float spent = 1.0f - entry.remaining / entry.life;
    if (spent >= 1.0f)
        return 0.0f;
    const float p = std::clamp(spent, 0.0f, 1.0f);
    if (p < 0.9f)
        return 1.0f;
    // t runs from -1 at 90% to 0 at the end. With life 10 and 0.5 remaining, 95% is spent, t is
    // -0.5 and the factor is 0.25.
    const float t = (p - 0.9f) / 0.1f - 1.0f;
    return t * t;
}

uint32_t ScaleChannels(uint32_t colour, float factor)
{
    uint32_t scaled = 0;
    // All four bytes are scaled alike and truncated: 200 at a factor of 0.25 becomes 50. The clamp
    // keeps a result from spilling into the next byte.
    for (int shift = 0; shift < 32; shift += 8) {
        const float channel = static_cast<float>((colour >> shift) & 0xFFu) * factor;
        scaled |= static_cast<uint32_t>(std::clamp(channel, 0.0f, 255.0f)) << shift;
    }
    return scaled;
}

std::vector<std::shared_ptr<DebugDraw>>& Instances()
{
    static std::vector<std::shared_ptr<DebugDraw>> instances;
    return instances;
}

} // namespace

DebugDraw::DebugDraw(AssetHandler* assets, std::shared_ptr<const Font> font)
    : m_assets(assets), m_font(std::move(font))
{
}

// Takes no lock itself: callers already hold m_mutex, and locking a std::mutex twice on one thread
// is not allowed.
void DebugDraw::AddSegment(const fpVector2& from, const fpVector2& to, uint32_t colour, float duration)
{
    auto line = std::make_unique<LineData>(duration);
    line->lines.push_back({from, to});
    line->colour = colour;
    m_lines.push_back(std::move(line));
}

void DebugDraw::AddLine(float x0, float y0, float x1, float y1, uint32_t colour, float duration)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    AddSegment({x0, y0}, {x1, y1}, colour, duration);
}

void DebugDraw::AddRect(float x, float y, float w, float h, uint32_t colour, float duration)
{
    // The far edges lie on the last pixel inside the rectangle: x = 10 and w = 5 give corners at
    // 10 and 14.
    const fpVector2 corners[] = {{x, y}, {x + w - 1.0f, y}, {x + w - 1.0f, y + h - 1.0f}, {x, y + h - 1.0f}};
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t i = 0; i < 4; ++i)
        AddSegment(corners[i], corners[(i + 1) % 4], colour, duration);
}

void DebugDraw::AddCircle(float x, float y, float radius, uint32_t colour, float duration)
{
    // Also keeps negative, huge and NaN radii away from the unsigned conversion.
    if (!(radius >= 2.0f))
        return;
    // Detail grows with the logarithm of the radius: 2 gives 4 segments and 100 gives 4 * 6 = 24.
    // The cap of 4.0e9 stays within the range of uint32_t.
    const int segments = 4 * FloorLog2(static_cast<uint32_t>(std::min(radius, 4.0e9f)));
    const fpVector2 start(x + radius, y);
    // Held for the whole outline, so a render on another thread cannot draw half a circle.
    std::lock_guard<std::mutex> lock(m_mutex);
    fpVector2 previous = start;
    for (int i = 1; i < segments; ++i) {
        const float angle =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        const fpVector2 next(x + radius * std::cos(angle), y + radius * std::sin(angle));
        AddSegment(previous, next, colour, duration);
        previous = next;
    }
    // Closes on the stored start point instead of a computed angle of 2 pi, so rounding leaves no
    // gap.
    AddSegment(previous, start, colour, duration);
}

void DebugDraw::AddFill(const fpRect& rect, uint32_t colour, float duration)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fills.push_back(std::make_unique<FillData>(rect, colour, duration));
}

void DebugDraw::AddMessage(const std::string& text, const fpRect& box, int alignment, uint32_t colour,
                           float duration)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Text cannot be laid out without both the assets and a font, so the message is dropped.
    if (m_assets == nullptr || !m_font)
        return;
    auto message = std::make_unique<MessageData>(duration);
    message->rect = box;
    message->layout = LayoutTextClipped(*m_assets, *m_font, text, box, alignment, 0);
    message->colour = colour;
    m_messages.push_back(std::move(message));
}

void DebugDraw::AddLog(const std::string& text, int32_t channel, const fpRect& box, uint32_t colour,
                       float duration)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it =
        std::find_if(m_logs.begin(), m_logs.end(), [&](const auto& log) { return log->channel == channel; });
    if (it == m_logs.end())
        it = m_logs.insert(m_logs.end(), std::make_unique<LogData>(channel));
    LogData& log = **it;
    // The newest box applies to the whole channel, older lines included, when the lines are next
    // stacked.
    log.rect = box;
    log.entries.push_back(std::make_unique<LogData::LogEntry>(text, colour, duration));
}

void DebugDraw::ClearLog(int32_t channel)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& log : m_logs) {
        if (log->channel != channel)
            continue;
        // The lines are expired rather than erased. Those with a positive life fade to 0 at once,
        // and later updates remove them.
        for (const auto& entry : log->entries)
            entry->remaining = 0.0f;
    }
}

void DebugDraw::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
    m_fills.clear();
    m_messages.clear();
    m_logs.clear();
}

void DebugDraw::SetProjection(const fpRect& rect)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_camera = Camera::CreateOrtho(fpMatrix4::Identity(), rect, true, kNear, kFar);
    m_viewRect = rect;
}

void DebugDraw::SetScreenProjection(const Screen& screen)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Camera::SetOrthoForScreen(m_camera, fpMatrix4::Identity(), screen, true, kNear, kFar);
    m_viewRect = screen.visibleRect;
}

void DebugDraw::Update(float dt)
{
    // With no time passing nothing ages, and new log lines are not laid out either.
    if (dt <= 0.0f)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    Age(m_lines, dt);
    Age(m_fills, dt);
    Age(m_messages, dt);
    // Ageing comes before UpdateLog, so a line that has just died is neither laid out nor given a
    // place in the stack.
    for (const auto& log : m_logs)
        Age(log->entries, dt);
    for (const auto& log : m_logs)
        UpdateLog(*log);
    RemoveDead(m_lines);
    RemoveDead(m_fills);
    RemoveDead(m_messages);
}

// Expects m_mutex to be held by the caller.
void DebugDraw::UpdateLog(LogData& log)
{
    bool changed = false;
    for (const auto& entry : log.entries) {
        if (entry->alive && !entry->layout && m_assets != nullptr && m_font) {
            entry->layout = LayoutText(*m_assets, *m_font, entry->text, log.rect, kAlignTopLeft);
            changed = true;
        }
    }
    const size_t before = log.entries.size();
    RemoveDead(log.entries);
    changed = changed || log.entries.size() != before;
    // Lines are stacked again only when one was laid out or removed; otherwise their positions
    // still hold.
    if (!changed || log.entries.empty())
        return;
    float pen = log.rect.y;
    for (const auto& entry : log.entries) {
        if (!entry->layout)
            continue;
        FontLayout::Align(*entry->layout, fpRect(log.rect.x, pen, log.rect.width, log.rect.height));
        pen += entry->layout->GetHeight();
    }
}

void DebugDraw::Render(DrawContext& context)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Screen& screen = context.GetScreen();

    PrimitiveBatch& primitives = *context.primitiveBatch;
    primitives.SetCamera(m_camera);
    primitives.Begin(kLineMode, 0, fpMatrix4::Identity());
    for (const auto& line : m_lines) {
        for (const Segment& segment : line->lines)
            primitives.AddLine2D(segment.from.x, segment.from.y, segment.to.x, segment.to.y, line->colour);
        for (const fpVector2& point : line->points)
            primitives.AddPoint(point, line->colour);
    }
    for (const auto& fill : m_fills)
        primitives.AddFilledRect(fill->rect, fill->colour);
    primitives.End();
    // Puts the screen's camera back, so later users of the shared batch do not inherit this
    // projection.
    primitives.SetOrthoCamera(screen);

    QuadBatch& quads = *context.quadBatch;
    quads.GetCamera() = m_camera;
    quads.Begin(kTextMode, fpMatrix4::Identity());
    for (const auto& message : m_messages)
        FontLayout::DrawAt(*message->layout, quads, message->colour);
    for (const auto& log : m_logs) {
        for (const auto& entry : log->entries) {
            if (entry->layout)
                FontLayout::DrawAt(*entry->layout, quads, ScaleChannels(entry->colour, FadeFactor(*entry)));
        }
    }
    quads.End();
    // Same for the quad batch, whose camera was overwritten above.
    Camera::SetOrthoForScreen(quads.GetCamera(), fpMatrix4::Identity(), screen, true, kNear, kFar);
}

void CreateDebugDraws(AssetHandler* assets, std::shared_ptr<const Font> font)
{
    auto& instances = Instances();
    // A repeated call starts over: the old list and its hold on the earlier instances go first, so
    // the list matches the screen count.
    instances.clear();
    for (int32_t i = 0; i < Screen::GetCount(); ++i)
        instances.push_back(std::make_shared<DebugDraw>(assets, font));
}

void ReleaseDebugDraws()
{
    Instances().clear();
}

bool HasDebugDraw()
{
    return !Instances().empty();
}

std::shared_ptr<DebugDraw> GetDebugDraw()
{
    // Gives the last screen's instance: with two screens, the one at index 1.
    return Instances().empty() ? nullptr : Instances().back();
}

std::shared_ptr<DebugDraw> GetDebugDrawForScreen(int32_t index)
{
    const auto& instances = Instances();
    // The sign is tested first because a negative index would become a huge size_t in the cast.
    if (index < 0 || static_cast<size_t>(index) >= instances.size())
        return nullptr;
    return instances[static_cast<size_t>(index)];
}

void UpdateDebugDraws(float dt)
{
    // The list has no lock of its own; m_mutex covers only the shapes inside an instance.
    for (const auto& instance : Instances())
        instance->Update(dt);
}

void RenderDebugDraw(DrawContext& context)
{
    // The local shared_ptr keeps the instance alive until drawing ends. Without an instance for
    // this screen nothing is drawn.
    const std::shared_ptr<DebugDraw> instance = GetDebugDrawForScreen(context.screenIndex);
    if (!instance)
        return;
    // Replaces any projection set earlier through SetProjection. It locks and unlocks on its own,
    // before Render takes the same mutex.
    instance->SetScreenProjection(context.GetScreen());
    instance->Render(context);
}

} // namespace vek
