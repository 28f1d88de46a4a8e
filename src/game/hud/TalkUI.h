#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/ui/menus/Menu.h"
#include "game/hud/GameUIComponents.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace vek {

class ComplexLabel;
struct DialogLine;
class IndicatorBar;
class Label;
class SequenceConversation;
class World;

// The bar under the talk box: one "continue" button on accept.
class TalkUISub final : public Menu
{
public:
    explicit TalkUISub(MenuComponents* context);

    bool HandleInput(UserInput& input) override;
    void OnContinue() { continuePressed = true; }

    // Set when this frame's input pressed the button.
    bool continuePressed = false;
    IndicatorBar* bar = nullptr;
};

// The conversation box ("talkui_talkarea" of "UI/ui_talk"): shows the first unfinished conversation of the
// world's sequence queue line by line once the camera has reached its focus and the acting crew member
// stands still. The player continues with accept, the bar's button or a tap; two skip presses within 3 s
// skip it. Main thread only.
class TalkUI final : public Menu
{
public:
    // Throws CheckReleaseError when the layout lacks "complexlabel_dialog" or "indicator_skip".
    explicit TalkUI(GameUIComponents* context);
    ~TalkUI() override;

    // Back to the "intro" pose with no line; input to the box is held for 0.3 s.
    void Reset();
    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    // The box shows while above 0.
    float GetShowValue() const { return showValue; }
    bool IsTyping() const { return typing; }
    const std::shared_ptr<TalkUISub>& GetSub() const { return m_sub; }
    const Texture& GetBackground() const { return m_background; }
    const Texture& GetPointer() const { return m_pointer; }

    // Called with 0 when the player continues past a fully shown line.
    std::function<bool(int32_t)> onAdvance;
    std::function<void()> onSkip;
    // Seconds in [0, 0.25].
    float showValue = 0.0f;
    bool typing = false;
    bool shown = false;
    bool arrowShown = false;
    // Seconds left of the skip window, in [0, 3].
    float skipTimer = 0.0f;

private:
    SequenceConversation* FindConversation() const;
    bool IsReady(const SequenceConversation& conversation) const;
    void OnLabelFinished();
    void Continue();
    void SetLineText(const std::string& text);
    void ApplyLineStyle(const SequenceConversation& conversation, const DialogLine& line);
    Texture CachedTexture(const std::string& name);
    void ShowLine(SequenceConversation& conversation);
    void SetReadMoreHidden(bool value);

    World* m_world = nullptr;
    ConnectionHandle m_pageConnection;
    ConnectionHandle m_textConnection;
    std::shared_ptr<TalkUISub> m_sub;
    MenuItem* m_backgroundPanel = nullptr;
    ComplexLabel* m_dialog = nullptr;
    Label* m_nameTag = nullptr;
    MenuItem* m_readMore = nullptr;
    MenuItem* m_arrow = nullptr;
    MenuItem* m_skipHint = nullptr;
    int32_t m_entryIndex = -1;
    int32_t m_lineIndex = -1;
    std::string m_speaker;
    std::string m_pendingText;
    bool m_lastLine = false;
    float m_inputBlock = 0.0f;
    Texture m_background;
    Texture m_pointer;
    std::unordered_map<std::string, Texture> m_textures;
    std::string m_ellipsisStart;
    std::string m_ellipsisEnd;
};

} // namespace vek
