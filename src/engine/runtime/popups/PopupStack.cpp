/*
 * Keeps the open popups in a function-local static vector, created on first use. The show
 * functions differ in the button labels they hand to Push, which builds the popup and inserts it
 * at index 0. The stack and the caller share ownership, and a popup stays listed until RemovePopup
 * is called for it.
 */
#include "engine/runtime/popups/PopupStack.h"

#include <algorithm>

namespace vek {

namespace {

std::vector<std::shared_ptr<AbstractPopup>>& Stack()
{
    static std::vector<std::shared_ptr<AbstractPopup>> stack;
    return stack;
}

std::shared_ptr<BasicPopup> Push(const std::string& title, const std::string& text,
                                 std::vector<std::string> buttons, int32_t focusedButton, float confirmDelay)
{
    auto popup = std::make_shared<BasicPopup>(title, text, std::move(buttons), focusedButton, confirmDelay);
    Stack().insert(Stack().begin(), popup);
    return popup;
}

} // namespace

std::shared_ptr<BasicPopup> ShowPopupMessage(const std::string& title, const std::string& text,
                                             float confirmDelay)
{
    return Push(title, text, {}, 0, confirmDelay);
}

std::shared_ptr<BasicPopup> ShowPopupOk(const std::string& title, const std::string& text, float confirmDelay)
{
    return ShowPopupOneButton(title, text, "ok", confirmDelay);
}

std::shared_ptr<BasicPopup> ShowPopupOneButton(const std::string& title, const std::string& text,
                                               const std::string& label, float confirmDelay)
{
    return Push(title, text, {label}, 0, confirmDelay);
}

std::shared_ptr<BasicPopup> ShowPopupYesNo(const std::string& title, const std::string& text,
                                           int32_t focusedButton, float confirmDelay)
{
    return ShowPopupTwoButtons(title, text, "yes", "no", focusedButton, confirmDelay);
}

std::shared_ptr<BasicPopup> ShowPopupTwoButtons(const std::string& title, const std::string& text,
                                                const std::string& firstLabel, const std::string& secondLabel,
                                                int32_t focusedButton, float confirmDelay)
{
    // The labels go in reversed, which puts the second at index 0 and the first at 1, matching the
    // results they report. focusedButton is passed on as it is, not adjusted for the swap.
    return Push(title, text, {secondLabel, firstLabel}, focusedButton, confirmDelay);
}

void RemovePopup(const std::shared_ptr<AbstractPopup>& popup)
{
    auto& stack = Stack();
    // Compares pointers, not contents, and may find the popup in the middle. Erasing drops the
    // stack's reference; the popup lives on while the caller holds one.
    const auto it = std::find(stack.begin(), stack.end(), popup);
    if (it != stack.end())
        stack.erase(it);
}

bool HasPopup()
{
    return !Stack().empty();
}

const std::vector<std::shared_ptr<AbstractPopup>>& GetPopupStack()
{
    // This is the live vector: showing or removing a popup while iterating over it invalidates the
    // iterators.
    return Stack();
}

} // namespace vek
