/*
 * Defines Game's methods for starting a campaign, applying outsets, granting gifts and running the
 * end-game sequences. Their bodies are empty, so calling them changes no state, and
 * AddNewContentToSave reports false.
 */
#include "game/session/Game.h"

namespace vek {

void Game::StartNewGame() {}

bool Game::AddNewContentToSave()
{
    return false;
}

void Game::ApplyOutset(const std::string&) {}

void Game::ApplyAdditiveOutset(const std::string&) {}

void Game::ApplyOutsetCrew(const OutsetDefinition&) {}

void Game::ApplyOutsetItems(const OutsetDefinition&) {}

void Game::ApplyOutsetHats(const OutsetDefinition&) {}

void Game::GrantGift(const std::string&) {}

void Game::CarryOverNewGamePlus(const Persistent&) {}

void Game::UpdateEndGameSequence(const UpdateInfo&) {}

void Game::UpdateNewGamePlusSequence(const UpdateInfo&) {}

void Game::OnNewGamePlusDifficultyChosen() {}

} // namespace vek
