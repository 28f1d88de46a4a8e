#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/ui/menus/Menu.h"
#include "game/menus/extras/CreditsLayout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vek {

class Indicator;
struct LogoFade;

// The credits of "Language/credits.<language>" (else of the fallback language) scrolling up the screen
// while the logo hides, ten times faster while accept or the pointer is held. A first press shows the
// skip prompt for three seconds; the skip input, or a tap on the prompt, while it shows closes the menu,
// and so does the last row leaving the top. The opener goes on from the closed callback.
class CreditsMenu : public Menu
{
public:
    static constexpr const char* kLayoutFile = "Menus/main_menus";
    static constexpr const char* kLayoutName = "menu_credits";
    // Its x and width are the scroll area's.
    static constexpr const char* kAreaName = "label_credits";
    // Units per second.
    static constexpr float kSpeed = 80.0f;
    static constexpr float kHeldSpeed = 800.0f;
    // The scroll area reaches this far beyond the visible top and bottom, so rows enter and leave unseen.
    static constexpr float kAreaMargin = 50.0f;
    // A larger credits file is refused unread, as if missing.
    static constexpr uint64_t kMaxFileSize = 1u << 20;

    // context: with its asset handler and font registry; logo: the front end's logo fade, or null.
    CreditsMenu(MenuComponents* context, LogoFade* logo);
    ~CreditsMenu() override;

    // The lines of the current language's credits file, else the fallback language's; none when neither
    // exists or can be read within the cap.
    static std::vector<std::string> ReadCreditsFile();

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    const std::deque<CreditsRow>& GetRows() const { return m_layout->GetRows(); }
    // Where the rows scroll, in virtual units: the visible screens and the margins.
    const fpRect& GetScrollArea() const { return m_area; }
    float GetScrollOffset() const { return m_scroll; }
    float GetSpeed() const { return m_speed; }
    float GetSkipTimer() const { return m_skipTimer; }
    const Indicator& GetSkipPrompt() const { return *m_prompt; }

private:
    fpRect FindScrollArea() const;
    void LoadCredits();
    void DropRowsAboveTheTop();
    void PlacePrompt(float dt);
    bool IsPromptTapped(const UserInput& input) const;
    void DrawRows(DrawContext& context, float shift) const;

    LogoFade* m_logo;
    std::string m_skipAction;
    fpRect m_area;
    float m_scroll = 0.0f;
    float m_speed = kSpeed;
    float m_skipTimer = 0.0f;
    std::unique_ptr<Indicator> m_prompt;
    std::unique_ptr<CreditsLayout> m_layout;
};

} // namespace vek
