/*
 * Builds the parts of the space map on top of one shared world and passes saving, input, updates
 * and drawing on to them. The simulator, the visual map and the status screen are all given that
 * world, so what the simulator changes in it can show up in the other two without a direct call.
 * The session supplies the campaign record and the node graph, which are read afresh on each query
 * instead of being copied here. Construction either completes with all the parts present or
 * throws, so the other methods use them without null checks.
 */
#include "game/space/SpaceGame.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/runtime/debug/DebugDraw.h"
#include "engine/runtime/system/SystemComponents.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/MenuComponents.h"
#include "game/definitions/campaign/QuestDefinition.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameGraphics.h"
#include "game/session/game/GameOverlays.h"
#include "game/session/game/GameSession.h"
#include "game/space/SpaceActor.h"
#include "game/space/SpaceSimulator.h"
#include "game/space/SpaceWorld.h"
#include "game/space/VisualSpaceMap.h"
#include "game/space/status/SpaceStatusUI.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vek {
namespace {

// The black of a jump is full a little before the ship has left.
constexpr float kJumpFadeScale = 1.1f;

// The order the parts are made and deleted in, for the log.
void LogPart(const char* step, const char* part)
{
    LogHandler::Log(LogChannel::kSystem, LogHandler::kDebug, std::string("Space game: ") + step + " " + part);
}

// Works on unique and shared pointers alike; for a shared one the reset only drops this owner's
// reference. An empty pointer is skipped without a log line, which lets the cleanup run after a
// build that stopped at any part.
template <class Pointer> void Delete(Pointer& part, const char* name)
{
    if (!part)
        return;
    LogPart("deleting", name);
    part.reset();
}

} // namespace

SpaceGame::SpaceGame(SystemComponents& components, GameSession& session) : m_session(session)
{
    if (components.assetHandler == nullptr)
        throw std::invalid_argument("The space map needs an asset handler");
    // A constructor that throws never reaches its own destructor, so the parts already made are
    // released here, in a chosen and logged order, before the same exception goes on.
    try {
        Build(components);
    } catch (...) {
        ReleaseBuilt();
        throw;
    }
}

// The order follows the constructor arguments: the world comes first because three later parts
// take it, the menu components precede the status screen that points to them, and the simulator
// comes last because it takes the status screen.
void SpaceGame::Build(SystemComponents& components)
{
    AssetHandler& assets = *components.assetHandler;
    m_world = std::make_shared<SpaceWorld>(m_session);
    LogPart("made", "world");
    m_visualMap = std::make_unique<VisualSpaceMap>(assets, *m_world);
    LogPart("made", "visual map");
    m_menuComponents =
        std::make_unique<MenuComponents>(&assets, components.inputHandler, components.soundPlayer,
                                         components.fontRegistry, "menu_ok", "menu_cancel");
    LogPart("made", "menu components");
    m_statusUI = std::make_unique<SpaceStatusUI>(m_menuComponents.get(), *m_world);
    LogPart("made", "status screen");
    m_simulator = std::make_unique<SpaceSimulator>(assets, *m_world, *m_statusUI, 0);
    LogPart("made", "simulator");
}

void SpaceGame::ReleaseBuilt()
{
    Delete(m_simulator, "simulator");
    Delete(m_statusUI, "status screen");
    Delete(m_menuComponents, "menu components");
    Delete(m_visualMap, "visual map");
    Delete(m_world, "world");
}

// Not the order of ReleaseBuilt: here the visual map goes before the status screen, and the menu
// components outlast the world. In both, the simulator goes first and the status screen goes
// before the menu components it was given.
SpaceGame::~SpaceGame()
{
    Delete(m_simulator, "simulator");
    Delete(m_visualMap, "visual map");
    Delete(m_statusUI, "status screen");
    Delete(m_world, "world");
    Delete(m_menuComponents, "menu components");
}

void SpaceGame::Save(OutputArchive& out) const
{
    m_world->SaveCamera(out);
    m_world->SaveActors(out);
}

void SpaceGame::Load(InputArchive& in)
{
    // The session's record, read just before, may hold the encounter a quit interrupted as it began: the
    // mission flow loads it again.
    m_world->RemoveAllActors();
    // Same order as in Save: the archive is read in sequence, so a change to one must be made in
    // the other.
    m_world->LoadCamera(in);
    m_world->LoadActors(in);
    // The record keeps no position: the ship stands where the campaign says.
    m_simulator->PutShipOnCurrentNode();
    m_simulator->Reset();
}

void SpaceGame::InitGraphics()
{
    m_visualMap->InitGraphics();
}

void SpaceGame::EnterTerritory()
{
    const Persistent& campaign = m_session.GetPersistent();
    m_simulator->EnterTerritory(campaign.Territory, campaign.SpaceMapNode);
}

fpVector2 SpaceGame::GetPlayerShipPosition() const
{
    const SpaceActor* ship = m_world->GetPlayerShip();
    return ship ? ship->position : fpVector2();
}

fpRect SpaceGame::GetViewRect() const
{
    return m_world->camera.visibleRect;
}

bool SpaceGame::IsCurrentNodeQuestEncounter() const
{
    Persistent& campaign = m_session.GetPersistent();
    const SpaceMapNode* node = m_session.spaceMap.FindNodeById(campaign.SpaceMapNode);
    // A node without an encounter ends here; otherwise a quest whose encounter is empty too would
    // compare equal to it.
    if (!node || node->encounter.empty())
        return false;
    const QuestState::StateList& available = campaign.Quests.GetAvailableQuests();
    return std::ranges::any_of(available, [&](const std::shared_ptr<QuestState::StateType>& state) {
        // A quest state whose name has no definition counts as no match.
        const QuestDefinition* quest = QuestDefinition::GetTable().FindRecord(state->Name);
        return quest && quest->Encounter.view() == node->encounter;
    });
}

float SpaceGame::GetJumpFade() const
{
    // A progress of 0.5 gives 0.55; from about 0.91 on the product passes 1 and is clamped to full
    // black.
    return std::clamp(m_world->GetJumpProgress() * kJumpFadeScale, 0.0f, 1.0f);
}

bool SpaceGame::HandleInput(UserInput& input)
{
    // The status screen comes first; input it takes never reaches the simulator.
    return m_statusUI->HandleInput(input) || m_simulator->HandleInput(input);
}

void SpaceGame::Update(float dt)
{
    // The simulator moves first, so the map and the status screen update from this frame's state.
    m_simulator->Update(dt);
    m_visualMap->Update(dt);
    UpdateInfo info;
    info.dt = dt;
    m_statusUI->Update(info);
    if (DebugDraw* debug = GetSpaceDebugDraw())
        debug->Update(dt);
}

void SpaceGame::Draw(DrawContext& context)
{
    QuadBatch* batch = context.quadBatch;
    // The caller's batch arrives begun and is handed back begun by the last lines, with alpha
    // blending and an identity matrix; the map is drawn between the two.
    if (batch)
        batch->End();
    m_visualMap->Draw(context);
    if (batch && !m_session.pendingTrigger) {
        batch->Begin(kBlendAlpha, fpMatrix4::Identity());
        m_statusUI->Draw(context);
        batch->End();
    }
    if (DebugDraw* debug = GetSpaceDebugDraw(); debug && context.screenIndex == 0) {
        debug->SetProjection(m_world->camera.visibleRect);
        debug->Render(context);
    }
    // Drawn after the status screen and the debug shapes, so the black covers them as well as the
    // map.
    if (m_world->jumpState != 0 && context.primitiveBatch)
        DrawFill(*context.primitiveBatch, context.GetScreen().visibleRect,
                 Color4(0.0f, 0.0f, 0.0f, GetJumpFade()));
    if (batch)
        batch->Begin(kBlendAlpha, fpMatrix4::Identity());
}

} // namespace vek
