#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/Random.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/session/game/GameEvents.h"
#include "game/session/game/GameStart.h"
#include "game/session/saves/SaveWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace vek {

class AmbientLoopPlayer;
class CutsceneDefinition;
class CutscenePlayer;
class GameSession;
class OutsetDefinition;
class Simulator;
class SpaceGame;
class UserInterface;
class Visualizer;
class World;
struct DrawContext;
struct Persistent;
struct SystemComponents;
struct UserInput;

// One running campaign: its session, battle world, space map, renderers, HUD and simulators, built in a
// fixed order and driven every frame. Built on the worker thread, then used on the main thread only.
class Game
{
public:
    // Loads the current profile's save (the start's loadSaveGame) or starts a campaign. When the load fails,
    // or the current slot could not be read, LoadFailedEvent is raised and this game never saves. Reads
    // and changes no one-shot setting itself.
    Game(SystemComponents& components, std::shared_ptr<Persistent> persistent, const GameStart& start);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    ~Game();

    void Update(const UpdateInfo& frame);
    void Render(DrawContext& context);
    // The world pass.
    void PreDraw(DrawContext& context);
    // Whether the input was used.
    bool HandleInput(UserInput& input);
    // Once the game is on the main thread.
    void InitGraphics();

    // While a new encounter is prepared.
    bool IsLoading() const;
    bool IsLoadingBarVisit() const;
    // What the loading overlay says; empty unless an encounter loads.
    std::string GetLoadingText() const;

    // Nothing while a cutscene plays or for a name no definition has.
    void PlayCutscene(const std::string& name);
    void OnCutsceneFinished();
    void OnSaveRequested(SaveGameFrequency level);
    void OnTerritoryEntered();
    void OnNewGamePlusAccepted();

    // Builds the save; writes nothing.
    void SaveGame();
    void WritePendingSave();
    // False, with LoadFailedEvent raised, when the file cannot be read.
    bool LoadGame();

    // Starts or restarts the session's campaign.
    void StartNewGame();
    // True when it added something to the campaign record.
    bool AddNewContentToSave();
    // Replaces the crew, items, hats, money, quests, locations and position by the outset's.
    void ApplyOutset(const std::string& outsetName);
    // Adds the outset's money, crew, items and hats.
    void ApplyAdditiveOutset(const std::string& outsetName);
    // Once per campaign.
    void GrantGift(const std::string& giftName);
    // From the finished campaign into the session's new one.
    void CarryOverNewGamePlus(const Persistent& oldRecord);
    void UpdateEndGameSequence(const UpdateInfo& frame);
    void UpdateNewGamePlusSequence(const UpdateInfo& frame);
    void OnNewGamePlusDifficultyChosen();

    GameSession& GetSession() const { return *m_session; }
    World& GetWorld() const { return *m_world; }
    SpaceGame& GetSpaceGame() const { return *m_spaceGame; }
    Simulator& GetSimulator() const { return *m_simulator; }
    Visualizer& GetVisualizer() const { return *m_visualizer; }
    UserInterface& GetUserInterface() const { return *m_userInterface; }
    bool IsCutscenePlaying() const { return m_cutscenePlayer != nullptr; }
    bool HasLoadFailed() const { return m_loadFailed; }
    int32_t GetRequestedSaveLevel() const { return m_requestedSaveLevel; }

private:
    void Build(std::shared_ptr<Persistent> persistent, const GameStart& start);
    void LoadTilesets();
    void Connect();
    void StartCampaign(bool loadSaveGame);
    void GrantGifts();
    // The parts made so far, newest first, when the construction throws.
    void ReleaseBuilt();
    void FailLoad();
    void UpdateFocus();
    void Autosave(const UpdateInfo& frame);
    void ApplyOutsetCrew(const OutsetDefinition& outset);
    void ApplyOutsetItems(const OutsetDefinition& outset);
    void ApplyOutsetHats(const OutsetDefinition& outset);

    SystemComponents& m_components;
    // The game's own: campaign starts and loaded entities draw from it, so a build on the worker never
    // draws from the global generator.
    Random m_random;
    std::vector<Event<>::ConnectionHandle> m_connections;
    std::unique_ptr<GameSession> m_session;
    std::unique_ptr<World> m_world;
    std::unique_ptr<SpaceGame> m_spaceGame;
    std::unique_ptr<Visualizer> m_visualizer;
    std::unique_ptr<AmbientLoopPlayer> m_ambientLoops;
    std::unique_ptr<UserInterface> m_userInterface;
    std::unique_ptr<Simulator> m_simulator;
    std::shared_ptr<const CutsceneDefinition> m_cutscene;
    std::unique_ptr<CutscenePlayer> m_cutscenePlayer;
    Event<>::ConnectionHandle m_cutsceneConnection;
    bool m_cutsceneFinished = false;
    int32_t m_requestedSaveLevel = kSaveNone;
    // Seconds of engine time; 0 until the first update.
    double m_lastSaveTime = 0.0;
    // Holds the save built and not yet written.
    SaveWriter m_saves;
    bool m_loadFailed = false;
};

} // namespace vek
