/*
 * Runs one row with three places for the focus: the row button and two input slots. Activating the
 * row, accepting on it or selecting it leads to slot mode, where left and right change the slot,
 * accept asks for a new input and menu_info asks for a clear; the row sends these through its
 * request function and changes no binding itself. The chosen slot and the keep-column flag are
 * shared by all rows, so moving up or down can land on the same slot of the next row. Update must
 * run before Draw, since it places the glyphs and hides the placeholders.
 */
#include "game/menus/options/OptionsKeyBinding.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/indicators/Indicator.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/menus/MenuInput.h"
#include "engine/ui/widgets/Button.h"

#include <utility>

namespace vek {
namespace {

constexpr float kGlyphScale = 0.8f;
// The options menu's bar: its reset hint, then the two entries the rows fill.
constexpr size_t kResetHint = 1;
constexpr size_t kSetHint = 2;
constexpr size_t kClearHint = 3;

constexpr const char* kPlaceholders[2][3] = {
    {"label_action1_big", "label_action1_medium", "label_action1_small"},
    {"label_action2_big", "label_action2_medium", "label_action2_small"},
};

// Shared by every row, main thread only.
int32_t g_selectedSlot = OptionsKeyBinding::kSlotRow;
// Set when up or down leaves a chosen slot, and read by the next row's Select.
bool g_keepColumn = false;

void ResetSharedState()
{
    g_selectedSlot = OptionsKeyBinding::kSlotRow;
    g_keepColumn = false;
}

bool ButtonSelected(const Button* button)
{
    return button != nullptr && button->IsSelected();
}

// Selection and the toggled mark move together, so a slot chosen with the keys is already marked
// and its first activation asks for an input, where a slot that is merely touched needs two.
void SetChosen(Button* button, bool chosen)
{
    if (button == nullptr)
        return;
    button->SetSelected(chosen);
    button->toggled = chosen;
}

fpVector2 Centre(const fpRect& rect)
{
    return {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
}

} // namespace

OptionsKeyBinding::OptionsKeyBinding(MenuComponents* context, const std::string& labelTextId,
                                     const std::string& descriptionTextId, std::string action,
                                     RequestFunction request, IndicatorBar* indicatorBar)
    : OptionsMenuItem(context, kSpriteName, labelTextId, descriptionTextId), m_action(std::move(action)),
      m_request(std::move(request)), m_indicatorBar(indicatorBar), m_row(TakeInner<Button>("button_item"))
{
    VEK_CHECK(context != nullptr, "A key-binding row needs a menu context for its glyphs");
    if (m_row != nullptr)
        m_row->callback = [this] { OnRowActivated(); };
    for (size_t slot = 0; slot < 2; ++slot) {
        // Alignment 1 centres the glyphs on the slot; the slot index picks the device kind's input.
        m_indicators[slot] =
            std::make_unique<Indicator>(*context, m_action, "", kAlignNorth, static_cast<int32_t>(slot));
        m_indicators[slot]->SetScale(kGlyphScale);
        for (size_t size = 0; size < 3; ++size)
            m_placeholders[slot][size] = FindChildByName(kPlaceholders[slot][size]).get();
    }
    m_slots = {FindChild<Button>("button_set1"), FindChild<Button>("button_set2")};
    if (m_slots[0] != nullptr)
        m_slots[0]->callback = [this] { OnSet1Activated(); };
    if (m_slots[1] != nullptr)
        m_slots[1]->callback = [this] { OnSet2Activated(); };
    // Creating or destroying one row resets the shared state for all of them, so rows should not
    // come and go while another holds a slot.
    ResetSharedState();
}

OptionsKeyBinding::~OptionsKeyBinding()
{
    ResetSharedState();
}

int32_t OptionsKeyBinding::GetSelectedSlot()
{
    return g_selectedSlot;
}

bool OptionsKeyBinding::IsKeepingColumn()
{
    return g_keepColumn;
}

// The mode is not stored: it is the name of the current animation, so playing another segment ends
// it.
bool OptionsKeyBinding::IsInSlotMode() const
{
    return GetAnimationName() == kActivatedSegment;
}

const std::string& OptionsKeyBinding::GetShownInput(size_t slot) const
{
    return m_indicators[slot]->GetInputName();
}

// The slot must be 0 or 1, as 1 - slot picks the other one. The shared slot is recorded even when
// the layout lacks the button.
void OptionsKeyBinding::ChooseSlot(size_t slot)
{
    SetChosen(m_slots[slot], true);
    SetChosen(m_slots[1 - slot], false);
    g_selectedSlot = slot == 0 ? kSlotFirst : kSlotSecond;
}

// The row must be owned by a shared_ptr, and this cannot run from the constructor: weak_from_this
// would be empty there and both hints would do nothing.
void OptionsKeyBinding::ShowSlotHints()
{
    if (m_indicatorBar == nullptr)
        return;
    // Held weakly: the bar belongs to the menu and may call after the row is gone.
    const auto call = [weak = weak_from_this()](void (OptionsKeyBinding::*hint)()) {
        return [weak, hint] {
            if (const auto row = std::static_pointer_cast<OptionsKeyBinding>(weak.lock()))
                ((*row).*hint)();
        };
    };
    m_indicatorBar->SetEntryHidden(kResetHint, true);
    m_indicatorBar->SetEntry(kSetHint, IndicatorBarEntry("menu_accept", "menu_options_set_input",
                                                         call(&OptionsKeyBinding::AcceptSlot)));
    m_indicatorBar->SetEntry(kClearHint, IndicatorBarEntry("menu_info", "menu_options_clear_input",
                                                           call(&OptionsKeyBinding::ClearSlot)));
}

void OptionsKeyBinding::HideSlotHints()
{
    if (m_indicatorBar == nullptr)
        return;
    m_indicatorBar->SetEntryHidden(kResetHint, false);
    m_indicatorBar->SetEntryHidden(kSetHint, true);
    m_indicatorBar->SetEntryHidden(kClearHint, true);
}

void OptionsKeyBinding::EnterSlotMode()
{
    if (m_row == nullptr || IsInSlotMode())
        return;
    PlayAnimation(kActivatedSegment, false);
    ShowSlotHints();
    // A slot selected beforehand is kept; the first slot is the fallback, and the row button gives
    // up the focus to it.
    if (!ButtonSelected(m_slots[0]) && !ButtonSelected(m_slots[1])) {
        m_row->Deselect();
        ChooseSlot(0);
    }
}

void OptionsKeyBinding::OnRowActivated()
{
    if (m_row != nullptr)
        m_row->Deselect();
    // Done before EnterSlotMode, which returns early when the mode is already on; this way
    // activating the row goes back to the first slot in both cases.
    ChooseSlot(0);
    ShowSlotHints();
    EnterSlotMode();
}

// With the first slot chosen, a touch on the second marks and selects it and clears the first;
// another touch then sends kSetSecond with the input shown there.
void OptionsKeyBinding::OnSlotActivated(size_t slot)
{
    Button* button = m_slots[slot];
    if (button == nullptr)
        return;
    // A first touch only marks the slot; the second asks.
    if (!button->toggled)
        button->toggled = true;
    else if (m_request)
        m_request(slot == 0 ? kSetFirst : kSetSecond, m_action, GetShownInput(slot));
    if (m_row != nullptr)
        m_row->Deselect();
    // Selected before EnterSlotMode, which would otherwise find no slot selected and choose the
    // first.
    button->Select();
    SetChosen(m_slots[1 - slot], false);
    EnterSlotMode();
    g_selectedSlot = slot == 0 ? kSlotFirst : kSlotSecond;
}

void OptionsKeyBinding::OnSet1Activated()
{
    OnSlotActivated(0);
}

void OptionsKeyBinding::OnSet2Activated()
{
    OnSlotActivated(1);
}

void OptionsKeyBinding::AcceptSlot()
{
    for (Button* button : m_slots)
        if (ButtonSelected(button)) {
            button->Activate();
            // Stops at the first selected slot, because activating it changes the selection the
            // loop is reading.
            return;
        }
    EnterSlotMode();
}

void OptionsKeyBinding::ClearSlot()
{
    if (m_request) {
        if (ButtonSelected(m_slots[0]))
            m_request(kClearFirst, m_action, GetShownInput(0));
        else if (ButtonSelected(m_slots[1]))
            m_request(kClearSecond, m_action, GetShownInput(1));
    }
    EnterSlotMode();
}

bool OptionsKeyBinding::HandleInput(UserInput& input)
{
    if (hidden || disabled)
        return false;
    // Read before the children get the event, since their callbacks can switch the mode; the event
    // is judged by the mode it arrived in.
    const bool slotMode = IsInSlotMode();
    bool consumed = HandleChildrenInput(input);
    // The glyphs hear of the device even when a child has consumed the event.
    for (const auto& indicator : m_indicators)
        indicator->OnInputDeviceChanged(input);
    if (!consumed && !slotMode) {
        if (ButtonSelected(m_row) && (IsMenuAcceptPressed(input) || IsMenuRightRepeated(input))) {
            EnterSlotMode();
            consumed = true;
        }
    } else if (!consumed) {
        consumed = HandleSlotModeInput(input);
    }
    // Up and down are left out, so the column survives moves between rows; a sideways move, a
    // cancel or a pointer release gives it up.
    if (IsMenuCancelPressed(input) || IsMenuLeftRepeated(input) || IsMenuRightRepeated(input) ||
        input.pointer.released)
        g_keepColumn = false;
    return consumed;
}

bool OptionsKeyBinding::HandleSlotModeInput(UserInput& input)
{
    const bool first = ButtonSelected(m_slots[0]);
    const bool second = ButtonSelected(m_slots[1]);
    // Right on the last slot is consumed without effect, so the focus stays in the row. Left on
    // the first slot has no such case and goes back to the caller unconsumed.
    if (second && IsMenuRightRepeated(input))
        return true;
    if ((second && IsMenuLeftRepeated(input)) || (first && IsMenuRightRepeated(input))) {
        // With one slot missing from the layout the key is still consumed but the choice stays.
        if (m_slots[0] != nullptr && m_slots[1] != nullptr)
            ChooseSlot(second ? 0 : 1);
        return true;
    }
    if (IsMenuAcceptPressed(input)) {
        AcceptSlot();
        return true;
    }
    if (input.IsPressed("menu_info")) {
        ClearSlot();
        return true;
    }
    // The page moves the focus; the next row takes the same slot.
    if ((first || second) && (IsMenuUpRepeated(input) || IsMenuDownRepeated(input)))
        g_keepColumn = true;
    return false;
}

void OptionsKeyBinding::Select()
{
    // Moving down from a row's second slot sets the flag and leaves g_selectedSlot at kSlotSecond,
    // so the next row chooses its second slot here. The slots are set before EnterSlotMode, which
    // would otherwise fall back to the first.
    if (g_keepColumn) {
        OptionsMenuItem::Select();
        if (m_row != nullptr && g_selectedSlot != kSlotRow)
            m_row->Deselect();
        SetChosen(m_slots[0], g_selectedSlot == kSlotFirst);
        SetChosen(m_slots[1], g_selectedSlot == kSlotSecond);
        EnterSlotMode();
    } else if (IsInSlotMode()) {
        OptionsMenuItem::Select();
        // EnterSlotMode would return early here, so the segment and the hints are renewed directly
        // after the base class has done its part.
        PlayAnimation(kActivatedSegment, false);
        ShowSlotHints();
    } else {
        OptionsMenuItem::Select();
        EnterSlotMode();
    }
}

void OptionsKeyBinding::Deselect()
{
    // Read before the base Deselect, which may change the animation the mode is read from. The
    // shared slot is left alone, since the next row may need it.
    const bool slotMode = IsInSlotMode();
    OptionsMenuItem::Deselect();
    SetChosen(m_slots[0], false);
    SetChosen(m_slots[1], false);
    if (slotMode)
        HideSlotHints();
}

bool OptionsKeyBinding::IsSelected() const
{
    return ButtonSelected(m_row) || ButtonSelected(m_slots[0]) || ButtonSelected(m_slots[1]);
}

void OptionsKeyBinding::Update(const UpdateInfo& info)
{
    if (hidden)
        return;
    OptionsMenuItem::Update(info);
    bool changed = false;
    for (size_t slot = 0; slot < 2; ++slot) {
        Indicator& indicator = *m_indicators[slot];
        // Placed after the base update, so the glyph follows where the slot is in this frame.
        if (m_slots[slot] != nullptr)
            indicator.SetPosition(Centre(m_slots[slot]->GetScreenRect()));
        indicator.Update(info.dt);
        // The last seen names start empty, so the first input found counts as a change, while a
        // row with no inputs keeps its placeholders.
        if (indicator.GetInputName() != m_lastSeen[slot]) {
            m_lastSeen[slot] = indicator.GetInputName();
            changed = true;
        }
    }
    if (!changed)
        return;
    // One changed slot hides the placeholders of both: with an input in the first slot alone, the
    // second shows neither placeholder nor glyph.
    for (const auto& sizes : m_placeholders)
        for (MenuItem* placeholder : sizes)
            if (placeholder != nullptr)
                placeholder->hidden = true;
}

// A placeholder missing from the layout counts as hidden, so a layout without them shows its
// glyphs at once.
bool OptionsKeyBinding::PlaceholdersHidden(size_t slot) const
{
    for (const MenuItem* placeholder : m_placeholders[slot])
        if (placeholder != nullptr && !placeholder->hidden)
            return false;
    return true;
}

void OptionsKeyBinding::Draw(DrawContext& context)
{
    if (hidden || disabled || clipped)
        return;
    OptionsMenuItem::Draw(context);
    // Waiting for the placeholders to go keeps a glyph from being drawn over one.
    for (size_t slot = 0; slot < 2; ++slot)
        if (PlaceholdersHidden(slot) && !GetShownInput(slot).empty())
            m_indicators[slot]->Draw(context);
}

} // namespace vek
