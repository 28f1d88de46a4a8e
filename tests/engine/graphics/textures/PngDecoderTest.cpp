/*
 * Checks that PNG data in memory becomes 8-bit RGBA pixels and that bad data is refused with a
 * message. Test images are encoded with libpng's simplified API, so no files are needed. Decoding
 * leaves the colours as they are, and PremultiplyAlpha is a separate step the caller applies
 * afterwards.
 */
#include "engine/graphics/textures/PngDecoder.h"

#include <png.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vek {
namespace {

// A PNG in memory of the given libpng simplified format.
std::vector<uint8_t> EncodePng(int width, int height, png_uint_32 format, const std::vector<uint8_t>& pixels)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    png_alloc_size_t size = 0;
    // Without a buffer libpng only works out the size the file needs; the second call then writes
    // into a buffer of that size. A row stride of 0 means the rows are packed without gaps.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
    std::vector<uint8_t> bytes(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr));
    // The second call sets size to the number of bytes written, so anything beyond that is cut
    // off.
    bytes.resize(size);
    return bytes;
}

TEST(PngDecoder, PremultipliesColourByAlphaRoundingToTheNearest)
{
    struct Case
    {
        uint8_t rgba[4];
        uint8_t expected[4];
    };
    // Each colour becomes c * a / 255, rounded to the nearest. For 100 at alpha 254 that is 99.6,
    // so 100 is kept where cutting off would give 99. At alpha 1 a colour of 255 gives 1, while
    // 127 gives 0.498 and so 0. Alpha itself does not change, and at alpha 0 the colour is lost.
    const Case cases[] = {
        {{255, 255, 255, 255}, {255, 255, 255, 255}},
        {{255, 128, 0, 128}, {128, 64, 0, 128}},
        {{200, 100, 50, 0}, {0, 0, 0, 0}},
        {{1, 2, 3, 1}, {0, 0, 0, 1}},
        {{255, 255, 127, 1}, {1, 1, 0, 1}},
        {{100, 101, 102, 254}, {100, 101, 102, 254}},
    };
    for (const Case& c : cases) {
        // The cast makes the alpha print as a number; a uint8_t would be printed as a character.
        SCOPED_TRACE(int(c.rgba[3]));
        RgbaImage image;
        std::string error;
        const auto png = EncodePng(1, 1, PNG_FORMAT_RGBA, {c.rgba[0], c.rgba[1], c.rgba[2], c.rgba[3]});
        ASSERT_TRUE(PngDecoder::Decode(png.data(), png.size(), "t", image, error)) << error;
        PremultiplyAlpha(image);
        EXPECT_EQ(image.pixels, std::vector<uint8_t>(c.expected, c.expected + 4));
    }
}

TEST(PngDecoder, GreyAndColourWithoutAlphaBecomeOpaqueRgba)
{
    RgbaImage image;
    std::string error;
    const auto grey = EncodePng(2, 1, PNG_FORMAT_GRAY, {10, 200});
    ASSERT_TRUE(PngDecoder::Decode(grey.data(), grey.size(), "g", image, error)) << error;
    EXPECT_EQ(image.size, iVector2(2, 1));
    // A grey value is copied to all three colours, and the alpha that the file lacks is filled in
    // as 255.
    EXPECT_EQ(image.pixels, (std::vector<uint8_t>{10, 10, 10, 255, 200, 200, 200, 255}));
    const auto rgb = EncodePng(1, 2, PNG_FORMAT_RGB, {1, 2, 3, 4, 5, 6});
    // The image of the first decode is reused, so this also shows that its old pixels are
    // replaced.
    ASSERT_TRUE(PngDecoder::Decode(rgb.data(), rgb.size(), "c", image, error)) << error;
    EXPECT_EQ(image.pixels, (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));
}

TEST(PngDecoder, DamagedFilesGiveOneMessageAndNoImage)
{
    const auto good = EncodePng(4, 4, PNG_FORMAT_RGBA, std::vector<uint8_t>(64, 90));
    // Half of the file keeps the signature, so it is recognised as a PNG and fails only later,
    // during decoding.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<ptrdiff_t>(good.size() / 2));
    // A flipped byte inside the image data breaks its checksum.
    std::vector<uint8_t> corrupted = good;
    const std::string idat = "IDAT";
    const auto chunk = std::search(corrupted.begin(), corrupted.end(), idat.begin(), idat.end());
    ASSERT_NE(chunk, corrupted.end());
    // The search finds the four letters of the chunk type; the chunk's data starts at offset 4, so
    // offset 5 is inside it.
    chunk[5] ^= 0xFF;
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    struct Case
    {
        const std::vector<uint8_t>* bytes;
        // Only the beginning is compared, since the rest of a PNG error is worded by libpng.
        const char* start;
    };
    const Case cases[] = {
        {&text, "Texture 'x': not a PNG file"},
        {&truncated, "Texture 'x': PNG error: "},
        {&corrupted, "Texture 'x': PNG error: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        RgbaImage image;
        std::string error;
        EXPECT_FALSE(PngDecoder::Decode(c.bytes->data(), c.bytes->size(), "x", image, error));
        EXPECT_TRUE(error.starts_with(c.start)) << error;
    }
}

TEST(PngDecoder, SidesAboveTheLimitAreRefusedBeforeDecoding)
{
    // One pixel over the limit on one side is enough to be refused, however small the image is in
    // total; 4096 below is still accepted.
    const auto wide = EncodePng(4097, 1, PNG_FORMAT_GRAY, std::vector<uint8_t>(4097, 0));
    RgbaImage image;
    std::string error;
    EXPECT_FALSE(PngDecoder::Decode(wide.data(), wide.size(), "w", image, error));
    EXPECT_TRUE(error.starts_with("Texture 'w': ")) << error;
    const auto widest = EncodePng(4096, 1, PNG_FORMAT_GRAY, std::vector<uint8_t>(4096, 0));
    EXPECT_TRUE(PngDecoder::Decode(widest.data(), widest.size(), "w", image, error)) << error;
}

} // namespace
} // namespace vek
