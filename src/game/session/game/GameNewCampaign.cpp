/*
 * Forwards Game's campaign steps to free functions in vek. Steps that must reach the battle, HUD,
 * space map or events get a GameCampaignHost made for that one call; those that change only the
 * campaign record get the Persistent alone. The vek:: prefix is required, since inside a member
 * the plain name would find the Game method of the same name and hide the free function.
 */
#include "game/session/game/Game.h"

#include "engine/foundation/files/FileHandler.h"
#include "game/battle/Simulator.h"
#include "game/definitions/campaign/OutsetDefinition.h"
#include "game/hud/UserInterface.h"
#include "game/mission/CrewSimulator.h"
#include "game/mission/EntitySimulator.h"
#include "game/session/campaign/CampaignContent.h"
#include "game/session/campaign/CampaignHost.h"
#include "game/session/campaign/CampaignStart.h"
#include "game/session/campaign/CampaignWatchers.h"
#include "game/session/game/GameSession.h"
#include "game/session/campaign/GiftGrant.h"
#include "game/session/campaign/NewGamePlusCarryOver.h"
#include "game/session/campaign/OutsetApplication.h"
#include "game/session/campaign/Persistent.h"
#include "game/space/SpaceGame.h"

#include <vector>

namespace vek {
namespace {

// The difficulty menu's mode for choosing a campaign's difficulty.
constexpr int kDifficultyMenuMode = 0;

// The game's simulators, HUD and space game as the campaign steps reach them.
class GameCampaignHost final : public CampaignHost
{
public:
    // Holds nothing but the reference, so a new host per call costs next to nothing. It dies when
    // the step returns, so no step may keep a pointer to it.
    explicit GameCampaignHost(Game& game) : m_game(game) {}

    // Silent: the crew makes way for the outset's, it is not lost.
    void RemoveEntity(Entity& entity) override
    {
        m_game.GetSimulator().GetEntitySimulator().RemoveEntity(entity, true);
    }
    void SyncCrewToSave() override { m_game.GetSimulator().GetCrewSimulator().SyncCrewToSave(); }
    void EnterTerritory() override { m_game.GetSpaceGame().EnterTerritory(); }
    std::optional<int> FindSpaceMapNode(const std::string& name) const override
    {
        // A missing node becomes an empty optional, so callers never handle a null pointer or a
        // made-up id.
        const SpaceMapNode* node = m_game.GetSession().spaceMap.FindNodeByName(name);
        return node ? std::optional<int>(node->id) : std::nullopt;
    }
    void OnBattleStart() override { m_game.GetSimulator().OnBattleStart(); }
    // The callback is moved on to the menu and may run after this host is gone, so it must not
    // capture the host.
    void OpenDifficultyMenu(std::function<void()> chosen) override
    {
        m_game.GetUserInterface().OpenDifficultyMenu(kDifficultyMenuMode, std::move(chosen));
    }
    // Only raises the requested level; the save itself is built and written by a later Autosave.
    // The cast does not check the range.
    void RequestSave(int level) override { m_game.OnSaveRequested(SaveGameFrequency(level)); }
    void RaiseFinale() override { FinaleEvent.Emit(); }
    void RaiseRestartGame() override { RestartGameEvent.Emit(); }

private:
    Game& m_game;
};

} // namespace

void Game::StartNewGame()
{
    GameCampaignHost host(*this);
    // Passes the game's own generator, so a campaign started on the worker thread does not draw
    // from the global one.
    vek::StartNewGame(*m_world, host, m_random);
}

bool Game::AddNewContentToSave()
{
    // The names of the content packs are read at each call, so a pack added since the last save is
    // noticed on the next load.
    const std::vector<const_string_ref> packs = FileHandler::GetDLCNames();
    return vek::AddNewContentToSave(m_session->GetPersistent(), packs);
}

void Game::ApplyOutset(const std::string& outsetName)
{
    GameCampaignHost host(*this);
    vek::ApplyOutset(outsetName, m_session->GetPersistent(), *m_world, host);
}

void Game::ApplyAdditiveOutset(const std::string& outsetName)
{
    // A name without a definition changes nothing. The lookup happens here because the free
    // function takes the definition, whereas ApplyOutset passes the name on.
    if (const std::shared_ptr<OutsetDefinition> outset = OutsetDefinition::GetTable().Find(outsetName))
        vek::ApplyAdditiveOutset(*outset, m_session->GetPersistent());
}

void Game::ApplyOutsetCrew(const OutsetDefinition& outset)
{
    vek::ApplyOutsetCrew(outset, m_session->GetPersistent());
}

void Game::ApplyOutsetItems(const OutsetDefinition& outset)
{
    vek::ApplyOutsetItems(outset, m_session->GetPersistent());
}

void Game::ApplyOutsetHats(const OutsetDefinition& outset)
{
    vek::ApplyOutsetHats(outset, m_session->GetPersistent());
}

void Game::GrantGift(const std::string& giftName)
{
    GameCampaignHost host(*this);
    vek::GrantGift(giftName, *m_session, host);
}

void Game::CarryOverNewGamePlus(const Persistent& oldRecord)
{
    vek::CarryOverNewGamePlus(oldRecord, m_session->GetPersistent());
}

void Game::UpdateEndGameSequence(const UpdateInfo& frame)
{
    GameCampaignHost host(*this);
    vek::UpdateEndGameSequence(*m_world, host, frame.dt);
}

void Game::UpdateNewGamePlusSequence(const UpdateInfo& frame)
{
    GameCampaignHost host(*this);
    vek::UpdateNewGamePlusSequence(*m_world, host, frame.dt);
}

void Game::OnNewGamePlusDifficultyChosen()
{
    vek::OnNewGamePlusDifficultyChosen(*m_world);
}

} // namespace vek
