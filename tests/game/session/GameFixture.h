#pragma once

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "engine/runtime/popups/NotificationQueue.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/runtime/system/SystemStates.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/work/WorkQueues.h"
#include "engine/ui/menus/MenuItemFactory.h"
#include "game/menus/GameWidgetTypes.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/Game.h"
#include "game/session/game/GameSession.h"
#include "game/session/game/GameTypeRegistrar.h"
#include "game/session/saves/ProfileList.h"
#include "game/space/SpaceMapAsset.h"

#include "../../support/FrontEndFixture.h"
#include "../../support/SampleCutscenes.h"
#include "SaveFileSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace vek::test {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr const char* kSaveName = "savegame_000.dat";

// A game over the built bundle with its definitions, a profile list, a worker thread and the save file
// "savegame_000.dat" in the fixture's user folder; a new campaign unless the test asks for a load.
class GameFixture : public FrontEndFixture
{
protected:
    static void SetUpTestSuite()
    {
        FileHandler::Init(VEK_BUNDLE_DIR, "");
        RegisterAssetType<SpaceMapAsset>("SpaceMap");
        LoadFrontEndDefinitions();
        LoadInGameDefinitions();
        LoadSampleCutscenes();
    }

    void SetUp() override
    {
        FrontEndFixture::SetUp();
        // The HUD's screens are built from the game's widget types, as the game registers them at start-up.
        MenuItemFactory::RegisterBuiltins();
        RegisterGameWidgetTypes(EngineRegistrar());
        // Entities and new campaigns draw from the global generator.
        Random::InitGlobal(7);
        CreateWorkQueues();
        SettingsHandler::Instance()->Set("Game.SaveGame", Variant(kSaveName));
        m_components.profileList = &profiles;
        persistent->Difficulty = "Regular";
    }
    void TearDown() override
    {
        game.reset();
        // The saved icons and the save-failed popup are process-wide.
        GetNotificationQueue().Clear();
        while (HasPopup())
            RemovePopup(GetPopupStack().back());
        System::StopWorkQueues();
        Random::ShutdownGlobal();
        FrontEndFixture::TearDown();
    }

    Game& Make()
    {
        game = std::make_unique<Game>(m_components, persistent, GameStart::Take());
        return *game;
    }
    void Frame(double time, float dt = kFrameTime) { game->Update(UpdateInfo{dt, time, false}); }

    // The game's own log of its parts, without the "Game: " prefix.
    std::vector<std::string> PartLog() const
    {
        std::vector<std::string> parts;
        for (const std::string& line : m_log.Lines())
            if (line.rfind("Game: ", 0) == 0)
                parts.push_back(line.substr(6));
        return parts;
    }

    ProfileList profiles;
    std::shared_ptr<Persistent> persistent = std::make_shared<Persistent>();
    std::unique_ptr<Game> game;
};

} // namespace vek::test
