/*
 * Shows a title and an icon row by handing both widgets to a MissionInfoPanel, which fills them
 * from an encounter or, given none, from the current node. Updates and drawing go to both the base
 * menu and the panel, since the icons are the panel's and not part of the menu's tree.
 */
#include "game/menus/mission/MissionHeader.h"

#include "engine/graphics/batches/DrawContext.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/widgets/Label.h"
#include "game/menus/mission/MissionDescriptionScreen.h"
#include "game/menus/mission/MissionInfoPanel.h"

namespace vek {

MissionHeader::MissionHeader(MenuComponents* context, GameSession& session,
                             std::shared_ptr<const EncounterDefinition> encounter)
    : Menu(context, MissionDescriptionScreen::kLayoutFile, "menu_mission_header"),
      m_title(FindChild<Label>("label_header")),
      m_titleHeight(m_title != nullptr ? m_title->GetRect().height : 0.0f)
{
    const SpriteManager* sprites = GetLayoutNode() != nullptr ? GetLayoutNode()->manager : nullptr;
    // Without a description, bar or accept call, those steps of the panel's refresh return early.
    // No bubble is attached either, so nothing is shrunk.
    m_panel = std::make_unique<MissionInfoPanel>(session, sprites, m_title, nullptr,
                                                 FindChild<MenuItem>("panel_icons"), nullptr, nullptr);
    m_panel->Refresh(std::move(encounter));
}

MissionHeader::~MissionHeader() = default;

void MissionHeader::SetEncounter(std::shared_ptr<const EncounterDefinition> encounter)
{
    m_panel->Refresh(std::move(encounter));
}

void MissionHeader::SetTitleVisible(bool visible)
{
    // Hides the label only; the panel still writes its text, so the title is up to date when shown
    // again.
    if (m_title != nullptr)
        m_title->hidden = !visible;
}

void MissionHeader::Update(const UpdateInfo& info)
{
    m_panel->Update(info.dt);
    Menu::Update(info);
}

void MissionHeader::Draw(DrawContext& context)
{
    if (context.screenIndex != screen)
        return;
    Menu::Draw(context);
    m_panel->Draw(context);
}

} // namespace vek
