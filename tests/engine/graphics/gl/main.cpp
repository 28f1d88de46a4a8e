/*
 * Starts the GL test program: it opens a hidden window with a GL ES 2.0 context, installs the
 * graphics device, runs the tests and takes everything down again. One shared object owns the
 * window, context and device for the whole run. Set-up failures throw and are not caught, so no
 * test runs without a context.
 */
#include "GLTestContext.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/device/IGraphicsDevice.h"
#include "platform/shell/GLDriverLifetime.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace vek::test {

GLTestContext& GLTestContext::Get()
{
    static GLTestContext context;
    return context;
}

void GLTestContext::Create()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
    // SDL reads these attributes when the window and context are created, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    m_window =
        SDL_CreateWindow("gl tests", 0, 0, kWindowSize, kWindowSize, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!m_window)
        throw std::runtime_error(std::string("SDL_CreateWindow: ") + SDL_GetError());
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context)
        throw std::runtime_error(std::string("SDL_GL_CreateContext: ") + SDL_GetError());
    KeepGLDriverLoaded();
    // The device compiles its shaders from this bundle, so the folder is set before the device is
    // made.
    FileHandler::Init(BundleFolder(), (std::filesystem::temp_directory_path() / "vek-gl-tests").string());
    m_device = std::make_unique<GLDevice>();
    SetGraphicsDevice(m_device.get());
}

void GLTestContext::Destroy()
{
    // The global pointer is cleared before the device it points to is destroyed.
    SetGraphicsDevice(nullptr);
    // The device goes while its context still exists, so that it can release its GL objects.
    m_device.reset();
    SDL_GL_DeleteContext(m_context);
    SDL_DestroyWindow(m_window);
    SDL_Quit();
}

::testing::AssertionResult PixelNear(const RgbaImage& image, int x, int y, const uint8_t (&expected)[4],
                                     int tolerance)
{
    const uint8_t* p = image.At(x, y);
    for (int i = 0; i < 4; ++i) {
        // The bytes are promoted to int, so a negative difference is handled too. A difference
        // equal to the tolerance passes.
        if (std::abs(p[i] - expected[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") is " << int(p[0]) << "," << int(p[1]) << ","
                   << int(p[2]) << "," << int(p[3]) << ", expected " << int(expected[0]) << ","
                   << int(expected[1]) << "," << int(expected[2]) << "," << int(expected[3]);
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace vek::test

int main(int argc, char** argv)
{
    // A real GL ES context on Mesa's software rasteriser, with no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    if (vek::LogHandler::Instance() == nullptr)
        vek::LogHandler::Create();
    vek::test::GLTestContext::Get().Create();
    const int result = RUN_ALL_TESTS();
    // Called explicitly because the shared object is a static, whose own destructor runs only
    // after main returns.
    vek::test::GLTestContext::Get().Destroy();
    return result;
}
