#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "game/session/camera/Camera2D.h"
#include "game/session/camera/CameraTween.h"
#include "game/space/SpaceActor.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace vek {

class GameSession;
class InputArchive;
class OutputArchive;
struct SpaceMapNode;

// The shared state of the space map: its ships, its camera and tour, and the jump between territories.
// The node graph is the session's SpaceMap. Main thread, except that the worker constructs it.
class SpaceWorld
{
public:
    // A save holding more is refused.
    static constexpr size_t kMaxActors = 4096;

    explicit SpaceWorld(GameSession& session);
    SpaceWorld(const SpaceWorld&) = delete;
    SpaceWorld& operator=(const SpaceWorld&) = delete;
    // Destroys the actors without announcing them.
    ~SpaceWorld();

    // Gives the actor a fresh id, places it and announces it. Throws CheckReleaseError when no
    // SpaceActorDefinition has the name.
    SpaceActor& AddActor(std::string_view definitionName, const fpVector2& position);
    // No ship when no live actor has the id.
    void SetPlayerShip(uint32_t id);
    SpaceActor* GetPlayerShip() const { return m_playerShip; }
    // Live actors only.
    SpaceActor* FindActor(uint32_t id) const;
    // Every actor of the table, marked ones included, in ascending id; the visit must not add or remove any.
    void ForEachActor(const std::function<void(SpaceActor&)>& visit) const;
    // The actor leaves at the next ProcessRemovals; marking it again does nothing.
    void MarkForRemoval(SpaceActor& actor);
    // Drops an encounter request the map made and removes every actor.
    void Clear();
    // Removes every actor; the session's encounter request stays.
    void RemoveAllActors();
    // Removes the marked actors, announcing each; actors that a handler marks go in the next round.
    void ProcessRemovals();
    // Drops the pending encounter request when the map made it (it names a location); a debug request
    // stays.
    void ClearEncounterRequest();

    GameSession& GetSession() const { return m_session; }
    // A camera move or a conversation is under way.
    bool IsBusy() const;
    fpVector2 WorldToScreen(const fpVector2& point) const;
    fpVector2 ScreenToWorld(const fpVector2& point) const;
    // Rises from 0 to 1 while leaving a territory, falls from 1 to 0 while arriving; 0 without a jump.
    float GetJumpProgress() const;

    // The node nearest the point, closer than the limit. With a limit only revealed nodes count, and when
    // none is close enough a revealed node whose drawn bounds hold the point serves. Null when none.
    const SpaceMapNode* FindNearestNode(const fpVector2& point,
                                        float limit = std::numeric_limits<float>::max()) const;

    // Version 0, then the tween's record; the camera itself follows the ship again.
    void SaveCamera(OutputArchive& out) const;
    // Throws InputArchive::CorruptData, leaving the tween as it was.
    void LoadCamera(InputArchive& in);
    // Live actors in ascending id, after the last id and the player ship's (0: none).
    void SaveActors(OutputArchive& out) const;
    // Replaces the actors by those of the record. Throws InputArchive::CorruptData; every actor read so far
    // is then removed again, announced as usual.
    void LoadActors(InputArchive& in);

    Event<SpaceActor&> actorAddedEvent;
    Event<SpaceActor&> actorRemovedEvent;

    Camera2D camera;
    CameraTween tween;
    // The stops of the camera tour.
    std::vector<fpVector2> cameraTargets;
    // The player panned away from the ship.
    bool freeCamera = false;
    // 0 idle, 1 panning, 2 dragging.
    int32_t panState = 0;
    // The camera centre is kept inside.
    fpRect bounds;
    // A camera tour or a map conversation is under way.
    bool tourPending = false;
    // 0 none, 1 leaving the territory, 2 arriving.
    int32_t jumpState = 0;
    // Seconds left of the jump.
    float jumpTimer = 0.0f;
    float jumpDuration = 0.0f;

private:
    uint32_t NextFreeId();
    void MarkAllForRemoval();
    void ReadActors(InputArchive& in, uint32_t playerShipId);

    GameSession& m_session;
    std::map<uint32_t, std::unique_ptr<SpaceActor>> m_actors;
    uint32_t m_lastId = 0;
    SpaceActor* m_playerShip = nullptr;
    std::vector<SpaceActor*> m_pendingRemovals;
};

} // namespace vek
