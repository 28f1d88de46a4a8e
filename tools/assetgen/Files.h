#pragma once

#include "engine/graphics/textures/RgbaImage.h"

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

// Every regular file below the folder whose name ends with the suffix, in path order.
std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder, const std::string& suffix);
std::string ReadWholeFile(const std::filesystem::path& path);
// Creates the folders on the way.
bool WriteWholeFile(const std::filesystem::path& path, const std::string& text);
bool WritePngFile(const std::filesystem::path& path, const vek::RgbaImage& image);
// Decoded without premultiplying: the runtime premultiplies at load.
bool ReadPng(const std::filesystem::path& path, const std::string& name, vek::RgbaImage& image,
             std::string& error);

} // namespace assetgen
