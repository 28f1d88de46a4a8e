#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/fpMatrix4.h"
#include "engine/graphics/text/FontLayout.h"
#include "engine/ui/menus/MenuItem.h"
#include "engine/ui/widgets/TextSource.h"

#include <string>

namespace vek {

class Font;

// A long text shown page by page with a typewriter reveal and a typing sound: the text is laid out once
// per page, with the continuation marker where it is cut, and the owner is told when a page or the whole
// text has been revealed. Does not follow language changes. Main thread only.
class ComplexLabel : public MenuItem
{
public:
    enum TypingStateType : int
    {
        kTyping = 0,
        kPageFinished = 1,
        kFinished = 2,
    };
    // Seconds per character, and before the first typing sound.
    static constexpr float kSecondsPerCharacter = 0.011f;
    static constexpr float kSoundDelay = 0.15f;

    ComplexLabel(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node,
                 int32_t creationFlags);

    // Types the line's display text from the start.
    void SetTextId(const std::string& id);
    // Types `prefix + text`, the prefix shown at once; `marker` goes where the page is cut.
    void SetText(const std::string& text, const std::string& prefix, const std::string& marker);
    void SetTypingSound(const std::string& cue, float soundsPerSecond);
    void StartTyping(const std::string& text);
    void UpdateTyping(float dt);
    // Reveals everything now and raises the outcome's event.
    void FinishTyping();
    void CompleteTyping() { FinishTyping(); }
    // Ends typing with an empty text; no event.
    void SkipTyping();
    std::string GetDisplayText() const { return m_text.GetDisplayText(); }
    void SetFont(Font* font);
    void Layout();
    const FontLayout* GetFontLayout() const { return m_layout.get(); }
    int GetVisibleCharacters() const { return m_visibleCharacters; }

    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    // Raised when a reveal ends with text left over, and when it ends with all of it shown.
    Event<> pageFinished;
    Event<> textFinished;
    int typingState = kFinished;
    // After a layout: the text that did not fit, empty when all did.
    std::string remainingText;

private:
    void SetVisibleCharacters(int count);
    void PlayTypingCue();

    bool m_dirty = true;
    fpRect m_lastLayoutRect;
    Font* m_font = nullptr;
    int m_textAlignment = 0;
    int m_lineMode = 0;
    int m_visibleCharacters = -1;
    TextSource m_text;
    FontLayoutPtr m_layout;
    fpMatrix4 m_transform = fpMatrix4::Identity();
    int m_prefixLength = 0;
    float m_remainingTime = 0.0f;
    float m_duration = kSecondsPerCharacter;
    std::string m_marker;
    float m_soundAccumulator = 0.0f;
    float m_soundDelay = 0.0f;
    int m_lastSoundedIndex = -1;
    int m_textLength = 0;
    std::string m_typingCue;
    float m_typingRate = 0.0f;
};

} // namespace vek
