#pragma once

#include <string_view>

namespace vek {

class CampaignHost;
class GameSession;

// Grants the gift once per campaign: its additive outset, and while roaming with new crew the crew in
// the world brought in line with the record, which keeps its crew marked new. Unknown names do nothing.
void GrantGift(std::string_view name, GameSession& session, CampaignHost& host);

} // namespace vek
