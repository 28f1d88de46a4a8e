#pragma once

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/device/GLDevice.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace vek::bench {

// A hidden GLES 2 window under SDL's offscreen driver (Mesa's software rasteriser), the log, the files
// over the bundle and the graphics device: what every drawing benchmark needs first.
struct OffscreenGL
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GLDevice> device;

    OffscreenGL(int width, int height, const std::string& bundle, const std::string& scratchName)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(SDL_GetError());
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (!context)
            throw std::runtime_error(SDL_GetError());
        if (!LogHandler::Instance())
            LogHandler::Create();
        FileHandler::Init(bundle, (std::filesystem::temp_directory_path() / scratchName).string());
        device = std::make_unique<GLDevice>();
        SetGraphicsDevice(device.get());
    }
};

} // namespace vek::bench
