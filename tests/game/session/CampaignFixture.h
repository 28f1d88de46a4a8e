#pragma once

#include "../definitions/SampleBundle.h"
#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "game/session/campaign/CampaignHost.h"
#include "game/session/game/GameSession.h"
#include "game/session/campaign/Persistent.h"
#include "game/world/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vek::test {

// Records every call of the campaign steps, in order, and what the record held at that moment.
class RecordingHost : public CampaignHost
{
public:
    explicit RecordingHost(const GameSession& session) : m_session(session) {}

    void RemoveEntity(Entity& entity) override
    {
        calls.push_back("RemoveEntity " + std::to_string(entity.Id));
    }
    void SyncCrewToSave() override
    {
        calls.push_back("SyncCrewToSave");
        // The simulator marks the crew it spawns as seen; the caller must undo that.
        m_session.GetPersistent().Items.Crew.NewIds.clear();
    }
    void EnterTerritory() override
    {
        const Persistent& persistent = m_session.GetPersistent();
        calls.push_back("EnterTerritory " + persistent.Territory + " money " +
                        std::to_string(persistent.Money));
    }
    std::optional<int> FindSpaceMapNode(const std::string& name) const override
    {
        const auto found = nodes.find(name);
        return found == nodes.end() ? std::nullopt : std::optional<int>(found->second);
    }
    void OnBattleStart() override
    {
        calls.push_back(std::string("OnBattleStart pending ") +
                        (m_session.GetPersistent().NewCampaignPending ? "1" : "0"));
    }
    void OpenDifficultyMenu(std::function<void()> chosen) override
    {
        calls.push_back("OpenDifficultyMenu");
        difficultyChosen = std::move(chosen);
    }
    void RequestSave(int level) override { calls.push_back("RequestSave " + std::to_string(level)); }
    void RaiseFinale() override { calls.push_back("Finale"); }
    void RaiseRestartGame() override { calls.push_back("RestartGame"); }

    std::vector<std::string> calls;
    std::map<std::string, int> nodes{{"home_dock", 3}};
    std::function<void()> difficultyChosen;

private:
    const GameSession& m_session;
};

// One campaign outside any game object: the record, its session, the battle world and the host, over the
// sample bundle's definitions (loaded once per program) with the global generator and the settings.
class CampaignTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        LoadSampleDefinitions();
    }
    void SetUp() override
    {
        Random::InitGlobal(20261227);
        SettingsHandler& settings = SettingsHandler::Create();
        for (const char* key : {"Cutscene.Name", "Menus.TriggerMenu"})
            settings.Register(key, "", "", SettingsHandler::kTemporary, SettingsHandler::kInternal);
        for (const char* key : {"Cutscene.SystemState", "Menus.EndGame"})
            settings.Register(key, "", 0, SettingsHandler::kTemporary, SettingsHandler::kInternal);
    }
    void TearDown() override
    {
        SettingsHandler::Destroy();
        Random::ShutdownGlobal();
    }

    Persistent& Record() const { return session.GetPersistent(); }

    std::shared_ptr<Persistent> persistent = std::make_shared<Persistent>();
    GameSession session{persistent};
    World world{&session};
    RecordingHost host{session};
};

} // namespace vek::test
