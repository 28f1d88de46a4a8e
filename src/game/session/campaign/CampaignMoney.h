#pragma once

#include <cstdint>

namespace vek {

struct Persistent;

// Adds a credit (or, negative, takes a payment) from the campaign's money, which stays within
// 0..Persistent::kMaxMoney.
void AddCampaignMoney(Persistent& campaign, int64_t amount);

} // namespace vek
