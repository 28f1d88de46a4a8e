#pragma once

#include "engine/ui/menus/Menu.h"

namespace vek {

class GameSession;
class SpaceGame;

// The space map's place in the HUD: while the session shows the map it takes every input and hands input,
// update and draw to the space game; its own layout is never drawn. Main thread only.
class SpaceMenu final : public Menu
{
public:
    SpaceMenu(MenuComponents* context, GameSession& session, SpaceGame& spaceGame);

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

private:
    GameSession& m_session;
    SpaceGame& m_spaceGame;
};

} // namespace vek
