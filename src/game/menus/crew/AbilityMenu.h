#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/text/const_string_ref.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/ui/menus/Menu.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vek {

class AbilityButton;
class AbilityMenuScrollArea;
class AbilityMenuTop;
class GameSession;
class IndicatorBar;
class ParticleManager;
struct PersonaState;

// The abilities of one crew member: a scrolling list of the abilities reached in each level category under
// a top panel with the focused one's details. Browsed from the crew panel, or opened after a level-up to
// reveal a new ability: the list scrolls to it by itself, shows it as a placeholder until the player
// unlocks it, and then reveals it with an effect, a sound and a white flash. Main thread only.
class AbilityMenu : public Menu
{
public:
    static constexpr const char* kLayoutFile = "Menus/game_menus";
    static constexpr const char* kLayoutName = "menu_ability";
    static constexpr const char* kListName = "abilitymenuscrollarea_ability_list";
    static constexpr const char* kBarName = "indicatorbar_bot";
    static constexpr const char* kEffectsFile = "Effects/ui.pe";
    // The perk a not yet unlocked ability shows.
    static constexpr const char* kPlaceholderPerk = "new";
    static constexpr float kFirstStepSeconds = 0.25f;
    static constexpr float kFlashSeconds = 0.3f;

    // experience: what decides which abilities are listed; -1 takes each category's stored experience.
    // The session outlives the menu.
    AbilityMenu(MenuComponents* context, GameSession& session, std::string crewName, int32_t experience);
    // The buttons go first: their effects come from the menu's particle set.
    ~AbilityMenu() override;

    // Marks the n-th ability (from 0) of the category as the new one; nothing when there is none.
    void ShowNewAbility(std::string_view category, int32_t n);
    // Reveals the new ability once the list waits on it.
    void Unlock();
    void Close() override;

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    // The white flash's alpha (0 to 255) with that many seconds of it left.
    static uint32_t FlashAlpha(float secondsLeft);

    AbilityMenuScrollArea* GetList() const { return m_list; }
    AbilityMenuTop& GetTop() const { return *m_top; }
    IndicatorBar* GetIndicatorBar() const { return m_bar; }
    // The new ability's index among the list's children while the list moves to it or waits on it; -1 else.
    int32_t GetTarget() const { return m_target; }
    bool IsPending() const { return m_pending; }
    float GetFlashTimer() const { return m_flashTimer; }

private:
    void AddButtons(int32_t experience);
    const PersonaState* FindState() const;
    // The list's child at that index when it is an ability; null else.
    AbilityButton* ButtonAt(int32_t index) const;
    void StepTowardsTarget();
    void ShowFocusedAbility();
    void ShowOnTop(const AbilityButton& button);
    void PlayCue(const std::string& cue) const;
    void DrawFlash(DrawContext& context) const;

    GameSession* m_session;
    std::string m_crewName;
    std::unique_ptr<ParticleManager> m_particles;
    std::shared_ptr<AbilityMenuTop> m_top;
    AbilityMenuScrollArea* m_list = nullptr;
    IndicatorBar* m_bar = nullptr;
    std::shared_ptr<AbilityButton> m_lastShown;
    Texture m_bottom;
    bool m_newAbilityMode = false;
    int32_t m_target = -1;
    // Double, so that steps timed in whole frames do not slip a frame to rounding.
    double m_stepTimer = 0.0;
    bool m_pending = false;
    const_string_ref m_pendingPerk;
    float m_flashTimer = 0.0f;
    ConnectionHandle m_languageConnection;
};

} // namespace vek
