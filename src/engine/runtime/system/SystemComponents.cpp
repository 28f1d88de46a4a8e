/*
 * Forwards a font lookup to the registry, if the run has one.
 */
#include "engine/runtime/system/SystemComponents.h"

#include "engine/graphics/text/FontRegistry.h"

namespace vek {

std::shared_ptr<const Font> SystemComponents::FindFont(std::string_view name) const
{
    return fontRegistry ? fontRegistry->FindFont(name) : nullptr;
}

} // namespace vek
