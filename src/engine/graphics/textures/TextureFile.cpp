/*
 * Loads a bundle PNG in one step: check the stored size, read the bytes, decode them and
 * optionally premultiply. Each failure logs one line and returns no image, so callers need not
 * report it again.
 */
#include "engine/graphics/textures/TextureFile.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/textures/PngDecoder.h"

#include <memory>

namespace vek {

std::optional<RgbaImage> ReadTextureFile(const std::string& path, const std::string& textureName,
                                         bool premultiply)
{
    // Checked before reading, so an oversized file is not brought into memory. An unknown size
    // counts as 0 and goes on to the read.
    if (FileHandler::GetStoredSize(path, FileHandler::kBundle).value_or(0) > PngDecoder::kMaxFileSize) {
        LogHandler::Log(LogChannel::kSystem, LogHandler::kError,
                        "Texture '" + textureName + "': file size exceeds limit " +
                            std::to_string(PngDecoder::kMaxFileSize));
        return std::nullopt;
    }
    std::shared_ptr<uint8_t[]> bytes;
    const size_t size = FileHandler::ReadFile(path, bytes, FileHandler::kBundle, false);
    if (size == 0) {
        LogHandler::Log(LogChannel::kSystem, LogHandler::kError,
                        "Texture '" + textureName + "': file missing: " + path);
        return std::nullopt;
    }
    RgbaImage image;
    std::string error;
    if (!PngDecoder::Decode(bytes.get(), size, textureName, image, error)) {
        LogHandler::Log(LogChannel::kSystem, LogHandler::kError, error);
        return std::nullopt;
    }
    if (premultiply)
        PremultiplyAlpha(image);
    return image;
}

bool IsPowerOfTwo(int32_t value)
{
    // Clearing the lowest set bit leaves 0 for a power of two: 64 & 63 is 0, but 96 & 95 is 64.
    return value > 0 && (value & (value - 1)) == 0;
}

} // namespace vek
