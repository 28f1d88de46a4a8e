/*
 * Shows timed notifications in a column on the screen. Additions wait in m_incoming under the
 * mutex; Update moves them to m_active, ages them and drops the finished ones, and Draw places
 * those meant for the screen being drawn. The free functions forward to one shared queue. Init has
 * to supply the assets and a font before ShowText can lay out text, and Clear undoes it.
 */
#include "engine/runtime/popups/NotificationQueue.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/text/Font.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/text/TextLayout.h"
#include "engine/runtime/popups/FontLayoutNotification.h"

namespace vek {

namespace {

constexpr float kMargin = 9.0f;
constexpr float kSpacing = 3.0f;
constexpr int kAlignTopLeft = 8;

float GetSafeAreaScale()
{
    // Without settings the inset is 0, and the column starts at the margin alone.
    const SettingsHandler* settings = SettingsHandler::Instance();
    return settings != nullptr ? settings->GetFloat("Screen.SafeAreaScale") : 0.0f;
}

} // namespace

void NotificationQueue::Init(AssetHandler* assets, std::shared_ptr<const Font> font)
{
    m_assets = assets;
    m_font = std::move(font);
}

void NotificationQueue::Clear()
{
    m_assets = nullptr;
    m_font.reset();
    m_active.clear();
    // The mutex guards m_incoming alone; the members above are released without it, so Clear must
    // not overlap Update or Draw.
    std::lock_guard<std::mutex> lock(m_incomingMutex);
    m_incoming.clear();
}

void NotificationQueue::Add(std::shared_ptr<Notification> notification)
{
    std::lock_guard<std::mutex> lock(m_incomingMutex);
    // The pointer must not be null, because Update dereferences it.
    m_incoming.push_back(std::move(notification));
}

void NotificationQueue::ShowText(const std::string& text, int32_t screen)
{
    if (m_assets == nullptr || !m_font) {
        LogHandler::Log(LogChannel::kScreen, LogHandler::kWarning, "No notification font for: " + text);
        return;
    }
    FontLayoutPtr layout =
        LayoutTextClipped(*m_assets, *m_font, text, fpRect(0.0f, 0.0f, 600.0f, 1000.0f), kAlignTopLeft, 1);
    Add(std::make_shared<FontLayoutNotification>(std::move(layout), screen));
}

void NotificationQueue::Update(float dt)
{
    {
        // The lock ends with this block, before the notifications run. One whose Update calls Add
        // therefore neither deadlocks on the non-recursive mutex nor changes m_active during the
        // loop; its addition waits for the next Update.
        std::lock_guard<std::mutex> lock(m_incomingMutex);
        m_active.insert(m_active.end(), m_incoming.begin(), m_incoming.end());
        m_incoming.clear();
    }
    for (size_t i = 0; i < m_active.size();) {
        Notification& notification = *m_active[i];
        notification.Update(dt);
        notification.GetLife().Update(dt);
        // Erasing shifts the later entries down, so i stays put: in A, B, C with B finished at 1,
        // C is next at 1.
        if (notification.GetLife().IsFinished() || notification.IsDone())
            m_active.erase(m_active.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

void NotificationQueue::Draw(DrawContext& context)
{
    if (m_active.empty())
        return;
    const fpRect& screen = context.GetScreen().visibleRect;
    const float scale = GetSafeAreaScale();
    // The scale covers both sides, so half of it goes here: a width of 1920 and a scale of 0.1
    // give 96, plus the margin of 9, so x is screen.x + 105.
    const float x = screen.x + screen.width * scale * 0.5f + kMargin;
    float y = screen.y + screen.height * scale * 0.5f + kMargin;
    context.quadBatch->Begin(1, fpMatrix4::Identity());
    for (const auto& notification : m_active) {
        // Skipped before y moves, so notifications for other screens leave no gaps.
        if (notification->GetScreen() != context.screenIndex)
            continue;
        const fpVector2 size = notification->GetSize();
        notification->Draw(fpVector2(x, y), context);
        y += size.y + kSpacing;
    }
    context.quadBatch->End();
}

NotificationQueue& GetNotificationQueue()
{
    static NotificationQueue queue;
    return queue;
}

void InitNotifications(AssetHandler* assets, std::shared_ptr<const Font> font)
{
    GetNotificationQueue().Init(assets, std::move(font));
}

void ShutdownNotifications()
{
    GetNotificationQueue().Clear();
}

void AddNotification(std::shared_ptr<Notification> notification)
{
    GetNotificationQueue().Add(std::move(notification));
}

void ShowTextNotification(const std::string& text, int32_t screen)
{
    GetNotificationQueue().ShowText(text, screen);
}

void UpdateNotifications(float dt)
{
    GetNotificationQueue().Update(dt);
}

void DrawNotifications(DrawContext& context)
{
    GetNotificationQueue().Draw(context);
}

} // namespace vek
