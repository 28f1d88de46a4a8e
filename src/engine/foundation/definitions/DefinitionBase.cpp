/*
 * Gives the record base its virtual destructor and a PostLoad that does nothing.
 */
#include "engine/foundation/definitions/DefinitionBase.h"

namespace vek {

DefinitionBase::~DefinitionBase() = default;

void DefinitionBase::PostLoad() {}

} // namespace vek
