#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/ui/menus/Menu.h"

#include <array>
#include <bitset>
#include <functional>
#include <memory>

namespace vek {

class IndicatorBar;
class ProfileList;
class ProfileScrollArea;
class ProfileSlotButton;

// The three save profiles as slot buttons: choosing the focused one makes it current and hands on to the
// opener's load flow; erasing one asks first. Opens focused on the profile list's current profile. The
// popup's answer only marks the slot, and the next update erases it, so no slot changes from inside a
// popup callback. Main thread only.
class ProfileMenu : public Menu
{
public:
    static constexpr const char* kLayoutFile = "Menus/main_menus";
    static constexpr const char* kLayoutName = "menu_profile";
    static constexpr const char* kScrollAreaName = "profilescrollarea_profiles";
    static constexpr const char* kSlotSprite = "profile_slot";
    // Seconds "yes" stays frozen in the erase question.
    static constexpr float kEraseConfirmDelay = 2.0f;
    // The indicator bar's entries.
    static constexpr size_t kCancelEntry = 0;
    static constexpr size_t kEraseEntry = 1;

    // The profiles must outlive the menu.
    ProfileMenu(MenuComponents* context, ProfileList& profiles);
    ~ProfileMenu() override;

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    // Acts only on the focused slot: makes it current, sets "Game.SaveGame" and "Game.LoadSaveGame", then
    // calls OnSelect. A click on another slot does nothing; it moves the focus there first.
    void SelectProfile(int index);
    void SelectFocused();
    // Plays the cancel cue, then calls OnBack.
    void Back();
    // Asks whether to erase the focused slot, "yes" focused and frozen for a moment.
    void ConfirmErase();

    // Set by the opener; empty ones do nothing.
    std::function<void()> OnSelect;
    std::function<void()> OnBack;

    // Null when the layout has none.
    ProfileScrollArea* GetScrollArea() const { return m_scrollArea.get(); }
    IndicatorBar* GetIndicatorBar() const { return m_indicatorBar; }
    // Null without a scroll area.
    ProfileSlotButton* GetSlot(int index) const { return m_slots.at(static_cast<size_t>(index)).get(); }
    // The slot whose save is there to erase: a campaign, or an unreadable file.
    bool HasCampaign(int index) const { return m_campaigns.test(static_cast<size_t>(index)); }
    // -1 when none is marked.
    int GetSlotToErase() const { return m_slotToErase; }

private:
    void AddSlot(int index);
    void FillSlot(int index);
    void FillSlots();
    void OnEraseAnswer(int button);
    void EraseSlot(int index);
    // Keeps the column of slots on the menu's column beside the logo.
    void LayoutSlots();
    int GetFocusedIndex() const;

    ProfileList& m_profiles;
    IndicatorBar* m_indicatorBar = nullptr;
    std::shared_ptr<ProfileScrollArea> m_scrollArea;
    std::array<std::shared_ptr<ProfileSlotButton>, 3> m_slots;
    std::bitset<3> m_campaigns;
    int m_slotToErase = -1;
    ConnectionHandle m_eraseAnswer;
    ConnectionHandle m_languageChanged;
};

} // namespace vek
