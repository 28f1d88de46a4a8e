#pragma once

#include "engine/graphics/sprites/Sprite.h"
#include "engine/ui/menus/Menu.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vek {

class InfoCardMenuSub;
class Label;

// Paged explanation cards over the battle. A card set is a sprite of "Menus/popups": its frames are the
// slides and each of its parts shows on the slides of its own frame range. The HUD keeps one for the
// mission and shows a set on request; "next" on the last slide closes it. Main thread only.
class InfoCardMenu final : public Menu
{
public:
    static constexpr const char* kLayoutFile = "Menus/popups";
    static constexpr const char* kLayoutName = "info_card_menu";

    explicit InfoCardMenu(MenuComponents* context);
    ~InfoCardMenu() override;

    // Shows the set from its first slide, replacing any shown; a name without a sprite, or a layout
    // without "card_pos", changes nothing.
    void ShowCards(const std::string& setName);
    // step -1, 0 or +1; nothing past either end or without a card.
    void SetSlide(int32_t step);
    void OnNext();
    void OnPrev();

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    // A card set is being shown; the HUD reads it.
    bool visible = false;

    int32_t GetSlide() const;
    int32_t GetLastSlide() const;
    const MenuItem* GetCard() const { return m_card.get(); }
    InfoCardMenuSub& GetButtons() const { return *m_buttons; }

private:
    void ClearCard();
    void ResetChildFrames(Sprite& sprite) const;
    void UpdateButtons();
    void PlayCue(const char* cue) const;

    MenuItem* m_cardPos = nullptr;
    SpritePtr m_cardSprite;
    std::shared_ptr<MenuItem> m_card;
    Label* m_slideNumber = nullptr;
    MenuItem* m_arrowPrevious = nullptr;
    MenuItem* m_arrowNext = nullptr;
    std::shared_ptr<InfoCardMenuSub> m_buttons;
};

} // namespace vek
