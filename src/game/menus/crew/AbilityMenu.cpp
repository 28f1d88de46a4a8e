/*
 * Shows a crew member's abilities as a scrolling list with details of the focused one in a top
 * panel, and can stage the reveal of a new ability. ShowNewAbility disguises the target button;
 * Update then moves the focus to it step by step and sets m_pending, and Unlock restores the perk
 * and starts the flash. A valid m_target means the reveal is running, m_pending that it waits for
 * the player, and m_pendingPerk stays filled afterwards so that the next confirmation closes the
 * menu. The top panel is updated, drawn and given input by hand, apart from the base menu.
 */
#include "game/menus/crew/AbilityMenu.h"

#include "engine/audio/ISoundPlayer.h"
#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/particles/ParticleManager.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuInput.h"
#include "game/definitions/actors/ExperienceDefinition.h"
#include "game/definitions/actors/PersonaDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/menus/crew/AbilityButton.h"
#include "game/menus/crew/AbilityList.h"
#include "game/menus/crew/AbilityMenuScrollArea.h"
#include "game/menus/crew/AbilityMenuTop.h"
#include "game/menus/crew/CentredTexture.h"
#include "game/menus/frontend/ScreenFill.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/visual/ParticleSetLoading.h"

#include <algorithm>

namespace vek {
namespace {

// These indices follow the order in which the constructor passes the entries to SetEntries2.
constexpr size_t kCancelEntry = 0;
constexpr size_t kUnlockEntry = 1;

// Null without an asset handler, which the buttons take as having no effects.
std::unique_ptr<ParticleManager> LoadEffects(MenuComponents* context)
{
    if (context == nullptr || context->assetHandler == nullptr)
        return nullptr;
    return LoadParticleSet(*context->assetHandler, AbilityMenu::kEffectsFile, "The ability menu");
}

} // namespace

AbilityMenu::AbilityMenu(MenuComponents* context, GameSession& session, std::string crewName,
                         int32_t experience)
    : Menu(context, kLayoutFile, kLayoutName), m_session(&session), m_crewName(std::move(crewName)),
      m_particles(LoadEffects(context)), m_top(std::make_shared<AbilityMenuTop>(context)),
      m_list(FindChild<AbilityMenuScrollArea>(kListName)), m_bar(FindChild<IndicatorBar>(kBarName))
{
    // Needs the crew name, the particles and the list, so it runs once the members are set up.
    AddButtons(experience);
    const MenuDefinition* options = MenuDefinition::GetDefault();
    if (options && !options->BackgroundBottom.empty() && context && context->assetHandler)
        m_bottom = context->assetHandler->GetTexture(options->BackgroundBottom.str());
    if (m_bar) {
        m_bar->SetEntries2(IndicatorBarEntry::MakeCancel([this] { Close(); }),
                           IndicatorBarEntry("menu_accept", "ability_unlock", [this] { Unlock(); }));
        // There is nothing to unlock until ShowNewAbility stores a perk.
        m_bar->SetEntryHidden(kUnlockEntry, true);
    }
    // The top panel's texts are built here, so a new language builds them again.
    if (LocalizationHandler* texts = LocalizationHandler::Instance())
        m_languageConnection = texts->GetLanguageChangedEvent().Connect([this] {
            const PersonaState* state = FindState();
            if (state && m_lastShown)
                m_top->ShowAbility(*state, m_lastShown->GetPerk(), m_lastShown->GetCategory(),
                                   m_lastShown->GetLevel());
        });
}

AbilityMenu::~AbilityMenu()
{
    // The buttons use m_particles without owning it, and the list belongs to the base's tree,
    // which is destroyed after this class's members. Emptying it here lets go of the buttons while
    // the particles still exist.
    if (m_list)
        m_list->ClearChildren();
}

void AbilityMenu::AddButtons(int32_t experience)
{
    if (m_list == nullptr)
        return;
    const PersonaDefinition* persona = PersonaDefinition::GetTable().Find(m_crewName).get();
    const std::vector<AbilityEntry> abilities =
        ListAbilities(persona, FindState(), experience, ExperienceDefinition::GetTable());
    const Sprite* root = GetLayoutNode();
    const MenuDefinition* options = MenuDefinition::GetDefault();
    const bool delayedPress = options && options->LateScrollButtonsActive;
    const fpRect area = m_list->GetScreenRect();
    float y = 0.0f;
    for (const AbilityEntry& ability : abilities) {
        // The button art comes from the sprite manager of the menu's own layout, a new tree for
        // each ability. If that fails the button is still added, so the ability keeps its place in
        // the list.
        SpritePtr tree =
            root && root->manager ? root->manager->CreateSprite(AbilityButton::kSpriteName) : SpritePtr();
        if (!tree)
            LogHandler::Log(LogChannel::kSystem, LogHandler::kError,
                            std::string("The ability menu has no '") + AbilityButton::kSpriteName +
                                "' sprite; its ability has no art");
        auto button =
            std::make_shared<AbilityButton>(GetContext(), m_list, std::move(tree), m_particles.get());
        m_list->AddChild(button);
        const fpRect own = button->GetScreenRect();
        // Centres the button across the list and stacks it below the previous one: 300 wide in an
        // area of 400 gives x = 50, and heights of 80 give y = 0, 80, 160. listRect spans the
        // whole width instead.
        button->SetRect(fpRect((area.width - own.width) / 2.0f, y, own.width, own.height));
        button->listRect = fpRect(0.0f, y, area.width, own.height);
        button->SetAbility(ability.perk, ability.category, ability.level);
        button->delayedPress = delayedPress;
        y += own.height;
    }
    // Without a button, back() below would have no element to return.
    if (abilities.empty())
        return;
    auto* last = static_cast<AbilityButton*>(m_list->GetChildren().back().get());
    // Adds the room needed to scroll the last ability to the middle: with an area 500 high and a
    // button of 100, its rect grows by 200 to 300, so at the lower limit 200 lie above the button
    // and 200 below.
    last->listRect.height += (area.height - last->listRect.height) / 2.0f;
    // The list would focus its first ability at its first update; the top panel shows it from the start.
    m_list->navigation->FocusFirst();
}

const PersonaState* AbilityMenu::FindState() const
{
    return m_session->GetPersistent().PersonaStates.Find(m_crewName);
}

// Null for an index out of range, -1 included, and for a child of another class. The other methods
// rely on this to tell whether a reveal is running.
AbilityButton* AbilityMenu::ButtonAt(int32_t index) const
{
    if (m_list == nullptr || index < 0 || index >= static_cast<int32_t>(m_list->GetChildren().size()))
        return nullptr;
    return dynamic_cast<AbilityButton*>(m_list->GetChildren()[static_cast<size_t>(index)].get());
}

// n counts from 0 over the focusable buttons of the category, so n = 1 passes over the first match
// and takes the second. If there is no such button, nothing changes and the menu behaves as usual.
void AbilityMenu::ShowNewAbility(std::string_view category, int32_t n)
{
    if (m_list == nullptr)
        return;
    const auto& children = m_list->GetChildren();
    int32_t found = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        auto* button = dynamic_cast<AbilityButton*>(children[i].get());
        if (button == nullptr || !button->IsFocusable() || button->GetCategory().view() != category)
            continue;
        if (found++ != n)
            continue;
        m_newAbilityMode = true;
        if (m_bar)
            m_bar->SetEntryHidden(kCancelEntry, true);
        m_target = static_cast<int32_t>(i);
        m_stepTimer = kFirstStepSeconds;
        // The real perk must be saved before SetAbility overwrites it with the placeholder; Unlock
        // puts it back. Category and level stay as they were.
        m_pendingPerk = button->GetPerk();
        button->SetAbility(const_string_ref(kPlaceholderPerk), button->GetCategory(), button->GetLevel());
        button->callback = [this] { Unlock(); };
        return;
    }
}

// Moves the focus by one entry, down if the target lies further on, otherwise up. It needs a valid
// m_target, which Update has checked.
void AbilityMenu::StepTowardsTarget()
{
    MenuNavigation& focus = *m_list->navigation;
    const int32_t from = focus.GetFocusedIndex();
    // A list whose geometry leads nowhere must not leave the reveal waiting with input ignored.
    if (!focus.Move(fpVector2(0.0f, from < m_target ? 1.0f : -1.0f)) || focus.GetFocusedIndex() == from)
        focus.SetFocus(m_list->GetChildren()[static_cast<size_t>(m_target)]);
    // The further down the target, the shorter the wait: for index 3 the divisor is 4 * 0.5 = 2,
    // half of kFirstStepSeconds, and for index 7 it is 4, a quarter. Adding rather than assigning
    // keeps the time already overshot.
    m_stepTimer += kFirstStepSeconds / ((m_target + 1) * 0.5);
}

void AbilityMenu::ShowOnTop(const AbilityButton& button)
{
    const PersonaState* state = FindState();
    if (state == nullptr)
        return;
    // Restarted for each ability shown, so call this only when the shown ability changes;
    // ShowFocusedAbility sees to that by comparing with m_lastShown.
    m_top->PlayAnimation("intro", false);
    m_top->ShowAbility(*state, button.GetPerk(), button.GetCategory(), button.GetLevel());
}

void AbilityMenu::ShowFocusedAbility()
{
    if (m_list == nullptr)
        return;
    const auto focused = std::dynamic_pointer_cast<AbilityButton>(m_list->navigation->GetFocused());
    if (!focused || focused == m_lastShown)
        return;
    // Recorded even if there is no state to show, so the language handler and Unlock still know
    // the focused button.
    m_lastShown = focused;
    ShowOnTop(*focused);
}

void AbilityMenu::Update(const UpdateInfo& info)
{
    m_flashTimer = std::max(0.0f, m_flashTimer - info.dt);
    if (ButtonAt(m_target) != nullptr) {
        // A step falls in the frame whose time reaches it, and the time past it counts towards the next,
        // so the steps keep their spacing at any frame rate.
        if (m_stepTimer > 0.0)
            m_stepTimer -= info.dt;
        if (m_stepTimer <= 0.0) {
            // The timer must run out once more after the last step before the ability is offered.
            // m_pending then keeps the focus animation from starting again each frame and lets
            // HandleInput react.
            if (m_list->navigation->GetFocusedIndex() != m_target) {
                StepTowardsTarget();
            } else if (!m_pending) {
                m_pending = true;
                ButtonAt(m_target)->SetFocusVisible(true);
            }
        }
    }
    // Comes after the step above, so the top panel follows the focus in the same frame and
    // m_lastShown is the target by the time m_pending is set.
    ShowFocusedAbility();
    m_top->Update(info);
    if (m_bar) {
        m_bar->SetEntryHidden(kCancelEntry, m_newAbilityMode);
        // m_pendingPerk is not cleared by Unlock, so the entry stays visible and can offer
        // "continue" afterwards.
        m_bar->SetEntryHidden(kUnlockEntry, m_pendingPerk.empty());
    }
    Menu::Update(info);
}

// Can be reached from the button, the bar and the accept key; the test of m_pending makes a second
// call for the same reveal do nothing.
void AbilityMenu::Unlock()
{
    if (!m_pending || m_pendingPerk.empty() || !m_lastShown)
        return;
    m_lastShown->SetFocusVisible(false);
    m_lastShown->PlayEffect("new_ability", true);
    // The perk has to be back on the button before ShowOnTop reads it, or the top panel would show
    // the placeholder again.
    m_lastShown->SetAbility(m_pendingPerk, m_lastShown->GetCategory(), m_lastShown->GetLevel());
    PlayCue("unlock_ability");
    ShowOnTop(*m_lastShown);
    if (AbilityButton* target = ButtonAt(m_target))
        target->callback.clear();
    m_pending = false;
    // Ends the reveal, so HandleInput goes back to its normal path. It has to follow the lookup of
    // the target above.
    m_target = -1;
    m_flashTimer = kFlashSeconds;
    if (m_bar)
        m_bar->SetEntry(kUnlockEntry, IndicatorBarEntry("menu_accept", "continue", [this] { Close(); }));
}

void AbilityMenu::Close()
{
    Menu::Close();
    // The top panel is a separate object, so its leaving animation is started here.
    m_top->PlayAnimation("outro", false);
}

void AbilityMenu::PlayCue(const std::string& cue) const
{
    MenuComponents* context = GetContext();
    if (context && context->soundPlayer && !cue.empty())
        context->soundPlayer->Play(cue, 0, fpVector3(), 1.0f, 1.0f);
}

bool AbilityMenu::HandleInput(UserInput& input)
{
    // The result is true throughout the reveal, whether or not anything reacted, so no input goes
    // on to the list or to whatever lies behind the menu.
    if (AbilityButton* target = ButtonAt(m_target)) {
        // Until the list waits on the new ability nothing reacts; then only the ability and its unlock.
        if (m_pending) {
            target->HandleInput(input);
            if (m_bar)
                m_bar->HandleInput(input);
            if (IsMenuAcceptPressed(input))
                Unlock();
        }
        return true;
    }
    if (IsClosing())
        return true;
    if ((m_bar && m_bar->HandleInput(input)) || m_top->HandleInput(input))
        return true;
    MenuComponents* context = GetContext();
    // Reached with a perk stored only after Unlock. Accept, skip and cancel then all mean
    // "continue", hence the click sound; this has to come before the ordinary cancel below, which
    // plays the cancel sound.
    if (!m_pendingPerk.empty() &&
        (IsMenuAcceptPressed(input) || input.ConsumePressed("skip") || IsMenuCancelPressed(input))) {
        PlayCue(context ? context->clickSound : std::string());
        Close();
        return true;
    }
    if (IsMenuCancelPressed(input) || input.ConsumePressed("menu_info")) {
        PlayCue(context ? context->cancelSound : std::string());
        Close();
        return true;
    }
    return Menu::HandleInput(input);
}

uint32_t AbilityMenu::FlashAlpha(float secondsLeft)
{
    // Turns the time left into progress: 0 when the flash starts, 0.5 halfway and 1 when the timer
    // has run out.
    return FlashFadeAlpha(1.0f - secondsLeft / kFlashSeconds);
}

void AbilityMenu::DrawFlash(DrawContext& context) const
{
    const uint32_t a = FlashAlpha(m_flashTimer);
    if (a == 0u)
        return;
    // The open batch is ended so that what was drawn so far lies under the fill, and is begun
    // again below because the caller goes on with an open batch.
    if (context.quadBatch)
        context.quadBatch->End();
    // Repeats the alpha in all four bytes, so 0x80 becomes 0x80808080, which is white at that
    // alpha in premultiplied form. The value must fit in one byte.
    FillScreen(context, a | (a << 8) | (a << 16) | (a << 24));
    if (context.quadBatch)
        context.quadBatch->Begin(kBlendAlpha, fpMatrix4::Identity());
}

void AbilityMenu::Draw(DrawContext& context)
{
    // Screen 0 gets the top panel and any other screen the backdrop, both before the base menu so
    // that the list lies over them. The flash comes last to cover everything on screen 0.
    if (context.screenIndex == 0)
        m_top->Draw(context);
    else
        DrawCentredTexture(context, m_bottom, vek::GetScreenRect(context.screenIndex), ColorWhite());
    Menu::Draw(context);
    if (m_flashTimer > 0.0f && context.screenIndex == 0)
        DrawFlash(context);
}

} // namespace vek
