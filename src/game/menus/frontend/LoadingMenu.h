#pragma once

#include "engine/graphics/text/FontLayout.h"
#include "engine/graphics/sprites/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vek {

class SpriteManager;
struct DrawContext;
struct SystemComponents;

// The loading overlay: black on every screen, with the looping "loader" sprite of "Menus/loader" in the
// middle of the main screen and an optional line of text below it, both fading in and out. Its sprite set
// loads on the worker, so it can be shown before anything else is at hand. Owned through a shared pointer
// (MakeLoadingMenu); main thread only.
class LoadingMenu : public std::enable_shared_from_this<LoadingMenu>
{
public:
    static constexpr float kFadeTime = 0.15f;
    static constexpr const char* kSpriteSet = "Menus/loader";
    static constexpr const char* kSpriteName = "loader";
    static constexpr const char* kFontName = "ingame_small";
    // Virtual units from the middle of the main screen down to the top of the text box.
    static constexpr float kTextOffset = 150.0f;
    static constexpr float kTextBoxHeight = 200.0f;

    // Use MakeLoadingMenu; the components outlive the overlay.
    explicit LoadingMenu(SystemComponents& components);
    LoadingMenu(const LoadingMenu&) = delete;
    LoadingMenu& operator=(const LoadingMenu&) = delete;

    // Requests the sprite set; the overlay shows itself when it arrives, unless it is gone by then.
    // Throws std::bad_weak_ptr when no shared pointer owns the overlay.
    void StartLoading();
    // A fresh fade-in; an empty text drops any text shown.
    void Show(const std::string& text);
    // Starts the fade-out; once hiding, calling again changes nothing.
    void Hide();
    // Hiding and faded out: the owner may release it.
    bool IsHidden() const { return m_hiding && m_fadeTimer <= 0.0f; }

    void Update(float dt);
    void Draw(DrawContext& context);

    bool HasSprite() const { return m_sprite != nullptr; }
    const Sprite* GetSprite() const { return m_sprite.get(); }
    const FontLayout* GetText() const { return m_text.get(); }
    // Packed, all four bytes the fade's alpha.
    uint32_t GetTextColor() const { return m_textColor; }

private:
    void OnLoaded(const std::shared_ptr<const SpriteManager>& sprites);

    SystemComponents& m_components;
    // Seconds; not clamped, so a long show still fades out in kFadeTime.
    float m_fadeTimer = 0.0f;
    SpritePtr m_sprite;
    FontLayoutPtr m_text;
    uint32_t m_textColor = 0;
    bool m_hiding = false;
};

// An empty overlay: no sprite, no text, timer 0, not hiding.
std::shared_ptr<LoadingMenu> MakeLoadingMenu(SystemComponents& components);

} // namespace vek
