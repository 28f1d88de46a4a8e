#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/text/const_string_ref.h"
#include "game/session/campaign/EncounterTrigger.h"
#include "game/session/game/AmbientPlayback.h"
#include "game/session/game/SoundRequest.h"
#include "game/space/SpaceMap.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vek {

class AssetHandler;
class BasicPopup;
class DifficultyDefinition;
class InputArchive;
class OutputArchive;
struct Persistent;

enum class GameState : uint8_t
{
    Combat = 0,
    Roaming = 1,
    // From construction until the first battle starts.
    Initial = 2,
};

// What one running campaign session holds outside the campaign record: its events, fades, timers, the
// pending encounter change and the sounds to play. Its record is the save file's second.
class GameSession
{
public:
    enum ColourFadeState : int32_t
    {
        kColourFadeNone = 0,
        kColourFadeDefeat = 1,
        kColourFadeLeave = 2,
        kColourFadeDone = 3,
    };

    explicit GameSession(std::shared_ptr<Persistent> persistent);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    GameState GetGameState() const { return m_gameState; }
    // Raises the game-state event only when the state changes.
    void SetGameState(GameState state);
    bool IsOnSpaceMap() const { return m_onSpaceMap; }
    void EnterSpaceMap();
    void LeaveSpaceMap();

    Persistent& GetPersistent() const { return *m_persistent; }
    // The record itself, to hand to the next game of a restart.
    const std::shared_ptr<Persistent>& GetSharedPersistent() const { return m_persistent; }
    // For a new-game-plus start only; gives back the record it replaces.
    std::shared_ptr<Persistent> SetPersistent(std::shared_ptr<Persistent> persistent)
    {
        std::swap(m_persistent, persistent);
        return persistent;
    }

    // The campaign's difficulty; null when the table has no such name.
    std::shared_ptr<DifficultyDefinition> GetDifficulty() const;
    // What a failed mission costs, despite the name: the money times (1 - the difficulty's
    // "MissionFailMoneyFactor"), truncated; 0 when the difficulty is unknown.
    int32_t GetMoneyKeptOnMissionFail() const;
    // The current territory's backdrop; "default" when the territory is unknown or names none.
    std::string GetTerritoryBackdrop() const;
    // False while the tutorial is skipped or for a popup no definition names; else whether it is new.
    bool ShouldShowTutorialPopup(const std::string& name) const;
    void MarkTutorialPopupShown(const std::string& name);
    // Marks it shown and opens an OK popup with its localised title and text; null when no definition names
    // it.
    std::shared_ptr<BasicPopup> ShowTutorialPopup(const std::string& name);
    // Tells the player that saving failed; the save writer shows it once for a run of failures.
    static void ShowSaveFailedPopup();
    // Loads the space map of the current territory; an unknown territory leaves it as it was. Throws
    // AssetLoadError when the map's files cannot be read.
    void ApplyTerritoryToSpaceState(AssetHandler& assets);

    // Written at version 1; versions 0 and 1 are read. The session is unchanged when a read fails.
    void Save(OutputArchive& out) const;
    void Load(InputArchive& in);

    bool endGamePending = false;
    float timeScale = 1.0f;
    // This frame's seconds before the time scale, for what must not slow down with the battle.
    float frameTime = 0.0f;
    int32_t colourFadeState = kColourFadeNone;
    float colourFadeRemaining = 0.0f;
    float colourFadeDuration = 0.0f;
    float restartFadeRemaining = 0.0f;
    float restartFadeDuration = 0.0f;

    Event<> gameStateChangedEvent;
    Event<> spaceMapEnteredEvent;
    Event<> spaceMapLeftEvent;
    Event<> territoryEnteredEvent;
    Event<> cutsceneFinishedEvent;
    Event<> newGamePlusAcceptedEvent;
    // A quest name to start.
    Event<std::string> questRequestEvent;
    // The rise, always 1.
    Event<int> reputationRaisedEvent;
    // The space simulator reset the map after a load or on entering a territory.
    Event<> spaceMapResetEvent;
    // The node name of a location the ship reached.
    Event<const_string_ref> locationVisitedEvent;

    // Null while no encounter change is pending.
    std::shared_ptr<EncounterTrigger> pendingTrigger;
    // Played and emptied each frame by the ambient loop player.
    std::vector<SoundRequest> soundRequests;
    // Cleared after every load.
    std::string locationText;
    AmbientPlayback playback;
    float ambientVolume = 1.0f;
    // The track the music logic last chose; the ambient player clears it when a track played once has
    // ended, so that a new one is chosen. Not saved.
    std::string musicChoice;
    fpVector2 focusPoint;
    fpRect focusRect;
    bool hasFocus = false;
    SpaceMap spaceMap;
    double playTimeAtLastSave = 0.0;
    bool flushAssetsRequested = false;
    // Seconds of scaled frame time.
    double sessionTime = 0.0;
    // Set while the ship flies (undocking, docking, the evacuation flight); the battle renderer's speed
    // trail follows it.
    bool shipFlying = false;
    // 0..1, advanced by the battle renderer.
    float shipFlightLevel = 0.0f;
    // Pixels per second; negative flies to the left.
    float shipFlightSpeed = 0.0f;
    // The ship's speed between encounters, pixels per second; 0 once a ship has docked. Not saved.
    float travelSpeed = 0.0f;
    // How far a docking ship still has to slide in, 2000 at the start of its approach. Not saved.
    float dockingSlide = 0.0f;
    bool demo = false;
    // Nonzero: the HUD swallows every input no popup takes.
    int32_t inputLock = 0;
    // Written by the HUD every frame: the talk screen shows.
    bool talkShowing = false;
    // The reputation and the figure the status screen shows after it.
    std::array<int32_t, 2> reputation{};

private:
    GameState m_gameState = GameState::Initial;
    bool m_onSpaceMap = false;
    std::shared_ptr<Persistent> m_persistent;
};

} // namespace vek
