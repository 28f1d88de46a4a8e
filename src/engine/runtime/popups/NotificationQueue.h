#pragma once

#include "engine/runtime/popups/Notification.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vek {

class AssetHandler;
class Font;
struct DrawContext;

// The notifications shown in a column at the top-left of the safe area, oldest first. Any thread may add;
// updating and drawing are main-thread only and take the lock only to move the newly added ones.
class NotificationQueue
{
public:
    // The font text notifications are laid out with; without one they are logged and dropped.
    void Init(AssetHandler* assets, std::shared_ptr<const Font> font);

    // Any thread. Shown from the next update on.
    void Add(std::shared_ptr<Notification> notification);
    // Lays the text out in a 600 by 1000 box and adds it for the screen.
    void ShowText(const std::string& text, int32_t screen);

    // Seconds of frame time: ages every notification and drops the finished ones.
    void Update(float dt);
    // Draws the context's screen's notifications, each 3 pixels below the one before.
    void Draw(DrawContext& context);

    // Main thread, at engine shutdown: drops every notification and lets go of the font and the asset
    // cache, whose textures must go while the graphics device still exists.
    void Clear();

    // Main thread.
    const std::vector<std::shared_ptr<Notification>>& GetActive() const { return m_active; }

private:
    AssetHandler* m_assets = nullptr;
    std::shared_ptr<const Font> m_font;
    std::vector<std::shared_ptr<Notification>> m_active;
    std::mutex m_incomingMutex;
    std::vector<std::shared_ptr<Notification>> m_incoming;
};

// The engine's queue, which System updates and draws every frame.
NotificationQueue& GetNotificationQueue();

// Engine start-up, with the asset cache and the font "ingame_small" (may be null).
void InitNotifications(AssetHandler* assets, std::shared_ptr<const Font> font);
// Engine shutdown: the engine queue's Clear.
void ShutdownNotifications();
void AddNotification(std::shared_ptr<Notification> notification);
void ShowTextNotification(const std::string& text, int32_t screen);
void UpdateNotifications(float dt);
void DrawNotifications(DrawContext& context);

} // namespace vek
