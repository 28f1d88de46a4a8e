#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "game/session/saves/SaveFile.h"

#include <memory>

namespace vek {

class GameSession;
class SpaceSimulator;
class SpaceStatusUI;
class SpaceWorld;
class VisualSpaceMap;
struct DrawContext;
struct MenuComponents;
struct SystemComponents;
struct UserInput;

// The space map of a campaign session: its world, drawing, status screen and simulator, built in a fixed
// order and driven each frame while the map is shown. Built on the worker thread with the game, then used
// on the main thread only.
class SpaceGame final : public SaveRecord
{
public:
    // Throws std::invalid_argument without an asset handler; whatever a part throws, after releasing the
    // parts made so far, newest first.
    SpaceGame(SystemComponents& components, GameSession& session);
    SpaceGame(const SpaceGame&) = delete;
    SpaceGame& operator=(const SpaceGame&) = delete;
    ~SpaceGame();

    // The camera, then the actors.
    void Save(OutputArchive& out) const override;
    // Throws InputArchive::CorruptData.
    void Load(InputArchive& in) override;
    // Once the graphics are set up, on the main thread.
    void InitGraphics();
    // Places the ship at the campaign's territory and node.
    void EnterTerritory();

    // (0, 0) without a ship.
    fpVector2 GetPlayerShipPosition() const;
    // Map units.
    fpRect GetViewRect() const;
    // The current node's encounter is that of an available quest.
    bool IsCurrentNodeQuestEncounter() const;
    // The opacity of the black over the map during a jump: full a little before the ship has left.
    float GetJumpFade() const;

    // Whether the input was taken.
    bool HandleInput(UserInput& input);
    // Seconds.
    void Update(float dt);
    void Draw(DrawContext& context);

    SpaceWorld& GetWorld() const { return *m_world; }
    SpaceSimulator& GetSimulator() const { return *m_simulator; }
    VisualSpaceMap& GetVisualMap() const { return *m_visualMap; }
    SpaceStatusUI& GetStatusUI() const { return *m_statusUI; }

private:
    void Build(SystemComponents& components);
    void ReleaseBuilt();

    GameSession& m_session;
    std::unique_ptr<MenuComponents> m_menuComponents;
    std::shared_ptr<SpaceWorld> m_world;
    std::unique_ptr<VisualSpaceMap> m_visualMap;
    std::unique_ptr<SpaceStatusUI> m_statusUI;
    std::unique_ptr<SpaceSimulator> m_simulator;
};

} // namespace vek
