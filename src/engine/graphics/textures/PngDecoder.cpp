/*
 * Decodes a PNG held in memory into tightly packed RGBA8 rows, with a separate pass to premultiply
 * them. libpng pulls its input through ReadBytes and reports failures through OnError, which jumps
 * back into Decode; both share a ReadState living on Decode's stack. Decode checks signature, file
 * size and dimensions before it allocates the pixels.
 */
#include "engine/graphics/textures/PngDecoder.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace vek {
namespace {

constexpr size_t kSignatureSize = 8;

struct ReadState
{
    const uint8_t* data;
    size_t size;
    size_t offset;
    std::string message;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    // The offset never passes size, so the subtraction cannot wrap; adding length to the offset
    // instead could overflow.
    if (length > state->size - state->offset)
        png_error(png, "unexpected end of file");
    std::memcpy(out, state->data + state->offset, length);
    state->offset += length;
}

void OnError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
    // The text is copied before the jump, because Decode reads it after destroying the libpng
    // structures. libpng requires an error handler not to return.
    state->message = message ? message : "unknown";
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

} // namespace

bool PngDecoder::Decode(const uint8_t* data, size_t size, const std::string& name, RgbaImage& out,
                        std::string& error)
{
    const std::string prefix = "Texture '" + name + "': ";
    if (size < kSignatureSize || png_sig_cmp(data, 0, kSignatureSize) != 0) {
        error = prefix + "not a PNG file";
        return false;
    }
    if (size > kMaxFileSize) {
        error = prefix + "file size exceeds limit " + std::to_string(kMaxFileSize);
        return false;
    }
    ReadState state{data, size, 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = prefix + "PNG error: out of memory";
        return false;
    }
    // Rows live outside the jump so that a libpng error mid-image frees them.
    std::vector<png_bytep> rows;
    // libpng errors raised from here on land in this branch, which frees both structures. The jump
    // point must be set before the first read call.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = prefix + "PNG error: " + state.message;
        return false;
    }
    png_set_read_fn(png, &state, ReadBytes);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (width < 1 || height < 1 || width > static_cast<png_uint_32>(kMaxSide) ||
        height > static_cast<png_uint_32>(kMaxSide)) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = prefix + std::to_string(width) + "x" + std::to_string(height) + " exceeds " +
                std::to_string(kMaxSide);
        return false;
    }
    // These conversions bring the accepted colour types to four 8-bit channels, which the buffer
    // size and row stride below rely on. The added alpha of 0xFF applies to images that have none,
    // making them opaque.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Must follow the transformations and come before the rows are read, since it makes them take
    // effect.
    png_read_update_info(png, info);
    out.size = iVector2(static_cast<int32_t>(width), static_cast<int32_t>(height));
    out.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = out.pixels.data() + static_cast<size_t>(y) * width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

void PremultiplyAlpha(RgbaImage& image)
{
    uint8_t* p = image.pixels.data();
    const size_t count = image.pixels.size() / 4;
    for (size_t i = 0; i < count; ++i, p += 4) {
        const unsigned a = p[3];
        // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 255 leaves
        // the colour unchanged and alpha 0 makes it 0.
        p[0] = static_cast<uint8_t>((p[0] * a + 127) / 255);
        p[1] = static_cast<uint8_t>((p[1] * a + 127) / 255);
        p[2] = static_cast<uint8_t>((p[2] * a + 127) / 255);
    }
}

} // namespace vek
