/*
 * Builds the shared defaults record on the first call to Get.
 */
#include "engine/ui/menus/MenuDefaults.h"

namespace vek {

MenuDefaults& MenuDefaults::Get()
{
    static MenuDefaults defaults;
    return defaults;
}

} // namespace vek
