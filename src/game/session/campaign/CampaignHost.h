#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vek {

class Entity;

// What starting a campaign, granting gifts and the two end-of-campaign watchers ask of the battle, the
// HUD and the space map. The game object answers it through its simulators, HUD and space game.
class CampaignHost
{
public:
    // The entity simulator's removal of an entity from the battle.
    virtual void RemoveEntity(Entity& entity) = 0;
    // Brings the crew in the world in line with the campaign record.
    virtual void SyncCrewToSave() = 0;
    // Places the ship at the campaign's territory and node.
    virtual void EnterTerritory() = 0;
    // The id of the current territory's map's node of that name; none when it has none.
    virtual std::optional<int> FindSpaceMapNode(const std::string& name) const = 0;
    virtual void OnBattleStart() = 0;
    // The HUD's difficulty menu; `chosen` runs once the player has picked one.
    virtual void OpenDifficultyMenu(std::function<void()> chosen) = 0;
    // The save happens at the next autosave check.
    virtual void RequestSave(int level) = 0;
    virtual void RaiseFinale() = 0;
    virtual void RaiseRestartGame() = 0;

protected:
    ~CampaignHost() = default;
};

} // namespace vek
