/*
 * Defines the destructor and a PostLoad that does nothing.
 */
#include "engine/foundation/DefinitionBase.h"

namespace vek {

DefinitionBase::~DefinitionBase() = default;

void DefinitionBase::PostLoad() {}

} // namespace vek
