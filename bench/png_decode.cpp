// Decoding and premultiplying a 2048 x 2048 RGBA PNG through the texture loader's decoder, against
// libpng's own simplified decode of the same bytes into a plain buffer. Aim: a ratio of 1.1 or less.
#include "engine/graphics/textures/PngDecoder.h"

#include <png.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 2048;

// A deterministic image with varied alpha, encoded once.
const std::vector<uint8_t>& EncodedImage()
{
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 4);
        uint32_t state = 12345;
        for (size_t i = 0; i < pixels.size(); ++i) {
            state = state * 1664525u + 1013904223u;
            // Smooth gradients with a little noise, so the file compresses like art rather than noise.
            pixels[i] =
                static_cast<uint8_t>((i / 4 % kSide + i / 4 / kSide + (i % 4) * 60 + (state >> 29)) & 0xFF);
        }
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = kSide;
        image.height = kSide;
        image.format = PNG_FORMAT_RGBA;
        png_alloc_size_t size = 0;
        png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
        std::vector<uint8_t> out(size);
        png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
        out.resize(size);
        return out;
    }();
    return bytes;
}

void DecodeAndPremultiply(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = EncodedImage();
    for (auto _ : state) {
        vek::RgbaImage image;
        std::string error;
        if (!vek::PngDecoder::Decode(bytes.data(), bytes.size(), "bench", image, error))
            state.SkipWithError(error.c_str());
        vek::PremultiplyAlpha(image);
        benchmark::DoNotOptimize(image.pixels.data());
    }
}
BENCHMARK(DecodeAndPremultiply)->Unit(benchmark::kMillisecond);

void LibpngBareDecode(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = EncodedImage();
    std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 4);
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
        image.format = PNG_FORMAT_RGBA;
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(LibpngBareDecode)->Unit(benchmark::kMillisecond);

} // namespace
