/*
 * Builds a yes or no question over an info screen and reports the choice as 1 or 0. The
 * constructor fills the labels and wires the buttons and the indicator bar, and copes with a
 * layout that lacks some of them. OnYes and OnNo both give their result through Answer before they
 * start to close the menu. Input, updates and drawing go to the info screen first and to the base
 * menu second.
 */
#include "game/menus/items/BuyMenu.h"

#include "engine/audio/ISoundPlayer.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/indicators/IndicatorBarEntry.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "engine/ui/widgets/Label.h"
#include "game/menus/crew/InfoScreen.h"
#include "game/menus/crew/StatusBar.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"

namespace vek {
namespace {

// Index of the abilities entry in the bar: SetEntries2 below gets cancel as 0 and abilities as 1.
constexpr size_t kAbilitiesEntry = 1;

} // namespace

BuyMenu::BuyMenu(MenuComponents* context, World& world, const_string_ref offer,
                 const std::string& genericHeaderId, const std::string& header,
                 const std::string& description, const std::string& reason)
    : Menu(context, kLayoutFile, kLayoutName),
      m_infoScreen(std::make_unique<InfoScreen>(context, world.GetSession()))
{
    m_infoScreen->BuildItemInfo(offer.str(), "", false);
    if (Label* label = FindChild<Label>("label_generic_header"))
        label->SetTextId(genericHeaderId);
    if (Label* label = FindChild<Label>("label_header"))
        label->SetText(header);
    if (Label* label = FindChild<Label>("label_description"))
        label->SetText(description);
    if (CompoundButton* yes = FindChild<CompoundButton>("compoundbutton_yes")) {
        yes->callback = [this] { OnYes(); };
        // Frozen, it keeps the focus and its click sound but calls nothing.
        yes->frozen = !reason.empty();
        yes->frozenInputAllowed = true;
        yes->clickCue = kBuyCue;
        navigation->SetFocus(FindChildByName("compoundbutton_yes"));
    }
    // The no button's cue is the cancel cue, which OnNo plays itself.
    if (CompoundButton* no = FindChild<CompoundButton>("compoundbutton_no")) {
        no->callback = [this] { OnNo(); };
        no->clickCue.clear();
    }
    if (IndicatorBar* bar = FindChild<IndicatorBar>("indicatorbar_bot")) {
        IndicatorBarEntry cancel = IndicatorBarEntry::MakeCancel([this] { OnNo(); });
        // OnNo plays the cancel sound for this entry too, so a cue of its own would sound twice.
        cancel.clickCue = std::string();
        bar->SetEntries2(cancel, IndicatorBarEntry("menu_info", "inventory_abilities", [this] { OnInfo(); }));
        // An offer counts as crew when the persona states hold its name; for any other offer the
        // abilities entry is hidden.
        const bool crewMember =
            world.GetSession().GetPersistent().PersonaStates.Find(offer.c_str()) != nullptr;
        bar->SetEntryHidden(kAbilitiesEntry, !crewMember);
    }
    if (!reason.empty())
        if (StatusBar* status = FindChild<StatusBar>("statusbar_top"))
            status->SetInfoText(reason);
}

BuyMenu::~BuyMenu() = default;

void BuyMenu::Answer(int32_t result)
{
    if (onResult)
        onResult(result);
}

void BuyMenu::OnYes()
{
    Answer(1);
    Close();
}

void BuyMenu::OnNo()
{
    Answer(0);
    MenuComponents* context = GetContext();
    if (context && context->soundPlayer && !context->cancelSound.empty())
        context->soundPlayer->Play(context->cancelSound, 0, fpVector3(), 1.0f, 1.0f);
    Close();
}

void BuyMenu::OnInfo()
{
    m_infoScreen->OpenPanelDetails();
}

bool BuyMenu::HandleInput(UserInput& input)
{
    // The answer is given: nothing may follow it during the outro.
    if (closed || IsClosing())
        return true;
    // The info screen is asked before the cancel check, so a cancel it handles itself does not
    // also answer no.
    if (m_infoScreen->HandleInput(input))
        return true;
    if (input.ConsumePressed("menu_cancel")) {
        OnNo();
        return true;
    }
    return Menu::HandleInput(input);
}

void BuyMenu::Update(const UpdateInfo& info)
{
    m_infoScreen->Update(info);
    Menu::Update(info);
}

void BuyMenu::Draw(DrawContext& context)
{
    m_infoScreen->Draw(context);
    // On the menu's own screen an open sub menu replaces the question; on other screens the base
    // menu is still drawn.
    if (context.screenIndex == screen && m_infoScreen->IsSubMenuOpen())
        return;
    Menu::Draw(context);
}

} // namespace vek
