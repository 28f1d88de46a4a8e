#pragma once

#include <memory>

namespace vek {

class Actor;
class ParticleManager;
class World;
struct MenuComponents;

// The current crew member: the selected entry of the turn's actors, when it exists and is not removed.
Actor* FindCurrentCrewMember(const World& world);
// The faction whose turn it is is the player's.
bool IsPlayerTurn(const World& world);
// "Effects/ui.pe", or none (logged) when it cannot be loaded.
std::shared_ptr<ParticleManager> LoadUiEffects(MenuComponents* context, const char* owner);

} // namespace vek
