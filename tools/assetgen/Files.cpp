/*
 * Wraps the file system for the asset tools: a recursive listing, whole-file reads and writes in
 * binary mode, and PNG decoding and encoding on top of the engine's classes. ReadPng decodes what
 * ReadWholeFile returns, and both writers make the parent folder first.
 */
#include "Files.h"

#include "engine/graphics/textures/PngDecoder.h"
#include "engine/graphics/textures/PngWriter.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace assetgen {

namespace fs = std::filesystem;

std::vector<fs::path> ListFiles(const fs::path& folder, const std::string& suffix)
{
    std::vector<fs::path> files;
    if (!fs::is_directory(folder))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename().string().ends_with(suffix))
            files.push_back(entry.path());
    // Directory iteration has no fixed order, so sorting keeps the order of processing the same
    // from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadWholeFile(const fs::path& path)
{
    // A file that does not open gives an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteWholeFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

bool WritePngFile(const fs::path& path, const vek::RgbaImage& image)
{
    fs::create_directories(path.parent_path());
    return vek::WritePng(path.string(), image);
}

bool ReadPng(const fs::path& path, const std::string& name, vek::RgbaImage& image, std::string& error)
{
    const std::string bytes = ReadWholeFile(path);
    return vek::PngDecoder::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), name, image,
                                   error);
}

} // namespace assetgen
