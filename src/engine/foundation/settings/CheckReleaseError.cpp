/*
 * Turns a failed check into an exception carrying only its message.
 */
#include "engine/foundation/settings/CheckReleaseError.h"

namespace vek {

void ThrowCheckReleaseError(const char*, int, const char*, const std::string& message)
{
    throw CheckReleaseError(message);
}

} // namespace vek
