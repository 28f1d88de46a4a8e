/*
 * Defines the virtual destructor through which derived popups are destroyed.
 */
#include "engine/runtime/popups/AbstractPopup.h"

namespace vek {

AbstractPopup::~AbstractPopup() = default;

} // namespace vek
