/*
 * Presents the save slots of a ProfileList as buttons and turns a choice into a current profile or
 * an erased one. Each button is filled from its slot's record, while m_campaigns remembers which
 * slots have something to erase, so both must be refreshed when a record changes. Selecting goes
 * through SelectProfile, which writes the settings before telling the opener. Erasing takes three
 * steps: ConfirmErase opens the question, OnEraseAnswer marks the slot, and the next Update calls
 * EraseSlot. The column is placed again on each update and draw.
 */
#include "game/menus/profiles/ProfileMenu.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuInput.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/menus/frontend/LogoFade.h"
#include "game/menus/profiles/ProfileScrollArea.h"
#include "game/menus/profiles/ProfileSlotButton.h"
#include "game/session/saves/ProfileList.h"

#include <string>

namespace vek {
namespace {

// The same -1 that m_slotToErase starts with, so a fresh menu has nothing marked.
constexpr int kNoSlot = -1;
// Compared with the number the popup closes with. It is not interchangeable with kFocusYes, which
// is the value handed to ShowPopupYesNo for the starting focus.
constexpr int kYes = 1;
constexpr int32_t kFocusYes = 0;

// An unreadable save counts: it is there to erase.
bool HoldsCampaign(const ProfileSlot& slot)
{
    // The order matters: the header is consulted only when the save could be read.
    return !slot.IsReadable() || !slot.header.NewCampaignPending;
}

void SetLabelText(ProfileSlotButton& slot, const char* part, const std::string& text)
{
    if (Label* label = slot.FindChild<Label>(part))
        label->SetText(text);
}

void SetLabelTextId(ProfileSlotButton& slot, const char* part, const std::string& id)
{
    if (Label* label = slot.FindChild<Label>(part))
        label->SetTextId(id);
}

// The localised name of the campaign's difficulty; empty when the table no longer has it.
void ShowCampaignDifficulty(ProfileSlotButton& slot, const std::string& difficulty)
{
    const DifficultyDefinition* definition = DifficultyDefinition::GetTable().FindRecord(difficulty);
    if (definition)
        SetLabelTextId(slot, "label_difficulty", definition->GetLocalizedNameId());
    else
        SetLabelText(slot, "label_difficulty", "");
}

} // namespace

ProfileMenu::ProfileMenu(MenuComponents* context, ProfileList& profiles)
    : Menu(context, kLayoutFile, kLayoutName), m_profiles(profiles),
      m_indicatorBar(FindChild<IndicatorBar>("indicatorbar_bot")),
      m_scrollArea(std::dynamic_pointer_cast<ProfileScrollArea>(FindChildByName(kScrollAreaName)))
{
    for (int i = 0; i < ProfileList::kSlotCount; ++i) {
        // Kept as a bit per slot so that Update can ask each frame without judging the record
        // again; EraseSlot has to renew it.
        m_campaigns.set(static_cast<size_t>(i), HoldsCampaign(m_profiles.GetSlot(i)));
        AddSlot(i);
    }
    // The slots must exist by now, since SelectIndex ignores an index without a child.
    if (m_scrollArea) {
        m_scrollArea->inputLocked = true;
        m_scrollArea->navigation->Reselect();
        m_scrollArea->SelectIndex(m_profiles.GetCurrentIndex());
    }
    // The order of the entries is fixed by kCancelEntry and kEraseEntry: Update hides and shows
    // them by those positions.
    if (m_indicatorBar)
        m_indicatorBar->SetEntries3(
            IndicatorBarEntry::MakeCancel([this] { Back(); }),
            IndicatorBarEntry("menu_sell", "menu_profile_erase", [this] { ConfirmErase(); }),
            IndicatorBarEntry("menu_accept", "menu_profile_select", [this] { SelectFocused(); }));
    // Titles and the texts of unreadable slots are stored as finished strings, so a new language
    // means filling the slots again.
    if (LocalizationHandler* texts = LocalizationHandler::Instance())
        m_languageChanged = texts->GetLanguageChangedEvent().Connect([this] { FillSlots(); });
}

ProfileMenu::~ProfileMenu() = default;

void ProfileMenu::AddSlot(int index)
{
    if (!m_scrollArea)
        return;
    auto slot =
        std::make_shared<ProfileSlotButton>(GetContext(), m_scrollArea.get(), kLayoutFile, kSlotSprite);
    // Stored before FillSlot runs, because that looks the button up here and returns when it finds
    // null.
    m_slots[static_cast<size_t>(index)] = slot;
    const fpRect& area = m_scrollArea->GetRect();
    // The indicator bar's height is taken off first, so the column is centred in the space that
    // remains.
    const float height = area.height - (m_indicatorBar ? m_indicatorBar->GetScreenRect().height : 0.0f);
    const fpRect own = slot->GetRect();
    const auto count = static_cast<float>(ProfileList::kSlotCount);
    // With an area 700 high, a bar of 100 and three slots of 150, the margin is (600 - 450) / 2 =
    // 75 and the slots start at 75, 225 and 375.
    slot->SetRect(fpRect((area.width - own.width) / 2.0f,
                         static_cast<float>(index) * own.height + (height - count * own.height) / 2.0f,
                         own.width, own.height));
    FillSlot(index);
    slot->callback = [this, index] { SelectProfile(index); };
    m_scrollArea->AddChild(slot);
}

void ProfileMenu::FillSlot(int index)
{
    ProfileSlotButton* slot = m_slots[static_cast<size_t>(index)].get();
    if (!slot)
        return;
    const ProfileSlot& record = m_profiles.GetSlot(index);
    // The exact opposite of HoldsCampaign, so a slot described as empty is also one that offers no
    // erasing. Each path through this method writes all three labels, because a refilled button
    // would otherwise keep the former campaign's text.
    if (record.IsReadable() && record.header.NewCampaignPending) {
        SetLabelTextId(*slot, "label_header", "menu_profile_slot_empty_header");
        SetLabelTextId(*slot, "label_time", "menu_profile_slot_empty_details");
        SetLabelText(*slot, "label_difficulty", "");
        return;
    }
    // Slots count from 0 but are shown from 1: index 0 reads as profile 1.
    const std::string title =
        LocalizationHandler::LineOrKey("menu_profile_header") + " " + std::to_string(index + 1);
    if (record.IsReadable()) {
        SetLabelText(*slot, "label_header", title);
        SetLabelText(*slot, "label_time", record.FormatPlayTime());
        ShowCampaignDifficulty(*slot, record.header.Difficulty);
    } else {
        SetLabelText(*slot, "label_header",
                     title + " - " + LocalizationHandler::LineOrKey("menu_profile_header_corrupt"));
        SetLabelText(*slot, "label_time", LocalizationHandler::LineOrKey("menu_profile_corrupt_desc"));
        SetLabelText(*slot, "label_difficulty", "");
    }
}

void ProfileMenu::FillSlots()
{
    for (int i = 0; i < ProfileList::kSlotCount; ++i)
        FillSlot(i);
}

int ProfileMenu::GetFocusedIndex() const
{
    return m_scrollArea ? m_scrollArea->navigation->GetFocusedIndex() : kNoSlot;
}

void ProfileMenu::SelectProfile(int index)
{
    // The range check also covers the -1 that SelectFocused passes on when nothing has the focus.
    if (index < 0 || index >= ProfileList::kSlotCount || index != GetFocusedIndex())
        return;
    m_profiles.SelectProfile(index);
    SettingsHandler& settings = *SettingsHandler::Instance();
    // Both settings are written before OnSelect, so the opener finds them ready.
    // "Game.LoadSaveGame" is 1 for a slot marked in m_campaigns and 0 for one still waiting for a
    // new campaign.
    settings.Set("Game.SaveGame", Variant(ProfileList::FileName(index)));
    settings.Set("Game.LoadSaveGame", Variant(int32_t(HasCampaign(index))));
    if (OnSelect)
        OnSelect();
}

void ProfileMenu::SelectFocused()
{
    SelectProfile(GetFocusedIndex());
}

void ProfileMenu::Back()
{
    if (const MenuComponents* context = GetContext())
        context->PlayCancelCue();
    if (OnBack)
        OnBack();
}

void ProfileMenu::ConfirmErase()
{
    const std::shared_ptr<BasicPopup> popup = ShowPopupYesNo(
        LocalizationHandler::LineOrKey("popup_confirm_erase_profile_title"),
        LocalizationHandler::LineOrKey("popup_confirm_erase_profile_text"), kFocusYes, kEraseConfirmDelay);
    m_eraseAnswer = popup->ClosedEvent().Connect(this, &ProfileMenu::OnEraseAnswer);
}

void ProfileMenu::OnEraseAnswer(int button)
{
    // The slot is the one focused when the answer arrives. Any other answer leaves the mark as it
    // is.
    if (button == kYes)
        m_slotToErase = GetFocusedIndex();
}

void ProfileMenu::EraseSlot(int index)
{
    if (index < 0 || index >= ProfileList::kSlotCount)
        return;
    // A file that could not be erased keeps its slot as it was.
    m_profiles.EraseProfile(index);
    // Judged from the record as it stands after the attempt, not assumed empty, so a failed erase
    // keeps both the bit and the texts.
    m_campaigns.set(static_cast<size_t>(index), HoldsCampaign(m_profiles.GetSlot(index)));
    FillSlot(index);
    // This is the menu's own navigation, not the area's: the focus returns to the column, and the
    // choice of slot inside it is not set here.
    if (m_scrollArea)
        navigation->SetFocus(m_scrollArea);
}

void ProfileMenu::LayoutSlots()
{
    if (!m_scrollArea)
        return;
    const fpRect& menu = GetRect();
    fpRect rect = m_scrollArea->GetRect();
    // The centre is relative to the menu's left edge. With the menu at 100, a centre of 500 and an
    // area 400 wide, x becomes 100 + 500 - 200 = 400.
    rect.x = menu.x + LogoFade::GetMenuCentreX(menu) - rect.width / 2.0f;
    m_scrollArea->SetRect(rect);
}

bool ProfileMenu::HandleInput(UserInput& input)
{
    if (IsClosing())
        return true;
    // Cancel is taken before the menu's items see the input, so none of them can act on the same
    // press.
    if (IsMenuCancelPressed(input)) {
        Back();
        return true;
    }
    return Menu::HandleInput(input);
}

void ProfileMenu::Update(const UpdateInfo& info)
{
    if (m_indicatorBar) {
        // The range is tested before HasCampaign because the bitset's test throws on an index past
        // its size, and a focus of -1 would become a huge one.
        const int focused = GetFocusedIndex();
        m_indicatorBar->SetEntryHidden(
            kEraseEntry, !(focused >= 0 && focused < ProfileList::kSlotCount && HasCampaign(focused)));
        // Cancel is shown only while the menu is on the touch screen.
        m_indicatorBar->SetEntryInvisible(kCancelEntry, screen != Screen::GetTouchScreenIndex());
    }
    if (m_slotToErase != kNoSlot) {
        const int index = m_slotToErase;
        // The mark is cleared before the erase, so one answer leads to a single attempt even when
        // the file stays.
        m_slotToErase = kNoSlot;
        EraseSlot(index);
    }
    // Placed before the base update, so the children are updated with the area's new rectangle.
    LayoutSlots();
    Menu::Update(info);
}

void ProfileMenu::Draw(DrawContext& context)
{
    // Repeated here so that a menu rectangle changed since the last update does not draw the
    // column at its old place.
    LayoutSlots();
    Menu::Draw(context);
}

} // namespace vek
