/*
 * Defines the destructor of AbstractPopup out of line, as the default.
 */
#include "engine/runtime/AbstractPopup.h"

namespace vek {

AbstractPopup::~AbstractPopup() = default;

} // namespace vek
