/*
 * Builds one playable game from its parts, starts or loads the campaign, then drives every frame.
 * While a cutscene player exists, update, input and drawing go to it alone; otherwise they pass
 * through the simulator, visualizer and user interface. The parts refer to one another and share
 * the session and world, so the order of making and deleting them matters. Saving takes two steps:
 * SaveGame builds a pending save in memory and WritePendingSave puts it on disk. Events merely
 * raise a requested save level, which Autosave acts on later, and a failed load blocks gifts and
 * both save steps.
 */
#include "game/session/game/Game.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/debug/DebugDraw.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/SystemComponents.h"
#include "engine/runtime/work/WorkQueues.h"
#include "game/battle/Simulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/campaign/GiftDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/presentation/CutsceneDefinition.h"
#include "game/hud/UserInterface.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/flow/EncounterSimulator.h"
#include "game/mission/flow/MissionCompleteSimulator.h"
#include "game/script/SequenceSimulator.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameOverlays.h"
#include "game/session/game/GameSession.h"
#include "game/session/game/WorldDebugDraw.h"
#include "game/session/saves/ProfileList.h"
#include "game/session/saves/SaveFile.h"
#include "game/session/states/CutscenePlayer.h"
#include "game/space/SpaceGame.h"
#include "game/space/TerritoryDefinition.h"
#include "game/visual/AmbientLoopPlayer.h"
#include "game/visual/Visualizer.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/levels/PatchsetCache.h"
#include "game/world/levels/Tileset.h"

#include <algorithm>
#include <array>

namespace vek {

namespace {

constexpr std::array<const char*, 10> kTilesets = {
    "Tilesets/drifter.xml",          "Tilesets/drifter_midground.xml",
    "Tilesets/voltan.xml",           "Tilesets/voltan_midground.xml",
    "Tilesets/bar_midground.xml",    "Tilesets/bar.xml",
    "Tilesets/junker_midground.xml", "Tilesets/junker.xml",
    "Tilesets/regent_midground.xml", "Tilesets/regent.xml"};

// Pixels above the focused ship or actor box where the HUD's pointers aim.
constexpr float kShipFocusLift = 90.0f;
constexpr float kActorFocusLift = 80.0f;

// The order parts are made and deleted in, for the log of a campaign's set-up.
void LogPart(const char* step, const char* part)
{
    LogHandler::Log(LogChannel::kSystem, LogHandler::kDebug, std::string("Game: ") + step + " " + part);
}

// Skips a part that was not made, so it can be called however far the set-up came. The log line
// comes before the reset, so a part that fails while being destroyed is the last one named.
template <class T> void Delete(std::unique_ptr<T>& part, const char* name)
{
    if (!part)
        return;
    LogPart("deleting", name);
    part.reset();
}

// The simulator's world state as the save file's fourth record.
class WorldStateRecord final : public SaveRecord
{
public:
    // The loaded entities are made with the generator.
    WorldStateRecord(Simulator& simulator, Random& random) : m_simulator(simulator), m_random(random) {}

    void Save(OutputArchive& out) const override { m_simulator.SaveState(out); }
    void Load(InputArchive& in) override { m_simulator.LoadState(in, m_random); }

private:
    // Neither is owned: LoadGame and SaveGame each make a record on the stack for one call.
    Simulator& m_simulator;
    Random& m_random;
};

// The components are captured by reference and must outlive the returned notices. The asset
// handler is tested when a notice is shown, not when it is made, so it may come or go in between.
SaveWriter::Notices SaveNotices(SystemComponents& components)
{
    return {[&components] {
                if (components.assetHandler)
                    SaveWriter::ShowSavedNotification(*components.assetHandler);
            },
            &GameSession::ShowSaveFailedPopup};
}

} // namespace

Game::Game(SystemComponents& components, std::shared_ptr<Persistent> persistent, const GameStart& start)
    : m_components(components), m_random(start.seed), m_saves(SaveNotices(components))
{
    // A destructor does not run for an object whose constructor throws, so whatever Build had made
    // is released here, in a chosen order, before the exception goes on.
    try {
        Build(std::move(persistent), start);
    } catch (...) {
        ReleaseBuilt();
        throw;
    }
}

void Game::Build(std::shared_ptr<Persistent> persistent, const GameStart& start)
{
    m_session = std::make_unique<GameSession>(std::move(persistent));
    LogPart("made", "session");
    m_world = std::make_unique<World>(m_session.get());
    // The crew plays under the faction the game constants name.
    m_world->PlayerFaction = Constants::GetDefault().playerFaction.str();
    LogPart("made", "world");
    m_spaceGame = std::make_unique<SpaceGame>(m_components, *m_session);
    LogPart("made", "space game");
    LoadTilesets();
    if (!start.debugEncounter.empty())
        m_session->pendingTrigger = std::make_shared<EncounterTrigger>(start.debugEncounter, "");
    // Made before the characters, which are built on the visualizer's own character collection.
    m_visualizer = Visualizer::Create(m_components.assetHandler, *m_world);
    LogPart("made", "visualizer");
    m_ambientLoops = std::make_unique<AmbientLoopPlayer>(
        m_components.soundPlayer, m_components.musicPlayers[0], m_components.musicPlayers[1], *m_world);
    LogPart("made", "ambient loops");
    m_userInterface = std::make_unique<UserInterface>(m_components, *m_world);
    LogPart("made", "user interface");
    // The simulator needs the user interface, and the screens need the simulator, so the interface
    // is made first and gets its screens only now.
    m_simulator = std::make_unique<Simulator>(*m_world, *m_userInterface);
    m_userInterface->CreateScreens(*m_spaceGame, *m_simulator);
    m_simulator->CreateSimulators();
    LogPart("made", "simulator");
    m_world->Characters =
        std::make_unique<RigidCharacterSimulator>(m_visualizer->GetCharacters(), *m_world, *m_simulator);
    LogPart("made", "characters");
    // Follows the simulator because the territory and new game plus handlers use it, and precedes
    // StartCampaign so that events raised during the start are handled.
    Connect();
    // The battle the campaign starts with is built here, on the worker thread: its spawns draw from the
    // game's own generator, the main thread's later ones from the global generator again.
    EntitySimulator& entities = m_simulator->GetEntitySimulator();
    entities.SetRandom(&m_random);
    StartCampaign(start.loadSaveGame);
    // Comes after StartCampaign, since loading overwrites the campaign record the gifts belong to.
    GrantGifts();
    // Null ends the use of the game's own generator once the starting battle is built.
    entities.SetRandom(nullptr);
}

void Game::LoadTilesets()
{
    // The path is also the key in the world's map, so code that looks a tile set up must use the
    // same string.
    for (const char* name : kTilesets)
        m_world->Tilesets[name] = std::make_shared<Tileset>(name);
    LogPart("made", "tile sets");
}

void Game::Connect()
{
    m_connections.push_back(SaveRequestedEvent.Connect(this, &Game::OnSaveRequested));
    m_connections.push_back(FlushAssetsEvent.Connect([this] {
        if (m_components.assetHandler)
            m_components.assetHandler->Flush(0);
    }));
    m_connections.push_back(m_session->territoryEnteredEvent.Connect(this, &Game::OnTerritoryEntered));
    m_connections.push_back(m_session->newGamePlusAcceptedEvent.Connect(this, &Game::OnNewGamePlusAccepted));
}

// Leaves through one of three ways: an unreadable slot fails at once, a load rewrites the file
// only when new content was added, and a new game is saved in any case.
void Game::StartCampaign(bool loadSaveGame)
{
    // A slot whose file could not be read must not get a fresh campaign written over it.
    if (m_components.profileList && !m_components.profileList->GetCurrentSlot().IsReadable()) {
        SaveFile::OpenBrokenProfileMenu();
        FailLoad();
        return;
    }
    if (loadSaveGame) {
        // A failed load short-circuits here, so nothing is added to a partly loaded campaign and
        // no save is attempted.
        if (LoadGame() && AddNewContentToSave()) {
            SaveGame();
            WritePendingSave();
        }
        return;
    }
    StartNewGame();
    // The result is ignored, unlike after a load, because the new campaign is saved whether or not
    // anything was added.
    AddNewContentToSave();
    SaveGame();
    WritePendingSave();
}

void Game::GrantGifts()
{
    if (m_loadFailed)
        return;
    const SettingsHandler& settings = *SettingsHandler::Instance();
    const DefinitionTable<GiftDefinition>& gifts = GiftDefinition::GetTable();
    for (size_t i = 0; i < gifts.GetCount(); ++i) {
        const GiftDefinition& gift = *gifts.GetAt(i);
        const std::string_view setting = gift.requiredSetting.view();
        // A gift without a required setting goes to everyone. A setting that does not exist counts
        // as off, and it is tested for before its value is read.
        if (setting.empty() || (settings.Has(setting) && settings.GetBool(setting)))
            GrantGift(gift.GetName().str());
    }
}

void Game::FailLoad()
{
    // Makes GrantGifts, SaveGame and WritePendingSave return at once, so a partly overwritten
    // record is not written over the player's file. It is set before the event so that handlers
    // already see it.
    m_loadFailed = true;
    if (m_components.profileList)
        ProfileList::MarkBroken(m_components.profileList->GetCurrentSlot());
    LoadFailedEvent.Emit();
}

// The world goes after the parts that were given a reference to it, and the session after the
// world and the space game, which both point to it.
Game::~Game()
{
    Delete(m_simulator, "simulator");
    Delete(m_ambientLoops, "ambient loops");
    Delete(m_visualizer, "visualizer");
    Delete(m_userInterface, "user interface");
    if (m_world)
        Delete(m_world->Characters, "characters");
    Delete(m_world, "world");
    Delete(m_spaceGame, "space game");
    Delete(m_session, "session");
    // A save still waiting to be written is dropped here, not written.
    m_saves.SetPending(nullptr);
    m_cutsceneConnection.reset();
    m_cutscenePlayer.reset();
    m_connections.clear();
}

// Undoes a Build that stopped at any point. Connections go first so that no event reaches a
// half-released game, and the characters go before the simulator and visualizer they were built
// from.
void Game::ReleaseBuilt()
{
    m_connections.clear();
    // The characters belong to the world, so they can only be reached when it was made.
    if (m_world)
        Delete(m_world->Characters, "characters");
    Delete(m_simulator, "simulator");
    Delete(m_userInterface, "user interface");
    Delete(m_ambientLoops, "ambient loops");
    Delete(m_visualizer, "visualizer");
    Delete(m_spaceGame, "space game");
    Delete(m_world, "world");
    Delete(m_session, "session");
}

void Game::InitGraphics()
{
    m_visualizer->RecreateRenderTargets();
    m_spaceGame->InitGraphics();
}

bool Game::IsLoading() const
{
    return m_simulator->GetEncounterSimulator().IsLoading();
}

bool Game::IsLoadingBarVisit() const
{
    return IsLoading() && m_simulator->GetEncounterSimulator().IsLoadingBar();
}

std::string Game::GetLoadingText() const
{
    const LocalizationHandler* texts = LocalizationHandler::Instance();
    // The text is empty outside a load, without a current encounter or before the localization
    // exists, so callers need no check of their own.
    if (!IsLoading() || !m_world->CurrentEncounter || !texts)
        return {};
    const bool fixedShip = !m_world->CurrentEncounter->generator.specificPatchset.empty();
    return texts->GetLine(fixedShip ? kLoadingStaticText : kLoadingGenerationText).str();
}

// An unknown name is ignored, and a request made while another cutscene is present is dropped, not
// queued.
void Game::PlayCutscene(const std::string& name)
{
    // Also while a finished one waits for the next update: it may still be inside its finished event.
    if (m_cutscenePlayer)
        return;
    std::shared_ptr<const CutsceneDefinition> definition = CutsceneDefinition::GetTable().Find(name);
    if (!definition)
        return;
    // Kept as a member so that the definition stays alive as long as the player that was handed a
    // reference to it.
    m_cutscene = std::move(definition);
    m_cutscenePlayer = std::make_unique<CutscenePlayer>(m_components, *m_cutscene);
    m_cutsceneConnection = m_cutscenePlayer->finished.Connect(this, &Game::OnCutsceneFinished);
    m_cutsceneFinished = false;
}

// Runs inside the player's own event, so it may not destroy the player. It only sets a flag, and
// the next Update does the clearing.
void Game::OnCutsceneFinished()
{
    if (m_cutscene)
        m_session->GetPersistent().PlayedCutscenes.insert(m_cutscene->GetName().str());
    m_cutsceneFinished = true;
    m_session->cutsceneFinishedEvent.Emit();
    // Takes effect in a later Update, because Autosave is not reached while the player exists.
    OnSaveRequested(kSaveNow);
}

void Game::OnSaveRequested(SaveGameFrequency level)
{
    // The numerically greatest level wins, so a weaker request in the same frame cannot replace a
    // stronger one.
    m_requestedSaveLevel = std::max<int32_t>(m_requestedSaveLevel, level);
}

void Game::OnTerritoryEntered()
{
    // A load under way reads the cache on the worker; the clear queues behind it there.
    ThreadedWorkQueue* worker = GetThreadedWorkQueue();
    if (IsLoading() && worker)
        worker->Post([] { ClearPatchsetCache(); });
    else
        ClearPatchsetCache();
    if (m_components.assetHandler)
        m_components.assetHandler->Flush(0);
    if (m_cutscenePlayer)
        return;
    const Persistent& campaign = m_session->GetPersistent();
    const std::shared_ptr<TerritoryDefinition> territory =
        TerritoryDefinition::GetTable().Find(campaign.Territory);
    // The lookup gives null when the campaign's territory name matches no definition.
    if (!territory || territory->StartCutscene.empty())
        return;
    const std::string cutscene = territory->StartCutscene.str();
    // A name enters the played set only when its cutscene finishes, so one cut short by leaving
    // the game plays again at the next entry.
    if (campaign.PlayedCutscenes.count(cutscene) == 0)
        PlayCutscene(cutscene);
}

void Game::OnNewGamePlusAccepted()
{
    m_simulator->GetSequenceSimulator().QueueNewGamePlus();
    m_world->HudHidden = true;
}

void Game::Update(const UpdateInfo& frame)
{
    // The player is outside its finished event by now and can be destroyed. The frame then goes on
    // as a normal one.
    if (m_cutsceneFinished) {
        m_cutsceneConnection.reset();
        m_cutscenePlayer.reset();
        m_cutsceneFinished = false;
    }
    if (m_cutscenePlayer) {
        m_cutscenePlayer->Update(frame.dt);
        // Simulation, play time and autosave all stand still during a cutscene.
        return;
    }
    UpdateEndGameSequence(frame);
    UpdateNewGamePlusSequence(frame);
    m_session->frameTime = frame.dt;
    // Only the copy is slowed. With dt 0.02 and a time scale of 0.5 the simulator and session time
    // advance by 0.01, while the user interface and autosave still get the unscaled frame.
    UpdateInfo scaled = frame;
    scaled.dt *= m_session->timeScale;
    m_session->sessionTime += scaled.dt;
    m_world->ScreenRect = Screen::Get(0).visibleRect;
    // The battle camera draws into screen 0; without its viewport it would see nothing.
    m_world->Camera.viewport = m_world->ScreenRect;
    m_world->Camera.UpdateTransform();
    // An open modal pauses the battle: only physics keeps running, the visualizer gets a default
    // UpdateInfo, and no play time is counted.
    if (m_userInterface->IsModalOpen()) {
        m_simulator->GetPhysicsSimulator().Update(scaled);
        m_visualizer->Update(UpdateInfo());
    } else {
        m_simulator->Update(scaled);
        // Tested after the simulator's update, which must keep running during a load. The early
        // return also leaves a requested asset flush or save standing until the load is over.
        if (IsLoading())
            return;
        m_visualizer->Update(scaled);
        m_ambientLoops->Update(scaled);
        Persistent& campaign = m_session->GetPersistent();
        campaign.TotalPlayTime += scaled.dt;
        campaign.CampaignPlayTime += scaled.dt;
    }
    UpdateFocus();
    m_userInterface->Update(frame);
    if (DebugDraw* debug = GetWorldDebugDraw())
        debug->Update(scaled.dt);
    if (m_session->flushAssetsRequested) {
        m_session->flushAssetsRequested = false;
        if (m_components.assetHandler)
            m_components.assetHandler->Flush(0);
    }
    Autosave(frame);
}

// Refreshes where the HUD's pointers aim. When no usable actor is selected, the point and
// rectangle keep their earlier values.
void Game::UpdateFocus()
{
    GameSession& session = *m_session;
    session.hasFocus = false;
    if (session.IsOnSpaceMap()) {
        session.focusPoint = m_spaceGame->GetPlayerShipPosition() - fpVector2(0.0f, kShipFocusLift);
        session.focusRect = m_spaceGame->GetViewRect();
        session.hasFocus = m_spaceGame->IsCurrentNodeQuestEncounter();
        return;
    }
    const World& world = *m_world;
    // The index may be negative or past the end of the turn list, so both ends are checked before
    // it is used.
    if (world.SelectedTurnActor < 0 || size_t(world.SelectedTurnActor) >= world.TurnActorIds.size())
        return;
    const Actor* actor = world.Registry.FindActor(world.TurnActorIds[size_t(world.SelectedTurnActor)]);
    // An actor being removed, or standing on no tile map (id 0), is not aimed at.
    if (!actor || actor->RemovalState != 0 || world.GetTileMapIdAtEntity(*actor) == 0)
        return;
    const PhysicsBody& body = actor->Body;
    const fpVector2 position = body.GetPosition();
    // Centred across the box and lifted above its top, with y growing downwards. A body at (100,
    // 200) with box origin (-10, -40) and width 20 gives (100, 80).
    session.focusPoint = fpVector2(position.x + body.BoxOrigin.x + body.BoxSize.x / 2.0f,
                                   position.y + body.BoxOrigin.y - kActorFocusLift);
    session.focusRect = world.ViewRect;
}

// Turns the requested level into at most one save per interval, measured in unscaled frame time.
void Game::Autosave(const UpdateInfo& frame)
{
    // Zero means not yet set, so the first interval counts from the first frame that gets here,
    // not from time zero.
    if (m_lastSaveTime == 0.0)
        m_lastSaveTime = frame.time;
    // From a won mission's hand-over to the restart nothing is saved: the restart's save records the outcome.
    if (m_simulator->GetMissionCompleteSimulator().GetPhase() != MissionCompleteSimulator::Phase::kIdle) {
        m_requestedSaveLevel = kSaveNone;
        return;
    }
    // The level is left as it is, so a request made during a blocking sequence is looked at again
    // once the sequence ends.
    if (m_requestedSaveLevel < kSaveAfter5s || !m_simulator->HasNoBlockingSequence())
        return;
    const std::optional<double> interval = AutosaveInterval(m_requestedSaveLevel);
    // With the last save at 100 and an interval of 30, a request at 120 is too soon and one at 130
    // is saved.
    if (!interval || frame.time < m_lastSaveTime + *interval) {
        // Too soon: dropped, unless it is the retry of a write that failed.
        if (!m_saves.HasPending())
            m_requestedSaveLevel = kSaveNone;
        return;
    }
    // Must be cleared before the write: a failed WritePendingSave raises the level again, and
    // clearing afterwards would lose the retry.
    m_requestedSaveLevel = kSaveNone;
    m_lastSaveTime = frame.time;
    SaveGame();
    WritePendingSave();
}

void Game::PreDraw(DrawContext& context)
{
    m_visualizer->Render(context);
}

// Later layers cover earlier ones: the colour fade lies under the user interface, while the
// sequence overlay, flash and restart fade lie over it. Without a primitive batch the fills are
// left out and the rest is still drawn.
void Game::Render(DrawContext& context)
{
    if (m_cutscenePlayer) {
        m_cutscenePlayer->Draw(context);
        return;
    }
    m_userInterface->RequestBlur(context);
    if (!m_userInterface->IsMenuScreenOpen())
        m_visualizer->RenderOverlay(context);
    CommonPrimitiveBatch* batch = context.primitiveBatch;
    const fpRect screen = context.GetScreen().visibleRect;
    const GameSession& session = *m_session;
    if (batch && session.colourFadeState != GameSession::kColourFadeNone)
        DrawFill(*batch, screen, ColourFadeColour(session.colourFadeRemaining, session.colourFadeDuration));
    m_userInterface->Draw(context);
    if (const Sequence* sequence = m_world->FirstUnfinishedSequence(); batch && sequence) {
        if (const std::optional<Color4> overlay = SequenceOverlayColour(*sequence))
            DrawFill(*batch, screen, *overlay);
    }
    // Debug shapes use the battle camera's projection, so they go to screen 0 alone, where that
    // camera draws.
    if (DebugDraw* debug = GetWorldDebugDraw(); debug && context.screenIndex == 0) {
        debug->SetProjection(m_world->Camera.visibleRect);
        debug->Render(context);
    }
    if (batch && m_world->FlashTime > 0.0f)
        DrawFill(*batch, screen, m_world->FlashColor);
    if (batch && session.restartFadeDuration > 0.0f)
        DrawFill(*batch, screen,
                 RestartFadeColour(session.restartFadeRemaining, session.restartFadeDuration));
}

bool Game::HandleInput(UserInput& input)
{
    if (m_cutscenePlayer)
        return m_cutscenePlayer->HandleInput(input);
    bool used = false;
    if (m_userInterface->HandleInput(input)) {
        m_world->HudInputUsed = true;
        // The simulator below is still asked, but finds the input consumed, so one press does not
        // act on both the interface and the battle.
        input.ConsumeAll();
        used = true;
    }
    if (!m_session->IsOnSpaceMap())
        used = m_simulator->HandleInput(input) || used;
    return m_userInterface->HandleCancelOrPause(input) || used;
}

// Restores the campaign, session, space game and world state in one go. On failure the game is
// marked as failed, and its parts may hold a mixture of old and loaded data.
bool Game::LoadGame()
{
    WorldStateRecord worldState(*m_simulator, m_random);
    const SaveFileOwners owners{
        m_session->GetPersistent(), *m_session, *m_spaceGame, worldState, SaveFile::AchievementsForSave(),
        m_components.assetHandler};
    // An empty result means success; anything else is a failure.
    if (!SaveFile::LoadGame(owners, SaveWriter::SaveFileName()).empty()) {
        FailLoad();
        return false;
    }
    m_ambientLoops->OnGameLoaded();
    return true;
}

// Builds the save in memory only. Each call replaces the pending one, so a retry after a failed
// write carries the newer state.
void Game::SaveGame()
{
    const std::string fileName = SaveWriter::SaveFileName();
    if (m_loadFailed || !SaveFile::MayBuild(*m_session, fileName))
        return;
    Persistent& campaign = m_session->GetPersistent();
    // Done before building, so that the file is written with the upgraded version.
    SaveFile::UpgradeSaveVersion(campaign);
    WorldStateRecord worldState(*m_simulator, m_random);
    m_saves.SetPending(SaveFile::Build(
        {campaign, *m_session, *m_spaceGame, worldState, SaveFile::AchievementsForSave(), nullptr}));
}

void Game::WritePendingSave()
{
    if (m_loadFailed || !m_components.profileList)
        return;
    const Persistent& campaign = m_session->GetPersistent();
    // A false result alone is not an error, as there may have been nothing to write. Only a write
    // that really failed raises the level, which lets Autosave try again, and taking the maximum
    // keeps a stronger request in place.
    if (!m_saves.WritePending(SaveWriter::SaveFileName(), *m_components.profileList, campaign.Header()) &&
        m_saves.LastWriteFailed())
        m_requestedSaveLevel = std::max<int32_t>(m_requestedSaveLevel, kSaveAfter1s);
}

} // namespace vek
