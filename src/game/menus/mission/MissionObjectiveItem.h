#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/ui/menus/MenuItem.h"

#include <cstdint>
#include <string>

namespace vek {

class Button;
class Label;
class SpriteManager;

// One objective row of the briefing and of the pause menu's objectives, from the layout sprite
// "mission_objective_item": its text with the counter, and a button shown toggled once it is done. Takes no
// input. Main thread only.
class MissionObjectiveItem final : public MenuItem
{
public:
    static constexpr const char* kSpriteName = "mission_objective_item";
    static constexpr float kCompletedAlpha = 0.4f;

    // Placed with its top-left corner at the screen position; a set without the sprite gives an empty row.
    MissionObjectiveItem(MenuComponents* context, MenuItem* parent, const SpriteManager* sprites,
                         const fpVector2& position, std::string textId, int32_t count, int32_t target);
    ~MissionObjectiveItem() override;

    void SetCompleted(bool completed);

    bool HandleInput(UserInput& input) override;

    Label* GetLabel() const { return m_label; }
    Button* GetButton() const { return m_button; }

private:
    MissionObjectiveItem(MenuComponents* context, MenuItem* parent, SpritePtr tree, const fpVector2& position,
                         std::string textId, int32_t count, int32_t target);
    void WriteText();

    Label* m_label = nullptr;
    Button* m_button = nullptr;
    std::string m_textId;
    int32_t m_count = 0;
    int32_t m_target = 0;
    ConnectionHandle m_languageConnection;
};

} // namespace vek
