#pragma once

namespace vek {

class CampaignHost;
class Random;
class World;

// Starts the campaign of the world's session, or starts it again after a restart. A record that the
// new-game-plus sequence marked is first swapped for a fresh one, which keeps what a new-game-plus run
// carries over. A new campaign whose difficulty the table lacks takes the default one, with a warning. The
// campaign's generator is seeded with two draws of `random`.
void StartNewGame(World& world, CampaignHost& host, Random& random);

} // namespace vek
