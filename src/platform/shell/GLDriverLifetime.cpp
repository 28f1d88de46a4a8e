/*
 * Pins the shared libraries loaded at the time of the call, the GL driver's among them, in
 * AddressSanitizer builds.
 */
#include "platform/shell/GLDriverLifetime.h"

#include "engine/foundation/containers/AddressSanitizer.h"

#include <dlfcn.h>
#include <link.h>

namespace vek {

void KeepGLDriverLoaded()
{
    if constexpr (VEK_ADDRESS_SANITIZER) {
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void*) {
                // RTLD_NOLOAD loads nothing new; with RTLD_NODELETE it marks a library already
                // present as never to be unloaded. The main program reports an empty name and is
                // skipped.
                if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                    dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
                // Zero continues the iteration.
                return 0;
            },
            nullptr);
    }
}

} // namespace vek
