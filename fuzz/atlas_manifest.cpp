// Arbitrary text as "Atlases/atlases.map": parsing must either throw the reader's own error or give a
// manifest whose every rectangle lies inside its page, whose trims contain their rectangles, and whose
// counts stay within the limits.
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/graphics/textures/AtlasManifest.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using vek::AtlasManifest;
    try {
        const AtlasManifest manifest =
            AtlasManifest::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
        if (manifest.pages.size() > AtlasManifest::kMaxPages ||
            manifest.entries.size() > AtlasManifest::kMaxEntries)
            std::abort();
        for (const AtlasManifest::Entry& entry : manifest.entries) {
            const AtlasManifest::Page& page = manifest.pages.at(entry.page);
            const vek::iRect& r = entry.rect;
            if (r.x < 0 || r.y < 0 || r.width < 1 || r.height < 1 || r.x + r.width > page.width ||
                r.y + r.height > page.height)
                std::abort();
            if (entry.trim && (entry.trim->x + r.width > entry.trim->originalWidth ||
                               entry.trim->y + r.height > entry.trim->originalHeight))
                std::abort();
            if (manifest.Find(entry.name) != &entry)
                std::abort();
        }
    } catch (const vek::CheckReleaseError&) {
    }
    return 0;
}
