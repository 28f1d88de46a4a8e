/*
 * Copies the bound framebuffer into memory and encodes it with libpng, with each failure it
 * detects turned into a PlatformError.
 */
#include "platform/shell/Screenshot.h"

#include "platform/shell/PlatformError.h"

#include <GLES2/gl2.h>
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

} // namespace

void WriteFramebufferPng(const iVector2& size, const std::string& path)
{
    // Checked before the conversion to size_t, where a negative side would become a huge one.
    if (size.x <= 0 || size.y <= 0)
        throw PlatformError("No frame to write to " + path);
    const auto width = static_cast<size_t>(size.x);
    const auto height = static_cast<size_t>(size.y);
    std::vector<unsigned char> pixels(width * height * 4);
    // Rows must be packed without padding, as the writer steps by width * 4 bytes. Under an
    // alignment of 8, a 479-pixel row of 1916 bytes would be padded to 1920 and the image would
    // shear.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        throw PlatformError("The screenshot could not be written to " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A libpng error jumps back to this setjmp with a non-zero result, so one branch cleans up for
    // every later png call. A null info skips setjmp, which needs a valid png.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw PlatformError("The screenshot could not be written to " + path);
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // GL's rows run bottom up.
    for (size_t row = height; row-- > 0;)
        png_write_row(png, pixels.data() + row * width * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Flushing makes buffered data reach the file now, so a full disk is reported here.
    if (std::fflush(file.get()) != 0)
        throw PlatformError("The screenshot could not be written to " + path);
}

} // namespace vek
