#pragma once

#include "engine/foundation/text/const_string_ref.h"

#include <span>

namespace vek {

struct PersistentHeader;

// Records the packs mounted from the "DLC" folder (`dlcNames`, in list order) and the bundles that
// announce themselves with a popup, in table order; true when any of them was new to the campaign.
bool AddNewContentToSave(PersistentHeader& header, std::span<const const_string_ref> dlcNames);

} // namespace vek
