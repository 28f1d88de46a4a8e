#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "game/session/saves/SaveFile.h"

namespace vek {

class GameSession;
struct SystemComponents;

// The space map between battles. Until it exists its record is a version alone, and tests place the
// player's ship and the view.
class SpaceGame final : public SaveRecord
{
public:
    SpaceGame(SystemComponents&, GameSession&) {}
    SpaceGame(const SpaceGame&) = delete;
    SpaceGame& operator=(const SpaceGame&) = delete;
    ~SpaceGame() = default;

    // Version 0, no fields.
    void Save(OutputArchive& out) const override;
    // Throws InputArchive::CorruptData.
    void Load(InputArchive& in) override;
    void InitGraphics() {}
    // Places the ship at the campaign's territory and node.
    void EnterTerritory() {}

    fpVector2 GetPlayerShipPosition() const { return playerShipPosition; }
    fpRect GetViewRect() const { return viewRect; }
    bool IsCurrentEncounterDone() const { return currentEncounterDone; }

    fpVector2 playerShipPosition;
    fpRect viewRect;
    bool currentEncounterDone = false;
};

} // namespace vek
