// Laying out a 1,000-character paragraph with colour tags in the baked DejaVu Sans 22, word-wrapped in a
// 600-pixel box, in microseconds; beside it the yardstick, one measuring pass over the same text (decode,
// glyph lookup, kerning), which any layout must at least do.
#include "engine/graphics/text/Font.h"
#include "engine/graphics/text/FontFile.h"
#include "engine/graphics/text/TextLayout.h"
#include "engine/runtime/assets/AssetHandler.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

std::shared_ptr<vek::Font> LoadFont()
{
    const std::string path = std::string(VEK_BUNDLE_DIR) + "/Fonts/sans_22.fnt";
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::make_shared<vek::Font>("ingame_small", vek::ParseFontFile(path, text),
                                       std::vector<vek::Texture>{vek::Texture()});
}

std::string Paragraph()
{
    std::string text;
    const char* words[] = {"The ",
                           "crew ",
                           "{color 1, 0.5, 0, 1}boards ",
                           "{color reset}the ",
                           "drifting ",
                           "hull, ",
                           "takes ",
                           "cover ",
                           "and ",
                           "waits. "};
    for (size_t i = 0; text.size() < 1000; ++i)
        text += words[i % 10];
    return text;
}

void BM_LayoutParagraph(benchmark::State& state)
{
    const auto font = LoadFont();
    const std::string text = Paragraph();
    vek::AssetHandler assets;
    for (auto _ : state) {
        vek::FontLayoutPtr layout =
            vek::LayoutText(assets, *font, text, vek::fpRect(0.0f, 0.0f, 600.0f, 2000.0f), 8);
        benchmark::DoNotOptimize(layout.get());
    }
}
BENCHMARK(BM_LayoutParagraph)->Unit(benchmark::kMicrosecond);

void BM_MeasureParagraph(benchmark::State& state)
{
    const auto font = LoadFont();
    const std::string text = Paragraph();
    for (auto _ : state)
        benchmark::DoNotOptimize(font->MeasureTextWidth(text));
}
BENCHMARK(BM_MeasureParagraph)->Unit(benchmark::kMicrosecond);

} // namespace
