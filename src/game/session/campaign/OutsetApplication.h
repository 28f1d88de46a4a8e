#pragma once

#include <cstdint>
#include <string_view>

namespace vek {

class CampaignHost;
class OutsetDefinition;
class World;
struct Persistent;

// `money` kept within 0..Persistent::kMaxMoney.
int32_t ClampMoney(int64_t money);

// Each crew entry with a persona state: its levels as experience, the crew member, its loadout with the
// named weapon and utilities as new items, and its actor's default hat. Unknown names are skipped.
void ApplyOutsetCrew(const OutsetDefinition& outset, Persistent& persistent);
// Each name of a weapon, utility or treasure as a new inventory item.
void ApplyOutsetItems(const OutsetDefinition& outset, Persistent& persistent);
// Each name of a hat, once.
void ApplyOutsetHats(const OutsetDefinition& outset, Persistent& persistent);

// Replaces the crew, items, hats, money, quests, encounter progress, territory and map position by the
// outset's, after removing the crew on the player's ship. Nothing while the world is in an encounter.
void ApplyOutset(const OutsetDefinition& outset, Persistent& persistent, World& world, CampaignHost& host);
// An unknown name does nothing.
void ApplyOutset(std::string_view name, Persistent& persistent, World& world, CampaignHost& host);

// Adds the outset's money, crew, items and hats to what the campaign has.
void ApplyAdditiveOutset(const OutsetDefinition& outset, Persistent& persistent);

} // namespace vek
