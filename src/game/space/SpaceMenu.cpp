/*
 * Forwards input, update and draw to the space game while the session is on the map. Both are held
 * by reference and must outlive the menu.
 */
#include "game/space/SpaceMenu.h"

#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/device/Scissor.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/session/game/GameSession.h"
#include "game/space/SpaceGame.h"

namespace vek {

SpaceMenu::SpaceMenu(MenuComponents* context, GameSession& session, SpaceGame& spaceGame)
    : Menu(context, "UI/ui", "ui_space_main"), m_session(session), m_spaceGame(spaceGame)
{
}

bool SpaceMenu::HandleInput(UserInput& input)
{
    if (!m_session.IsOnSpaceMap())
        return false;
    m_spaceGame.HandleInput(input);
    return true;
}

void SpaceMenu::Update(const UpdateInfo& info)
{
    if (m_session.IsOnSpaceMap())
        m_spaceGame.Update(info.dt);
    // Runs off the map too, unlike the space game's update.
    Menu::Update(info);
}

void SpaceMenu::Draw(DrawContext& context)
{
    if (!m_session.IsOnSpaceMap())
        return;
    m_spaceGame.Draw(context);
    // Keeps a scissor set during the map's drawing from clipping what is drawn next.
    ResetScissor();
}

} // namespace vek
