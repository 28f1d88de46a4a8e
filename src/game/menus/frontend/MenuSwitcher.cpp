/*
 * Hands over from one menu to the next and times the entry fade. Open closes the current menu and
 * parks the new one; Update promotes it once the old one reports closed. From the first such Open
 * on, Update holds the fade timer at 0.
 */
#include "game/menus/frontend/MenuSwitcher.h"

#include "engine/ui/menus/Menu.h"

#include <algorithm>
#include <cmath>

namespace vek {

void MenuSwitcher::Open(std::shared_ptr<Menu> menu, bool blur)
{
    if (m_pending)
        return;
    m_pendingBlur = blur;
    if (m_current) {
        m_pending = std::move(menu);
        m_fadeTimer = 0.0f;
        m_switching = true;
        m_current->Close();
        return;
    }
    m_current = std::move(menu);
    m_currentBlur = m_pendingBlur;
}

void MenuSwitcher::Update(float dt)
{
    if (m_switching) {
        m_fadeTimer = 0.0f;
        if (m_pending && (!m_current || m_current->closed)) {
            m_current = std::move(m_pending);
            m_pending.reset();
            m_currentBlur = m_pendingBlur;
        }
        return;
    }
    if (m_fadeTimer > 0.0f) {
        m_fadeTimer -= dt;
        if (m_fadeTimer <= 0.0f) {
            m_fadeTimer = 0.0f;
            m_entryFade = false;
        }
    }
}

void MenuSwitcher::Release()
{
    m_current.reset();
    m_pending.reset();
}

int MenuSwitcher::GetEntryFadeAlpha() const
{
    if (m_fadeTimer == 0.0f || !m_entryFade)
        return 0;
    // 0.1 s left of the 0.2 gives 0.5 * 255 = 127.5, floored to 127.
    return std::clamp(static_cast<int>(std::floor(m_fadeTimer / kEntryFadeTime * 255.0f)), 0, 255);
}

} // namespace vek
