/*
 * Applies a signed amount to the campaign's balance in 64-bit arithmetic and stores the clamped
 * result.
 */
#include "game/session/campaign/CampaignMoney.h"

#include "game/session/campaign/Persistent.h"

#include <algorithm>

namespace vek {

void AddCampaignMoney(Persistent& campaign, int64_t amount)
{
    // A stored -50 counts as 0 here, so a credit of 30 gives 30.
    const int64_t money = std::clamp<int64_t>(campaign.Money, 0, Persistent::kMaxMoney) + amount;
    campaign.Money = static_cast<int32_t>(std::clamp<int64_t>(money, 0, Persistent::kMaxMoney));
}

} // namespace vek
