/*
 * Builds a column of slot buttons from the difficulty table and keeps a separate description panel
 * in step with the focused one. The constructor fills m_listed, which turns a slot position back
 * into a table index; the focus, the panel and the reported name go through it. Update compares
 * the focused slot with m_shownSlot and refills the panel when they differ. A slot press or the
 * accept entry ends in SelectFocused, which hands the name to OnSelect. The panel is not a child
 * of the menu, so input, updates and drawing are passed to it by hand.
 */
#include "game/menus/profiles/DifficultyMenu.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuInput.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/menus/profiles/DifficultyMenuSub.h"
#include "game/menus/profiles/ProfileScrollArea.h"
#include "game/menus/profiles/ProfileSlotButton.h"

namespace vek {

DifficultyMenu::DifficultyMenu(MenuComponents* context, bool cancelAllowed,
                               const std::string& initialDifficulty)
    : DifficultyMenu(context, cancelAllowed, initialDifficulty, DifficultyDefinition::GetTable())
{
}

DifficultyMenu::DifficultyMenu(MenuComponents* context, bool cancelAllowed,
                               const std::string& initialDifficulty,
                               const DefinitionTable<DifficultyDefinition>& difficulties)
    : Menu(context, kLayoutFile, kLayoutName), m_difficulties(difficulties),
      m_panel(std::make_shared<DifficultyMenuSub>(context, difficulties)),
      m_scrollArea(FindChild<ProfileScrollArea>(kScrollAreaName)), m_cancelAllowed(cancelAllowed)
{
    int initialSlot = 0;
    for (size_t i = 0; i < m_difficulties.GetCount(); ++i) {
        const DifficultyDefinition& difficulty = *m_difficulties.GetAt(i);
        if (difficulty.IsHidden())
            continue;
        // Taken before the push, so it is the index the new entry gets: with table row 1 hidden,
        // row 2 lands at position 1.
        const size_t position = m_listed.size();
        m_listed.push_back(i);
        AddSlot(difficulty, position);
        if (difficulty.GetName().view() == initialDifficulty) {
            // Fills the panel before the first update; without a match it waits for that update to
            // show the focused slot.
            m_panel->ShowDifficulty(difficulty);
            initialSlot = static_cast<int>(position);
        }
    }
    // Comes after the loop because SelectIndex ignores an index that has no child yet.
    if (m_scrollArea) {
        m_scrollArea->navigation->Reselect();
        m_scrollArea->SelectIndex(initialSlot);
    }
    SetUpIndicatorBar();
    // Forgetting the shown slot makes the next update fill the panel again. The panel needs this
    // because its penalty caption is a finished string, put together in the language of that
    // moment.
    if (LocalizationHandler* texts = LocalizationHandler::Instance())
        m_languageChanged = texts->GetLanguageChangedEvent().Connect([this] { m_shownSlot = -1; });
}

DifficultyMenu::~DifficultyMenu() = default;

void DifficultyMenu::AddSlot(const DifficultyDefinition& difficulty, size_t position)
{
    if (!m_scrollArea)
        return;
    auto slot = std::make_shared<ProfileSlotButton>(GetContext(), m_scrollArea, kLayoutFile, kSlotSprite);
    const fpRect& area = m_scrollArea->GetRect();
    const fpRect own = slot->GetRect();
    // Centred across the area and stacked by whole slot heights: with slots 100 high, position 0
    // gets y = 0 + 50 + 37 = 87 and position 1 gets 187.
    slot->SetRect(fpRect((area.width - own.width) / 2.0f,
                         static_cast<float>(position) * own.height + own.height / 2.0f + kSlotTop, own.width,
                         own.height));
    const MenuDefinition* options = MenuDefinition::GetDefault();
    slot->delayedPress = options && options->LateScrollButtonsActive;
    if (Label* name = slot->FindChild<Label>("label_header"))
        name->SetTextId(difficulty.GetLocalizedNameId());
    if (!difficulty.GetIcon().empty())
        slot->SetIcon(difficulty.GetIcon().str());
    // Captures the slot position, not the table index; m_listed does the translation later.
    slot->callback = [this, position] { OnSlotActivated(static_cast<int>(position)); };
    m_scrollArea->AddChild(slot);
}

void DifficultyMenu::SetUpIndicatorBar()
{
    IndicatorBar* bar = FindChild<IndicatorBar>("indicatorbar_bot");
    if (!bar)
        return;
    std::vector<IndicatorBarEntry> entries;
    if (m_cancelAllowed)
        entries.push_back(IndicatorBarEntry::MakeCancel([this] { Back(); }));
    entries.emplace_back("menu_accept", "menu_difficulty_select", [this] { SelectFocused(); });
    bar->SetEntryList(entries);
}

int DifficultyMenu::GetFocusedSlot() const
{
    const int focused = m_scrollArea ? m_scrollArea->navigation->GetFocusedIndex() : -1;
    // An index beyond the listed difficulties counts as no focus, so callers may index m_listed
    // with whatever is not negative.
    return focused >= 0 && focused < static_cast<int>(m_listed.size()) ? focused : -1;
}

void DifficultyMenu::OnSlotActivated(int position)
{
    // A press on a slot without the focus reports nothing, so the name sent is that of the slot
    // the panel describes.
    if (position == GetFocusedSlot())
        SelectFocused();
}

std::string DifficultyMenu::GetFocusedName() const
{
    const int focused = GetFocusedSlot();
    return focused >= 0 ? m_difficulties.GetAt(m_listed[static_cast<size_t>(focused)])->GetName().str()
                        : std::string();
}

void DifficultyMenu::SelectFocused()
{
    if (const std::string name = GetFocusedName(); !name.empty() && OnSelect)
        OnSelect(name);
}

void DifficultyMenu::Back()
{
    if (const MenuComponents* context = GetContext())
        context->PlayCancelCue();
    if (OnBack)
        OnBack();
}

bool DifficultyMenu::HandleInput(UserInput& input)
{
    // Input is swallowed while the menu closes, so a late press cannot report a second choice or
    // go back twice.
    if (IsClosing())
        return true;
    if (m_cancelAllowed && IsMenuCancelPressed(input)) {
        Back();
        return true;
    }
    // The panel sees the input first, but its result is not used: the menu handles the same input
    // either way.
    m_panel->HandleInput(input);
    return Menu::HandleInput(input);
}

void DifficultyMenu::Update(const UpdateInfo& info)
{
    // When the focus is lost, -1 is remembered but the panel keeps its last description; focusing
    // a slot again then refills it.
    if (const int focused = GetFocusedSlot(); focused != m_shownSlot) {
        m_shownSlot = focused;
        if (focused >= 0)
            m_panel->ShowDifficulty(*m_difficulties.GetAt(m_listed[static_cast<size_t>(focused)]));
    }
    m_panel->Update(info);
    Menu::Update(info);
}

void DifficultyMenu::Draw(DrawContext& context)
{
    // Drawn on screen 0 alone, and before the menu, so the menu's own parts come out on top.
    if (context.screenIndex == 0)
        m_panel->Draw(context);
    Menu::Draw(context);
}

} // namespace vek
