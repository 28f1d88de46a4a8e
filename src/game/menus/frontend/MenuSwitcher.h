#pragma once

#include <memory>

namespace vek {

class Menu;

// One current and one pending menu, no back-stack: an opened menu waits until the current one has closed
// (its "outro" ended), and the first one opened shows at once. Also runs the short fade in from black after
// the loading overlay has gone. Main thread only.
class MenuSwitcher
{
public:
    static constexpr float kEntryFadeTime = 0.2f;

    // Ignored while a menu is pending, blur included. blur: the menu is modal.
    void Open(std::shared_ptr<Menu> menu, bool blur);
    // Before the menus update: promotes the pending menu once the current one has finished closing.
    void Update(float dt);
    void StartEntryFade() { m_fadeTimer = kEntryFadeTime; }
    // Current first, then the pending one.
    void Release();

    const std::shared_ptr<Menu>& GetCurrent() const { return m_current; }
    const std::shared_ptr<Menu>& GetPending() const { return m_pending; }
    bool IsCurrentBlurred() const { return m_currentBlur; }
    // 0 to 255: the black drawn over the screen by the entry fade.
    int GetEntryFadeAlpha() const;

private:
    bool m_pendingBlur = false;
    std::shared_ptr<Menu> m_current;
    std::shared_ptr<Menu> m_pending;
    bool m_currentBlur = false;
    // Set once a menu has replaced another; the entry fade runs only before.
    bool m_switching = false;
    float m_fadeTimer = 0.0f;
    bool m_entryFade = true;
};

} // namespace vek
