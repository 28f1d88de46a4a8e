#pragma once

#include "engine/graphics/device/GLDevice.h"
#include "engine/graphics/textures/RgbaImage.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vek::test {

// One offscreen window with a GL ES 2.0 context and the GL device over the source tree's shaders, for
// the whole test program. Tests draw into it or into render targets and read pixels back.
class GLTestContext
{
public:
    static constexpr int kWindowSize = 64;

    // The bundle whose "Shaders" the device compiles.
    static std::string BundleFolder() { return std::string(VEK_SOURCE_DIR) + "/content/Bundle"; }

    static GLTestContext& Get();
    void Create();
    void Destroy();

    SDL_Window* GetWindow() const { return m_window; }
    SDL_GLContext GetContext() const { return m_context; }

private:
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    std::unique_ptr<GLDevice> m_device;
};

// The pixel's channels, each within tolerance of the expected bytes.
::testing::AssertionResult PixelNear(const RgbaImage& image, int x, int y, const uint8_t (&expected)[4],
                                     int tolerance = 2);

} // namespace vek::test
