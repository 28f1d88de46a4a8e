#pragma once

#include "engine/ui/menus/Menu.h"

#include <functional>
#include <memory>

namespace vek {

class BasicPopup;
class CompoundButton;
class Label;

// The button row of a popup window: "ok" for a one-label popup, "yes" and "no" for a two-label one. While
// the popup's confirm delay runs, the confirming button is frozen and counts the seconds down in its
// caption. Main thread only.
class PopupMenuMessageSub : public Menu
{
public:
    static constexpr const char* kLayoutFile = "Menus/popups_platform";
    static constexpr const char* kSpriteName = "message_menu_sub";

    PopupMenuMessageSub(MenuComponents* context, std::shared_ptr<BasicPopup> popup);

    void Update(const UpdateInfo& info) override;
    // The index of the chosen label in the popup's label list.
    void OnButton(int index);
    void SetVerticalWrap(bool wrap);

    std::function<void(int)> onButton;

private:
    // Binds a button to its label and index, or hides it when the popup has another label count.
    void SetUpButton(CompoundButton* button, size_t labelCount, size_t wantedCount, int index);
    // The yes button when shown, else the ok button; with its label index.
    CompoundButton* TimedButton(int& labelIndex) const;

    std::shared_ptr<BasicPopup> m_popup;
    CompoundButton* m_ok = nullptr;
    CompoundButton* m_yes = nullptr;
    CompoundButton* m_no = nullptr;
    float m_countdown = 0.0f;
};

// The part that shows a compound button's caption: its inner label, else the button itself.
Label& CaptionOf(CompoundButton& button);

} // namespace vek
