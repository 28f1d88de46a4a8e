/*
 * Saves an RGBA image to disk through libpng. WritePng checks the pixel buffer before opening the
 * file, so an unusable image does not truncate an existing one, and the open file closes itself on
 * each return path.
 */
#include "engine/graphics/textures/PngWriter.h"

#include "engine/foundation/settings/LogHandler.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace vek {
namespace {

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void Fail(const std::string& path, const char* problem)
{
    LogHandler::Log(LogChannel::kSystem, LogHandler::kError, "Could not write " + path + ": " + problem);
}

} // namespace

bool WritePng(const std::string& path, const RgbaImage& image)
{
    const size_t expected = static_cast<size_t>(image.size.x) * static_cast<size_t>(image.size.y) * 4;
    // A buffer of the wrong length would make the row pointers below run past its end; a 2x3 image
    // needs exactly 24 bytes.
    if (image.size.x < 1 || image.size.y < 1 || image.pixels.size() != expected) {
        Fail(path, "no pixels");
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        Fail(path, "cannot open the file");
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        Fail(path, "out of memory");
        return false;
    }
    // Built before setjmp, so that a libpng error jumps back to a point where the vector already
    // exists and is freed normally on return.
    std::vector<png_bytep> rows(static_cast<size_t>(image.size.y));
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = const_cast<png_bytep>(image.pixels.data() + y * static_cast<size_t>(image.size.x) * 4);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        Fail(path, "libpng failed");
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.size.x), static_cast<png_uint_32>(image.size.y), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    // Flushing pushes out what stdio still buffers, so a write that fails only at this stage, as
    // on a full disk, shows in the result.
    return std::fflush(file.get()) == 0;
}

} // namespace vek
