#pragma once

#include "engine/graphics/device/IGraphicsDevice.h"

namespace vek {

// Draws nothing and hands out fresh names: the device of a headless run. Reads give transparent black.
class NullGraphicsDevice : public IGraphicsDevice
{
public:
    void Draw(const DrawCommand&) override {}
    uint32_t CreateTexture(const TextureDescription&, const void*) override { return NextName(); }
    void DeleteTexture(uint32_t) override {}
    uint32_t CreateFramebuffer(uint32_t) override { return NextName(); }
    void DeleteFramebuffer(uint32_t) override {}
    void BindFramebuffer(uint32_t, const iVector2&, bool, bool) override {}
    void SetScissor(const std::optional<iRect>&) override {}
    void Clear(bool, uint32_t, bool, float) override {}
    void ReadPixels(const iRect& pixels, std::vector<uint8_t>& rgba) override;
    bool SupportsBlendMinMax() const override { return true; }

protected:
    uint32_t NextName() { return ++m_lastName; }

private:
    uint32_t m_lastName = 0;
};

} // namespace vek
