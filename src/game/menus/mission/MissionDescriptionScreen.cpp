/*
 * Builds the briefing from a layout and a MissionInfoPanel, then steers input, updates and drawing
 * between the two. The mode picks the layout, the widgets handed to the panel and the bar's
 * entries; the panel fills the texts on each refresh. Once the panel is complete, with bubble,
 * world, icons and bar, it takes over drawing, and the base menu's update must leave the bubble
 * out. Bar entries and the panel's accept call reach the owner through callbacks read at the
 * moment of the call.
 */
#include "game/menus/mission/MissionDescriptionScreen.h"

#include "engine/graphics/batches/DrawContext.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/menus/MenuInput.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/MenuOptions.h"
#include "game/menus/mission/MissionInfoPanel.h"
#include "game/session/game/GameSession.h"
#include "game/space/SpaceWorld.h"

namespace vek {
namespace {

bool IsBubbleMode(int32_t mode)
{
    // Asked twice during construction, for the layout and for the panel's widgets; both must get
    // the same answer, as those widgets are looked up in the chosen layout.
    return mode == MissionDescriptionScreen::kSpaceMapMode && MenuOptions().SpaceMapBriefingDynamic;
}

const char* LayoutName(int32_t mode)
{
    return IsBubbleMode(mode) ? "menu_mission_description_dynamic" : "menu_mission_description";
}

bool Contains(const fpRect& rect, const fpVector2& point)
{
    return point.x >= rect.x && point.x <= rect.Right() && point.y >= rect.y && point.y <= rect.Bottom();
}

void Call(const std::function<void()>& callback)
{
    // Calling an empty std::function throws, hence the test.
    if (callback)
        callback();
}

} // namespace

MissionDescriptionScreen::MissionDescriptionScreen(MenuComponents* context, int32_t mode,
                                                   GameSession& session, SpaceWorld* world)
    : Menu(context, kLayoutFile, LayoutName(mode)), m_session(session), m_world(world),
      m_bar(FindChild<IndicatorBar>("indicatorbar_bot"))
{
    // Without a bubble in the layout the labels are looked up from the whole screen instead.
    MenuItem* bubble = FindChild<MenuItem>("panel_mission_menu");
    const MenuItem& content = bubble != nullptr ? *bubble : *this;
    Label* title = content.FindChild<Label>("label_header");
    Label* description = content.FindChild<Label>("label_description");
    const SpriteManager* sprites = GetLayoutNode() != nullptr ? GetLayoutNode()->manager : nullptr;
    auto accept = [this] { Call(onAccept); };
    if (mode == kBattleMode) {
        // No bar and no accept call are passed here, so a refresh leaves the battle's own accept
        // entry as SetBarEntries made it.
        m_panel = std::make_unique<MissionInfoPanel>(session, sprites, nullptr, description, nullptr, nullptr,
                                                     nullptr);
        if (m_bar != nullptr && MenuOptions().MissionBriefBarForceBorders)
            m_bar->fillMode = IndicatorBar::kFill;
    } else if (IsBubbleMode(mode)) {
        m_panel = std::make_unique<MissionInfoPanel>(
            session, sprites, title, description, content.FindChild<MenuItem>("panel_icons"), m_bar, accept);
        // Must come before the first Refresh, because the panel only measures spare text height
        // and shrinks when it has a bubble.
        m_panel->AttachBubble(bubble, world);
    } else {
        m_panel = std::make_unique<MissionInfoPanel>(session, sprites, nullptr, description, nullptr, m_bar,
                                                     accept);
    }
    if (title != nullptr)
        title->SetTextId("menu_mission_description_header");
    // The entries must exist before the refresh, which rewrites or hides the accept entry by its
    // index.
    SetBarEntries(mode);
    m_panel->Refresh(nullptr);
}

MissionDescriptionScreen::~MissionDescriptionScreen() = default;

void MissionDescriptionScreen::SetBarEntries(int32_t mode)
{
    if (m_bar == nullptr)
        return;
    const auto cancel = IndicatorBarEntry::MakeCancel([this] { Call(onCancel); });
    if (mode == kBattleMode)
        m_bar->SetEntries3(
            cancel, IndicatorBarEntry("menu_info", "menu_mission_difficulty_set", [this] { Call(onInfo); }),
            IndicatorBarEntry("menu_accept", "loadout_title", [this] { Call(onAccept); }));
    else
        // The refresh names the accept button after the shown node.
        m_bar->SetEntries2(cancel, IndicatorBarEntry("menu_accept", "", [this] { Call(onAccept); }));
}

void MissionDescriptionScreen::Refresh()
{
    m_panel->Refresh(nullptr);
}

bool MissionDescriptionScreen::IsTourRunning() const
{
    return m_world != nullptr && !m_world->cameraTargets.empty();
}

bool MissionDescriptionScreen::HandleInput(UserInput& input)
{
    // Returning here also skips the cancel test below, so the briefing cannot be closed during
    // either.
    if (m_session.talkShowing || IsTourRunning())
        return false;
    // Input the menu has consumed still reaches the panel in the else branch, which keeps its
    // hover tracking current; only a tap on the bar's empty stretch is kept from it.
    bool consumed = Menu::HandleInput(input);
    // A tap on the bar's empty stretch must not reach the map below.
    if (!consumed && m_bar != nullptr && MenuOptions().SpaceMapMouseControl && input.pointer.tap &&
        Contains(m_bar->GetScreenRect(), input.pointer.position))
        consumed = true;
    else
        m_panel->HandleInput(input);
    if (IsMenuCancelPressed(input))
        Call(onCancel);
    return consumed;
}

void MissionDescriptionScreen::Update(const UpdateInfo& info)
{
    if (m_bar != nullptr)
        m_bar->hidden = m_session.talkShowing;
    // A complete panel updates its bubble itself, after placing it.
    MenuItem* bubble = m_panel->IsComplete() ? m_panel->GetBubble() : nullptr;
    // The bubble's own flag is saved and put back around the base update: hiding it makes that
    // update pass it by, and the panel's update below must find the true value.
    const bool bubbleHidden = bubble != nullptr && bubble->hidden;
    if (bubble != nullptr)
        bubble->hidden = true;
    Menu::Update(info);
    if (bubble != nullptr)
        bubble->hidden = bubbleHidden;
    m_panel->Update(info.dt);
}

void MissionDescriptionScreen::Draw(DrawContext& context)
{
    if (context.screenIndex != screen)
        return;
    // A complete panel draws its bubble and bar itself.
    if (!m_panel->IsComplete())
        Menu::Draw(context);
    m_panel->Draw(context);
}

} // namespace vek
