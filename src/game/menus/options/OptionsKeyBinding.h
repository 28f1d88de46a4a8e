#pragma once

#include "game/menus/options/OptionsMenuItem.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vek {

class Button;
class Indicator;
class IndicatorBar;

// The row of one rebindable action: its "button_item", and two slot buttons that show the first and the
// second input bound to the action for the kind of device in use. Focus puts the row in slot mode (its
// segment "activated"), where left and right choose a slot, accept asks for a new input in it and info
// clears it. The row only asks; the request function does the capture and the rewrite. Main thread only.
class OptionsKeyBinding : public OptionsMenuItem
{
public:
    static constexpr const char* kSpriteName = "options_key_binding";
    static constexpr const char* kActivatedSegment = "activated";

    // What the request function is asked for.
    enum RequestType : int32_t
    {
        kSetFirst = 0,
        kSetSecond = 1,
        kClearFirst = 2,
        kClearSecond = 3,
    };
    // The selected slot shared by every row: the row button, or a slot button.
    enum SlotType : int32_t
    {
        kSlotRow = 0,
        kSlotFirst = 1,
        kSlotSecond = 2,
    };

    // (request, action, the input the slot shows or empty).
    using RequestFunction = std::function<void(int32_t, const std::string&, const std::string&)>;

    // The context must not be null. indicatorBar: the options menu's, whose entries 2 and 3 take the slot
    // hints; may be null. The request function may be empty.
    OptionsKeyBinding(MenuComponents* context, const std::string& labelTextId,
                      const std::string& descriptionTextId, std::string action, RequestFunction request,
                      IndicatorBar* indicatorBar);
    ~OptionsKeyBinding() override;

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;
    bool IsSelected() const override;
    void Select() override;
    void Deselect() override;
    void Refresh() override {}

    void EnterSlotMode();
    // The click callbacks of the row button and the two slot buttons.
    void OnRowActivated();
    void OnSet1Activated();
    void OnSet2Activated();
    // The accept and info hints.
    void AcceptSlot();
    void ClearSlot();
    void ShowSlotHints();
    void HideSlotHints();

    bool IsInSlotMode() const;
    const std::string& GetAction() const { return m_action; }
    // The input a slot shows (0 the first), empty for an empty slot.
    const std::string& GetShownInput(size_t slot) const;
    Button* GetRowButton() const { return m_row; }
    Button* GetSlotButton(size_t slot) const { return m_slots[slot]; }
    const Indicator& GetIndicator(size_t slot) const { return *m_indicators[slot]; }

    // The state every row shares; building or destroying a row resets it.
    static int32_t GetSelectedSlot();
    // Set while moving up or down from a chosen slot, so the next row focused takes the same slot.
    static bool IsKeepingColumn();

private:
    // Selects and toggles the chosen slot button, deselecting and clearing the other.
    void ChooseSlot(size_t slot);
    void OnSlotActivated(size_t slot);
    bool HandleSlotModeInput(UserInput& input);
    // The three placeholder labels of a slot are all hidden (or missing).
    bool PlaceholdersHidden(size_t slot) const;

    std::string m_action;
    RequestFunction m_request;
    IndicatorBar* m_indicatorBar;
    Button* m_row = nullptr;
    std::array<Button*, 2> m_slots{};
    std::array<std::unique_ptr<Indicator>, 2> m_indicators;
    // By slot: big, medium and small.
    std::array<std::array<MenuItem*, 3>, 2> m_placeholders{};
    std::array<std::string, 2> m_lastSeen;
};

} // namespace vek
