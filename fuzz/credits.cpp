// Arbitrary text as a credits file: its lines, options and markup lay out with the sample bundle's fonts
// into rows of 1 to 8 columns, each holding at least one text and no more than its columns, one after the
// other; files over the cap are never read.
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/text/StringUtils.h"
#include "engine/graphics/text/FontRegistry.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "engine/runtime/system/MainThread.h"
#include "game/menus/extras/CreditsLayout.h"
#include "game/menus/extras/CreditsMenu.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > vek::CreditsMenu::kMaxFileSize)
        return 0;
    static vek::AssetHandler assets;
    static vek::FontRegistry fonts;
    static const bool ready = [] {
        vek::RecordMainThreadAndCpuCount();
        vek::RegisterEngineAssetTypes();
        vek::FileHandler::Init(VEK_BUNDLE_DIR, "");
        vek::FileHandler::ScanBundle();
        assets.LoadDefinitions();
        fonts.LoadFontList("Fonts", assets);
        return true;
    }();
    (void)ready;
    // As the file handler splits a file.
    std::vector<std::string> lines =
        vek::SplitLines(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();

    vek::CreditsLayout layout(assets, &fonts, 1200.0f, 1180.0f);
    layout.LoadCredits(lines);
    layout.AlignCells();
    float next = 0.0f;
    for (const vek::CreditsRow& row : layout.GetRows()) {
        const auto texts = static_cast<int32_t>(row.texts.size());
        if (row.columns < 1 || row.columns > vek::CreditsLayout::kMaxColumns || texts < 1 ||
            texts > row.columns)
            std::abort();
        if (!std::isfinite(row.height) || row.height <= 0.0f || row.top != next)
            std::abort();
        next = row.top + row.height;
    }
    return 0;
}
