#pragma once

namespace vek {

class CampaignHost;
class GameSession;
class World;

// An "endGame" entry counts up to its duration, then leads to the finale: the location text cleared, a
// save at the next check, the finale cutscene and then the end-game menus requested, FinaleEvent raised.
void UpdateEndGameSequence(World& world, CampaignHost& host, float frameTime);
// A "newGamePlus" entry: the popup, the difficulty menu once no popup is open, the wait for the choice,
// its duration plus a second, then the flags of a new-game-plus start and RestartGameEvent.
void UpdateNewGamePlusSequence(World& world, CampaignHost& host, float frameTime);
// The difficulty menu's answer to the new-game-plus entry.
void OnNewGamePlusDifficultyChosen(World& world);

} // namespace vek
