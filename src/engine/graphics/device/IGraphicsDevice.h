#pragma once

#include "engine/foundation/math/iRect.h"
#include "engine/graphics/device/DrawCommand.h"
#include "engine/graphics/textures/TextureDescription.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vek {

// What the batches, targets and textures draw through: GL ES 2.0, or a recorder for headless tests.
// Main thread only. Texture and framebuffer names are never 0; 0 is the default framebuffer.
class IGraphicsDevice
{
public:
    virtual ~IGraphicsDevice() = default;

    // Draws nothing for a textured program whose unit-0 texture is 0 (not uploaded yet).
    virtual void Draw(const DrawCommand& command) = 0;

    // pixels: size.x * size.y RGBA8 texels, top row first; null leaves the texture undefined.
    virtual uint32_t CreateTexture(const TextureDescription& description, const void* pixels) = 0;
    virtual void DeleteTexture(uint32_t texture) = 0;
    virtual uint32_t CreateFramebuffer(uint32_t colorTexture) = 0;
    virtual void DeleteFramebuffer(uint32_t framebuffer) = 0;

    // Binds a framebuffer of the given pixel size and sets the viewport to all of it when asked.
    // Render targets (isTarget) keep their rows top first, as images do, so that their texture draws
    // upright.
    virtual void BindFramebuffer(uint32_t framebuffer, const iVector2& size, bool isTarget,
                                 bool setViewport) = 0;
    // A pixel rectangle of the bound framebuffer, top-left origin; none disables the test.
    virtual void SetScissor(const std::optional<iRect>& pixels) = 0;
    // Packed colour: red in the low byte.
    virtual void Clear(bool color, uint32_t packedColor, bool depth, float depthValue) = 0;
    // RGBA8 rows of the bound framebuffer, top row first.
    virtual void ReadPixels(const iRect& pixels, std::vector<uint8_t>& rgba) = 0;
    // Whether blend modes 9 and 10 get a true maximum.
    virtual bool SupportsBlendMinMax() const = 0;
};

// The installed device; while none is, a device that draws nothing and hands out names.
IGraphicsDevice& GetGraphicsDevice();
// Not owned; null goes back to drawing nothing. Returns the previous one (null for the null device).
IGraphicsDevice* SetGraphicsDevice(IGraphicsDevice* device);

// Installs a device for its lifetime; for tests and the platform shell.
class ScopedGraphicsDevice
{
public:
    explicit ScopedGraphicsDevice(IGraphicsDevice& device) : m_previous(SetGraphicsDevice(&device)) {}
    ~ScopedGraphicsDevice() { SetGraphicsDevice(m_previous); }
    ScopedGraphicsDevice(const ScopedGraphicsDevice&) = delete;
    ScopedGraphicsDevice& operator=(const ScopedGraphicsDevice&) = delete;

private:
    IGraphicsDevice* m_previous;
};

} // namespace vek
