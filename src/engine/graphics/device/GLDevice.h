#pragma once

#include "engine/graphics/device/IGraphicsDevice.h"
#include "engine/graphics/device/OGLShader.h"

#include <array>
#include <memory>

namespace vek {

// The device over OpenGL ES 2.0 (ES 2.0 calls only, whatever version the driver hands out). Made on the
// main thread once a context is current; compiles the programs of "Shaders/" from the bundle.
class GLDevice : public IGraphicsDevice
{
public:
    // Throws CheckReleaseError when no GL context is current, or when a program is missing or fails to
    // compile or link (the message names the program and carries the driver's log).
    GLDevice();
    GLDevice(const GLDevice&) = delete;
    GLDevice& operator=(const GLDevice&) = delete;
    ~GLDevice() override;

    void Draw(const DrawCommand& command) override;
    uint32_t CreateTexture(const TextureDescription& description, const void* pixels) override;
    void DeleteTexture(uint32_t texture) override;
    uint32_t CreateFramebuffer(uint32_t colorTexture) override;
    void DeleteFramebuffer(uint32_t framebuffer) override;
    void BindFramebuffer(uint32_t framebuffer, const iVector2& size, bool isTarget,
                         bool setViewport) override;
    void SetScissor(const std::optional<iRect>& pixels) override;
    void Clear(bool color, uint32_t packedColor, bool depth, float depthValue) override;
    void ReadPixels(const iRect& pixels, std::vector<uint8_t>& rgba) override;
    bool SupportsBlendMinMax() const override { return m_blendMinMax; }

private:
    void ApplyBlendMode(BlendModeType mode);
    void ApplyScissor();

    std::array<std::unique_ptr<OGLShader>, kShaderProgramCount> m_programs;
    uint32_t m_quadIndices = 0;
    bool m_blendMinMax = false;
    iVector2 m_framebufferSize;
    bool m_boundTarget = false;
    std::optional<iRect> m_scissor;
};

} // namespace vek
