#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/ui/menus/MenuItem.h"

#include <cstdint>

namespace vek {

class Bar;
class Label;
struct PersonaState;

// One crew member's line of the experience menu: the portrait in its frame (crossed out for one who was not
// in the battle), the experience toward the next level with its bar, and the level. Built from
// "experience_row" and placed by its panel. Main thread only.
class ExperienceRow : public MenuItem
{
public:
    static constexpr const char* kLayoutFile = "Menus/game_menus";
    static constexpr const char* kSpriteName = "experience_row";

    // present: the crew member fought in the battle.
    ExperienceRow(MenuComponents* context, MenuItem* parent, const PersonaState& persona, bool present);

    // The bar between min and max at value; the text shows the value, never above max.
    void SetProgress(int32_t min, int32_t max, int32_t level, float value);
    // Nothing more to gain: a full frozen bar.
    void SetMaxLevel(int32_t level);
    void SetFade(float opacity);
    // The bar's fill end and its centre, on screen.
    fpVector2 GetBarFillEnd() const;
    fpVector2 GetBarCentre() const;

    void Draw(DrawContext& context) override;

    const Bar* GetBar() const { return m_bar; }
    bool IsPresent() const { return m_present; }
    float GetFade() const { return m_opacity; }

private:
    ExperienceRow(MenuComponents* context, MenuItem* parent, SpritePtr tree, const PersonaState& persona,
                  bool present);
    void SetLevelText(int32_t level);

    Texture m_portrait;
    bool m_present;
    float m_opacity = 1.0f;
    MenuItem* m_frame = nullptr;
    MenuItem* m_deadOverlay = nullptr;
    Label* m_experience = nullptr;
    Label* m_level = nullptr;
    Bar* m_bar = nullptr;
};

} // namespace vek
