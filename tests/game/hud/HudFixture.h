#pragma once

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/BlurScreen.h"
#include "engine/ui/menus/Menu.h"
#include "engine/ui/menus/MenuItemFactory.h"
#include "game/battle/Simulator.h"
#include "game/hud/GameUIComponents.h"
#include "game/hud/UserInterface.h"
#include "game/menus/GameWidgetTypes.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/session/game/GameTypeRegistrar.h"
#include "game/space/SpaceGame.h"
#include "game/world/World.h"

#include "../../support/CueRecorder.h"
#include "../../support/FrontEndFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace vek::test {

constexpr float kHudFrame = 1.0f / 60.0f;

// A menu that writes what it is asked to do into a shared log ("<name> input", "<name> update", "<name>
// draw"), takes input as told and, when asked, marks its draws with a fill of its own colour.
class RecordingMenu : public Menu
{
public:
    RecordingMenu(MenuComponents* context, std::string name, std::vector<std::string>& log)
        : Menu(context, 0), m_name(std::move(name)), m_log(log)
    {
    }

    bool HandleInput(UserInput&) override
    {
        m_log.push_back(m_name + " input");
        return takesInput;
    }
    void Update(const UpdateInfo&) override
    {
        m_log.push_back(m_name + " update");
        if (onUpdate)
            onUpdate();
    }
    void Draw(DrawContext& context) override
    {
        m_log.push_back(m_name + " draw");
        if (markColor != 0 && context.primitiveBatch) {
            context.primitiveBatch->Begin(kBlendAlpha, 0, fpMatrix4::Identity());
            context.primitiveBatch->AddFilledRect(fpRect(0.0f, 0.0f, 10.0f, 10.0f), markColor);
            context.primitiveBatch->End();
        }
    }

    bool takesInput = true;
    uint32_t markColor = 0;
    // Runs inside the update, as a menu's callback would.
    std::function<void()> onUpdate;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// A battle HUD over the built bundle's definitions and layouts, with its session, world, space game and
// simulator owner, the game's widget types, the blur screen and a cue recorder for its sounds.
class HudFixture : public FrontEndFixture
{
protected:
    static void SetUpTestSuite()
    {
        FileHandler::Init(VEK_BUNDLE_DIR, "");
        LoadFrontEndDefinitions();
        LoadInGameDefinitions();
    }

    void SetUp() override
    {
        FrontEndFixture::SetUp();
        MenuItemFactory::RegisterBuiltins();
        RegisterGameWidgetTypes(EngineRegistrar());
        BlurScreen::Create();
        ClearPopups();
        m_components.soundPlayer = &cues;
        persistent->Difficulty = "Regular";
        session = std::make_unique<GameSession>(persistent);
        world = std::make_unique<World>(session.get());
        spaceGame = std::make_unique<SpaceGame>(m_components, *session);
        ui = std::make_unique<UserInterface>(m_components, *world);
        simulator = std::make_unique<Simulator>(*world, *ui);
        ui->CreateScreens(*spaceGame, *simulator);
    }
    void TearDown() override
    {
        ui.reset();
        simulator.reset();
        spaceGame.reset();
        world.reset();
        session.reset();
        ClearPopups();
        BlurScreen::Destroy();
        FrontEndFixture::TearDown();
    }

    // A fresh HUD over the same world.
    void Rebuild()
    {
        simulator.reset();
        ui.reset();
        ui = std::make_unique<UserInterface>(m_components, *world);
        simulator = std::make_unique<Simulator>(*world, *ui);
        ui->CreateScreens(*spaceGame, *simulator);
        log.clear();
    }

    static void ClearPopups()
    {
        while (HasPopup())
            RemovePopup(GetPopupStack().front());
    }

    void Frames(int count, float dt = kHudFrame)
    {
        for (int i = 0; i < count; ++i)
            ui->Update(UpdateInfo{dt, 0.0, false});
    }

    // A recording menu in the slot.
    std::shared_ptr<RecordingMenu> Fill(ModalSlot slot, const std::string& name)
    {
        auto menu = std::make_shared<RecordingMenu>(&m_menuContext, name, log);
        ui->GetSlots().Fill(slot, menu);
        return menu;
    }

    CueRecorder cues;
    std::vector<std::string> log;
    std::shared_ptr<Persistent> persistent = std::make_shared<Persistent>();
    std::unique_ptr<GameSession> session;
    std::unique_ptr<World> world;
    std::unique_ptr<SpaceGame> spaceGame;
    std::unique_ptr<UserInterface> ui;
    std::unique_ptr<Simulator> simulator;
    MenuComponents m_menuContext{&m_assets, nullptr, &cues, &m_fonts, "menu_ok", "menu_cancel"};
};

} // namespace vek::test
