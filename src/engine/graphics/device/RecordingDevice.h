#pragma once

#include "engine/graphics/device/NullGraphicsDevice.h"

#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace vek {

// Keeps everything it is asked to do, so that headless tests can inspect draws without a GL context.
class RecordingDevice : public NullGraphicsDevice
{
public:
    struct RecordedDraw
    {
        // Its vertex pointer is cleared; the vertices are copied into vertexBytes.
        DrawCommand command;
        std::vector<uint8_t> vertexBytes;
        std::optional<iRect> scissor;
        uint32_t framebuffer = 0;

        template <typename Vertex> std::vector<Vertex> GetVertices() const
        {
            std::vector<Vertex> vertices(vertexBytes.size() / sizeof(Vertex));
            std::memcpy(vertices.data(), vertexBytes.data(), vertices.size() * sizeof(Vertex));
            return vertices;
        }
    };

    struct RecordedClear
    {
        uint32_t framebuffer = 0;
        bool color = false;
        uint32_t packedColor = 0;
        bool depth = false;
        float depthValue = 0.0f;
    };

    struct RecordedTexture
    {
        TextureDescription description;
        std::vector<uint8_t> pixels;
    };

    void Draw(const DrawCommand& command) override;
    uint32_t CreateTexture(const TextureDescription& description, const void* pixels) override;
    void DeleteTexture(uint32_t texture) override;
    uint32_t CreateFramebuffer(uint32_t colorTexture) override;
    void DeleteFramebuffer(uint32_t framebuffer) override;
    void BindFramebuffer(uint32_t framebuffer, const iVector2& size, bool isTarget,
                         bool setViewport) override;
    void SetScissor(const std::optional<iRect>& pixels) override;
    void Clear(bool color, uint32_t packedColor, bool depth, float depthValue) override;

    const std::vector<RecordedDraw>& GetDraws() const { return m_draws; }
    const std::vector<RecordedClear>& GetClears() const { return m_clears; }
    // Live textures by name.
    const std::map<uint32_t, RecordedTexture>& GetTextures() const { return m_textures; }
    // Live framebuffers and their colour textures.
    const std::map<uint32_t, uint32_t>& GetFramebuffers() const { return m_framebuffers; }
    uint32_t GetBoundFramebuffer() const { return m_boundFramebuffer; }
    const std::optional<iRect>& GetScissor() const { return m_scissor; }
    // Forgets draws and clears; textures and framebuffers stay.
    void ClearRecords();

private:
    std::vector<RecordedDraw> m_draws;
    std::vector<RecordedClear> m_clears;
    std::map<uint32_t, RecordedTexture> m_textures;
    std::map<uint32_t, uint32_t> m_framebuffers;
    uint32_t m_boundFramebuffer = 0;
    std::optional<iRect> m_scissor;
};

} // namespace vek
