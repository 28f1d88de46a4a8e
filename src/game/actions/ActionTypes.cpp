#include "game/actions/ActionTypes.h"

namespace vek {

void RegisterActionTypes() {}

} // namespace vek
