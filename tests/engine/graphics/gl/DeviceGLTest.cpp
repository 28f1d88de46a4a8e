/*
 * Exercises the GL device layer on a real context: building shaders and wording their errors,
 * starting the device, capturing a frame to PNG, and recycling vertex buffers. The tests share one
 * context and global file and screen state, so a test that switches the context, the bundle folder
 * or the screens sets it back or clears it before ending. Errors are turned into text by one
 * helper and compared whole, or by their fixed beginning where the driver or the device adds its
 * own words.
 */
#include "GLTestContext.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/color/PackedColor.h"
#include "engine/graphics/batches/CommonPrimitiveBatch.h"
#include "engine/graphics/device/Framebuffer.h"
#include "engine/graphics/device/OGLShader.h"
#include "engine/graphics/textures/PngWriter.h"
#include "engine/graphics/view/Screen.h"
#include "engine/graphics/device/VertexBufferPool.h"

#include "../../../support/TempFolder.h"

#include <png.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vek {
namespace {

using test::GLTestContext;

const std::vector<OGLShader::Attribute> kAttributes = {{0, "a_position"}};
// Writes the varying v as a vec4; a fragment shader must declare it with the same type or the
// program does not link.
const char* const kVertex = "#version 100\nattribute vec3 a_position;\nvarying vec4 v;\n"
                            "void main() { v = vec4(1.0); gl_Position = vec4(a_position, 1.0); }\n";
const char* const kFragment = "#version 100\nprecision mediump float;\nvarying vec4 v;\n"
                              "void main() { gl_FragColor = v; }\n";

// Runs the action and returns the message of the CheckReleaseError it throws. Other exception
// types pass through and fail the test, and the marker text for success cannot be mistaken for an
// empty message.
std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const CheckReleaseError& error) {
        return error.what();
    }
    return "<no error>";
}

TEST(ShaderErrors, CompileAndLinkFailuresNameTheProgramAndCarryTheDriversLog)
{
    const std::string compile = ErrorOf([] {
        OGLShader("broken", kVertex, "#version 100\nvoid main() { gl_FragColor = nonsense; }\n", kAttributes,
                  {});
    });
    EXPECT_TRUE(compile.starts_with("Shader 'broken': Shaders/broken.fsh: compile failed: ")) << compile;
    // A message longer than the fixed beginning shows that the driver's log was appended.
    EXPECT_GT(compile.size(), std::string("Shader 'broken': Shaders/broken.fsh: compile failed: ").size());

    const std::string link = ErrorOf([] {
        // Both shaders compile on their own, but v is a vec3 here and a vec4 in the vertex shader,
        // so the failure appears at the link step.
        OGLShader("mismatch", kVertex,
                  "#version 100\nprecision mediump float;\nvarying vec3 v;\nvoid main() { gl_FragColor = "
                  "vec4(v, 1.0); }\n",
                  kAttributes, {});
    });
    EXPECT_TRUE(link.starts_with("Shader 'mismatch': link failed: ")) << link;

    // Neither shader declares u_absent, so GL reports location -1, and GL ignores uniform writes
    // to that location.
    OGLShader good("good", kVertex, kFragment, kAttributes, {"u_absent"});
    EXPECT_NE(good.GetProgram(), 0u);
    EXPECT_EQ(good.GetUniform(0), -1) << "a missing uniform is accepted";
}

TEST(ShaderErrors, ProgramFilesMustExistStartWithTheVersionAndStayUnderTheLimit)
{
    test::TempFolder folder;
    const auto write = [&](const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder.Path() / "Bundle/Shaders");
        std::ofstream(folder.Path() / "Bundle/Shaders" / name) << text;
    };
    write("noversion.vsh", "attribute vec3 a_position;\nvoid main() {}\n");
    write("noversion.fsh", kFragment);
    // The version line is valid and adds 13 bytes to kMaxFileSize spaces, so the size is the sole
    // reason to refuse this file.
    write("huge.vsh", std::string("#version 100\n") + std::string(OGLShader::kMaxFileSize, ' '));
    write("huge.fsh", kFragment);
    // The three bytes EF BB BF are the UTF-8 byte-order mark; the version line follows them
    // directly.
    write("bom.vsh", std::string("\xEF\xBB\xBF") + kVertex);
    write("bom.fsh", std::string(kFragment));
    // From here on shaders are looked up in the temporary bundle, which is why even "quad" is
    // missing.
    FileHandler::Init(folder / "Bundle", folder / "User");
    const auto load = [](const std::string& name) {
        return ErrorOf([&] { OGLShader::Load(name, kAttributes, {}); });
    };
    EXPECT_EQ(load("quad"), "Shader 'quad': Shaders/quad.vsh missing");
    EXPECT_EQ(load("noversion"),
              "Shader 'noversion': Shaders/noversion.vsh does not start with #version 100");
    EXPECT_EQ(load("huge"), "Shader 'huge': Shaders/huge.vsh size exceeds limit 65536");
    EXPECT_EQ(load("bom"), "<no error>") << "a leading byte-order mark is skipped";
    // Back to the real bundle, or later tests would look for their files in this test's folder.
    FileHandler::Init(GLTestContext::BundleFolder(), folder / "User");
}

TEST(GLDeviceStart, WithoutACurrentContextTheDeviceRefusesToStart)
{
    GLTestContext& gl = GLTestContext::Get();
    // Detaches the context from the window, which is the state the device constructor must detect.
    ASSERT_EQ(SDL_GL_MakeCurrent(gl.GetWindow(), nullptr), 0);
    const std::string error = ErrorOf([] { GLDevice device; });
    // The context is made current again before the check, because the tests that follow draw with
    // it.
    SDL_GL_MakeCurrent(gl.GetWindow(), gl.GetContext());
    EXPECT_TRUE(error.starts_with("No GL context")) << error;
}

TEST(FrameCapture, TheReadBackFrameIsWrittenAsAPngThatReadsBackTheSame)
{
    Screen::SetScreens({Screen(iVector2(GLTestContext::kWindowSize, GLTestContext::kWindowSize))});
    BindDefaultFramebuffer(Screen::Get(0));
    ClearFramebuffer(nullptr, true, ColorBlack(), false);
    CommonPrimitiveBatch fills(16);
    fills.SetOrthoCamera(Screen::Get(0));
    fills.Begin(kBlendOpaque, 0, fpMatrix4::Identity());
    // Covers the top 10 of 64 rows. GL reads rows from the bottom up, so a capture that was not
    // turned over would have black at row 2.
    fills.AddFilledRect(fpRect(0.0f, 0.0f, 64.0f, 10.0f), PackedColorYellow());
    fills.End();
    const RgbaImage frame = CaptureFrame(iVector2(64, 64));
    const uint8_t yellow[4] = {255, 255, 0, 255};
    EXPECT_TRUE(test::PixelNear(frame, 30, 2, yellow)) << "top row first";

    test::TempFolder folder;
    const std::string path = folder / "frame.png";
    ASSERT_TRUE(WritePng(path, frame));
    png_image image{};
    // libpng's simplified API requires the version to be set before reading begins.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    // The format must be chosen before PNG_IMAGE_SIZE, which derives the buffer size from it: 64 x
    // 64 x 4 = 16384 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(image.width, 64u);
    EXPECT_EQ(pixels, frame.pixels);
    // The parent folder does not exist, and the failure comes back as false.
    EXPECT_FALSE(WritePng(folder / "missing/frame.png", frame));
    Screen::SetScreens({});
}

TEST(VertexBufferPool, ABufferComesBackOnlyAfterItsDelayedFrames)
{
    // With a delay of 1, buffers used in a frame wait out one more frame: the first NextFrame
    // frees none, the second frees both.
    VertexBufferPool::Init(1);
    const uint32_t first = VertexBufferPool::Acquire();
    EXPECT_NE(VertexBufferPool::Acquire(), first);
    VertexBufferPool::NextFrame();
    EXPECT_EQ(VertexBufferPool::GetFreeCount(), 0) << "still in use by the frame just drawn";
    VertexBufferPool::NextFrame();
    EXPECT_EQ(VertexBufferPool::GetFreeCount(), 2);
    const int32_t made = VertexBufferPool::GetBufferCount();
    VertexBufferPool::Acquire();
    EXPECT_EQ(VertexBufferPool::GetBufferCount(), made) << "reused, not made";
    // Clear also drops the buffer acquired just above, so the count falls to 0 and not to 1.
    VertexBufferPool::Clear();
    EXPECT_EQ(VertexBufferPool::GetBufferCount(), 0);
}

} // namespace
} // namespace vek
