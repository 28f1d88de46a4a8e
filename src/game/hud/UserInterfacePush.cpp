// The operations through which simulators, scripts and widgets push to the HUD, and the openers of its
// modal menus.
#include "game/hud/UserInterface.h"

#include "engine/foundation/settings/LogHandler.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/hud/BannerQueue.h"
#include "game/hud/GameUIComponents.h"
#include "game/hud/StatusUI.h"
#include "game/hud/TalkUI.h"
#include "game/hud/tactics/TacticsUI.h"
#include "game/menus/inventory/InventoryMenu.h"
#include "game/menus/inventory/LoadoutMenu.h"
#include "game/menus/items/BuyMenu.h"
#include "game/menus/items/LootMenu.h"
#include "game/menus/mission/ExperienceMenu.h"
#include "game/menus/mission/InfoCardMenu.h"
#include "game/menus/mission/MissionObjectivesMenu.h"
#include "game/menus/mission/MissionSummaryMenu.h"
#include "game/menus/profiles/DifficultyMenu.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"

#include <boost/algorithm/string/join.hpp>

#include <algorithm>

namespace vek {
namespace {

// The hint panel's hint stands at the left of its text.
constexpr int32_t kHintAlignment = 3;
// Layout modes of the hint panel.
constexpr int32_t kHintsInAColumn = 0;
constexpr int32_t kHintsAtTheRight = 2;
constexpr int32_t kHintsAtTheirPlaces = 3;
constexpr int32_t kHintsOnTheAnchor = 4;
// Style 0 switches a hint at once and any other value fades it; ShowHintText uses this one because
// its callers name no style.
constexpr int32_t kHintFadeStyle = 1;

} // namespace

// True needs both a status screen and a new entry, so false also comes back before CreateScreens,
// when nothing was stored. The objective pushes that follow keep the same rule: without the screen
// a call is dropped, not queued, and must be made again once the screen exists.
bool UserInterface::SetObjectiveEntry(int32_t id, const std::string& name, const std::string& textId,
                                      const std::string& icon, int32_t count, int32_t target)
{
    return m_status && m_status->SetObjective(id, name, textId, icon, count, target);
}

void UserInterface::CompleteObjectiveEntry(const std::string& name)
{
    if (m_status)
        m_status->CompleteObjective(name);
}

void UserInterface::ClearObjectiveEntries()
{
    if (m_status)
        m_status->FadeOutObjectives();
}

void UserInterface::PlayObjectiveEffect(const std::string& effect, const std::string& entry)
{
    if (m_status)
        m_status->PlayObjectiveEffect(effect, entry);
}

void UserInterface::RelayoutObjectives()
{
    if (m_status)
        m_status->RelayoutObjectives();
}

void UserInterface::KeepStatusVisible()
{
    if (m_status)
        m_status->KeepVisible();
}

void UserInterface::ShowHintText(const std::string& action, const std::string& text, bool remember,
                                 float duration)
{
    ShowHintPanel(action, text, fpVector2(), remember, kHintFadeStyle, kHintsInAColumn, duration);
}

void UserInterface::ShowHintTextWithStyle(const std::string& action, const std::string& text, int32_t style,
                                          bool remember, float duration)
{
    ShowHintPanel(action, text, fpVector2(), remember, style, kHintsInAColumn, duration);
}

void UserInterface::ShowHintTextWithButtons(const std::vector<std::string>& actions, const std::string& text,
                                            const int32_t& display, int32_t flag, float duration)
{
    // Joins the alternatives into one action string: {"a", "b"} gives "a/b", a single action stays
    // as it is and an empty list gives an empty string. A negative flag remembers the text just as
    // 1 does.
    ShowHintTextWithStyle(boost::algorithm::join(actions, "/"), text, display, flag != 0, duration);
}

// The single-hint calls above all end here. The hint is wrapped in a list of one, so it enters the
// buttons screen the same way as the simulators' own lists.
void UserInterface::ShowHintPanel(const std::string& action, const std::string& text,
                                  const fpVector2& position, bool remember, int32_t style, int32_t mode,
                                  float duration)
{
    ButtonHint hint;
    hint.label = text;
    hint.action = action;
    hint.alignment = kHintAlignment;
    hint.position = position;
    // Replaces the whole list, so GetHints shows just the latest hint pushed this way; the list
    // calls below hand theirs on without touching m_hints.
    m_hints = {hint};
    // Stands before the check for the buttons screen, so the world gets the text even while that
    // screen does not exist. With remember off the earlier text stays; it is not cleared here.
    if (remember)
        m_world.HintText = text;
    if (!m_buttons)
        return;
    // Zero and negative durations mean the same: the hint goes out without a time of its own.
    if (duration > 0.0f)
        m_buttons->SetHintsWithStyleAndDuration(m_hints, mode, style, duration);
    else
        m_buttons->SetHintsWithStyle(m_hints, mode, style);
}

void UserInterface::ShowButtonHints(const std::vector<ButtonHint>& hints, int32_t mode, int32_t style)
{
    if (m_buttons)
        m_buttons->SetHintsWithStyle(hints, mode, style);
}

void UserInterface::ShowButtonHintsAt(const std::vector<ButtonHint>& hints, const fpVector2& position,
                                      int32_t style)
{
    if (!m_buttons)
        return;
    // The anchor is state of the buttons screen rather than part of the list, so it is set before
    // the hints that are laid out on it.
    m_buttons->SetAnchor(position);
    m_buttons->SetHintsWithStyle(hints, kHintsOnTheAnchor, style);
}

void UserInterface::ShowControlHints(const std::vector<ButtonHint>& hints)
{
    if (m_buttons)
        m_buttons->SetHints(hints, kHintsAtTheRight);
}

void UserInterface::ShowActionHints(const std::vector<ButtonHint>& hints, int32_t style)
{
    if (m_buttons)
        m_buttons->SetHintsWithStyle(hints, kHintsAtTheirPlaces, style);
}

void UserInterface::ShowBanner(const std::string& id, const std::string& title, const std::string& text)
{
    if (m_banners)
        m_banners->Show(id, title, text);
}

void UserInterface::HideBanner(const std::string& id)
{
    if (m_banners)
        m_banners->Remove(id);
}

void UserInterface::ClearBanners()
{
    if (m_banners)
        m_banners->Clear();
}

bool UserInterface::IsBannerActive(const std::string& id) const
{
    return m_banners && m_banners->Contains(id);
}

void UserInterface::SetTurnText(const std::string& faction)
{
    if (m_tactics)
        m_tactics->SetTurnText(faction);
}

void UserInterface::FlashCrewName()
{
    if (m_tactics)
        m_tactics->FlashCrewName();
}

void UserInterface::FlashActionDescription()
{
    if (m_tactics)
        m_tactics->FlashActionDescription();
}

void UserInterface::RefreshActions(bool resetHighlight)
{
    if (m_tactics)
        m_tactics->RefreshActions(resetHighlight);
}

// False has two causes the caller cannot tell apart: there is no tactics screen yet, or no icon
// shows the action.
bool UserInterface::AddActionIconEffect(const std::string& action, const std::string& effect, bool force)
{
    return m_tactics && m_tactics->PlayIconEffect(action, effect, force);
}

bool UserInterface::SelectAction(const std::string& action)
{
    return m_tactics && m_tactics->SelectActionByName(action);
}

void UserInterface::SetActionBarEntryToggled(bool toggled)
{
    if (m_tactics)
        m_tactics->SetActionEntryToggled(toggled);
}

// The callback goes to the tactics screen and no copy stays here. Set before CreateScreens it is
// lost, so it has to be set once the screens are made. The same holds for the other action
// callbacks and for those of the talk screen below.
void UserInterface::SetOnCrewSelected(CrewSelectedCallback callback)
{
    if (m_tactics)
        m_tactics->SetOnCrewSelected(std::move(callback));
}

void UserInterface::SetOnActionChosen(ActionChosenCallback callback)
{
    if (m_tactics)
        m_tactics->SetOnActionChosen(std::move(callback));
}

void UserInterface::SetOnActionSelectionChanged(ActionSelectionCallback callback)
{
    // Despite the method's name this fills the cancel callback, and SetOnActionHover fills the
    // confirm callback; match them by these calls, not by their names.
    if (m_tactics)
        m_tactics->SetOnActionCancel(std::move(callback));
}

void UserInterface::SetOnActionHover(ActionHoverCallback callback)
{
    if (m_tactics)
        m_tactics->SetOnActionConfirm(std::move(callback));
}

void UserInterface::SetOnTalkAdvance(std::function<bool(int32_t)> callback)
{
    // A plain assignment: a new callback replaces the previous one, and an empty function removes
    // it.
    if (m_talk)
        m_talk->onAdvance = std::move(callback);
}

void UserInterface::SetOnTalkSkip(std::function<void()> callback)
{
    if (m_talk)
        m_talk->onSkip = std::move(callback);
}

void UserInterface::ResetTalk()
{
    if (m_talk)
        m_talk->Reset();
}

bool UserInterface::IsTalkTyping() const
{
    return m_talk && m_talk->IsTyping();
}

bool UserInterface::IsMiniMapAvailable() const
{
    return m_tactics && m_tactics->IsMiniMapAvailable();
}

bool UserInterface::IsMiniMapCompact() const
{
    return m_tactics && m_tactics->IsMiniMapCompact();
}

bool UserInterface::IsMiniMapOpen() const
{
    return m_tactics && m_tactics->IsMiniMapOpen();
}

bool UserInterface::IsMiniMapPanning() const
{
    return m_tactics && m_tactics->IsMiniMapPanning();
}

void UserInterface::ShowInfoCards(const std::string& setName)
{
    // The info cards are a member of their own and not a slot, so showing a set does not go
    // through Fill and finishes no open menu here.
    if (m_infoCards)
        m_infoCards->ShowCards(setName);
}

// Call the menu openers only after CreateScreens: they pass m_components as a plain pointer, which
// is null until then, and unlike the pushes above they do not test for it. The pointer gives the
// menu no share in the ownership, so the components must outlive it.
void UserInterface::OpenLootMenu(std::shared_ptr<const LootList> loot, std::function<void()> onClosed)
{
    auto menu = std::make_shared<LootMenu>(m_components.get(), std::move(loot));
    // Set before Fill, because the move into the slot leaves the local pointer empty; the same
    // order holds in the other openers.
    menu->onClosed = std::move(onClosed);
    m_slots.Fill(ModalSlot::Loot, std::move(menu));
}

void UserInterface::OpenMissionSummary(const MissionSummaryValues& values, std::function<void()> onClosed)
{
    auto menu = std::make_shared<MissionSummaryMenu>(m_components.get(), values);
    menu->onClosed = std::move(onClosed);
    m_slots.Fill(ModalSlot::Summary, std::move(menu));
}

void UserInterface::OpenExperienceMenu(int32_t objectiveExperience, int32_t lootExperience,
                                       int32_t difficultyBonus, std::function<void()> onClosed)
{
    auto menu = std::make_shared<ExperienceMenu>(m_components.get(), m_world, objectiveExperience,
                                                 lootExperience, difficultyBonus);
    menu->onClosed = std::move(onClosed);
    m_slots.Fill(ModalSlot::Experience, std::move(menu));
}

void UserInterface::OpenLoadoutMenu(int32_t rowCount, std::function<void()> onConfirmed,
                                    std::function<void()> onCancelled)
{
    auto menu = std::make_shared<LoadoutMenu>(m_components.get(), m_world.GetSession(), rowCount);
    menu->onConfirmed = std::move(onConfirmed);
    menu->onCancelled = std::move(onCancelled);
    m_slots.Fill(ModalSlot::Loadout, std::move(menu));
}

void UserInterface::OpenObjectivesMenu(std::function<void()> onAccept, std::function<void()> onCancel)
{
    auto menu = std::make_shared<MissionObjectivesMenu>(m_components.get(), m_world.GetSession());
    menu->onAccept = std::move(onAccept);
    menu->onCancel = std::move(onCancel);
    // Weak: the label belongs to this menu, which may be gone by the time a difficulty is chosen.
    menu->onDifficulty = [this, objectives = std::weak_ptr<MissionObjectivesMenu>(menu)] {
        // The difficulty menu has a slot of its own, so filling it leaves the objectives menu in
        // place. A shared pointer captured here would also make the objectives menu own itself
        // through onDifficulty, and it would never be freed.
        OpenDifficultyMenu(true, [objectives] {
            // Locking holds the menu for the length of the update. When it is already gone the
            // difficulty has still been stored, and just the label is skipped.
            if (const std::shared_ptr<MissionObjectivesMenu> open = objectives.lock())
                open->UpdateDifficultyLabel();
        });
    };
    m_slots.Fill(ModalSlot::Objectives, std::move(menu));
}

void UserInterface::OpenDifficultyMenu(bool cancelAllowed, std::function<void()> onChosen)
{
    auto menu = std::make_shared<DifficultyMenu>(m_components.get(), cancelAllowed,
                                                 m_world.GetSession().GetPersistent().Difficulty);
    // The callback moves into the menu's own OnSelect and lives as long as that does.
    // OnDifficultyChosen gets a reference to it, so the menu has to stay alive until that call
    // returns, although the call itself closes the menu.
    menu->OnSelect = [this, onChosen = std::move(onChosen)](const std::string& name) {
        OnDifficultyChosen(name, onChosen);
    };
    // Going back stores nothing and does not run onChosen.
    menu->OnBack = [this] { CloseDifficultyMenu(); };
    m_slots.Fill(ModalSlot::Difficulty, std::move(menu));
}

void UserInterface::CloseDifficultyMenu()
{
    // The local pointer keeps the menu alive throughout Close, even if closing makes the slot let
    // go of it. With the slot empty the call does nothing.
    if (const std::shared_ptr<Menu> menu = m_slots.Get(ModalSlot::Difficulty))
        menu->Close();
}

void UserInterface::OnDifficultyChosen(const std::string& name, const std::function<void()>& onChosen)
{
    // Closing comes first for two reasons: an empty or unknown name still closes the menu, and a
    // menu that onChosen opens in the same slot is not the one closed here.
    CloseDifficultyMenu();
    if (name.empty())
        return;
    const std::optional<size_t> index = DifficultyDefinition::GetTable().FindIndex(name);
    // A campaign of an unknown difficulty could not be saved and read back.
    if (!index) {
        LogHandler::Log(LogChannel::kDefinitions, LogHandler::kWarning,
                        "Difficulty '" + name + "' has no definition; the campaign keeps its own");
        return;
    }
    Persistent& campaign = m_world.GetSession().GetPersistent();
    // The campaign keeps its difficulty by name but the lowest one as a row of the definition
    // table, so reordering that table changes what a stored index means.
    campaign.Difficulty = name;
    // Choosing a higher difficulty later does not raise it again: with 2 stored, index 1 makes it
    // 1, and index 3 after that leaves it at 1. The cast gives std::min two arguments of one type.
    campaign.LowestDifficultyIndex = std::min(campaign.LowestDifficultyIndex, uint32_t(*index));
    // Runs last, so the callback finds both values stored; the objectives menu refreshes its label
    // at this point. An empty callback is allowed.
    if (onChosen)
        onChosen();
}

void UserInterface::OpenInventory(std::function<void()> onClosed)
{
    OpenInventoryList(InventoryMenu::kAllItems, InventoryMenu::kOpenedByLootFlow, std::move(onClosed));
}

void UserInterface::OpenBuyMenu(const_string_ref offer, const std::string& genericHeaderId,
                                const std::string& header, const std::string& description,
                                const std::string& reason, std::function<void(int32_t)> onResult)
{
    auto menu = std::make_shared<BuyMenu>(m_components.get(), m_world, offer, genericHeaderId, header,
                                          description, reason);
    // This method returns before the player has answered, so whatever the caller needs for either
    // result has to be in the callback.
    menu->onResult = std::move(onResult);
    m_slots.Fill(ModalSlot::Buy, std::move(menu));
}

} // namespace vek
