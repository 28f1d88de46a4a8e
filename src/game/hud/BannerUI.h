#pragma once

#include "engine/ui/menus/Menu.h"

#include <string>

namespace vek {

class BannerDefinition;

// One announcement on the battle HUD: its definition's sprite of "UI/ui" with a header and a text. It
// lives for its definition's "Life" while idle, then plays its outro and closes. Main thread only.
class BannerUI final : public Menu
{
public:
    // The title and the text are shown as they are.
    BannerUI(MenuComponents* context, const BannerDefinition& definition, const std::string& title,
             const std::string& text);

    void Update(const UpdateInfo& info) override;
    // Ignored once the life is negative: such a banner closes when it becomes idle, whatever is asked.
    void SetLife(float seconds);

    const std::string& GetId() const { return m_id; }
    float GetLife() const { return m_life; }

private:
    // The life runs while idle; in a layout without "idle", whenever neither "intro" nor "outro" plays.
    bool IsIdle() const;

    std::string m_id;
    float m_life = 0.0f;
};

} // namespace vek
