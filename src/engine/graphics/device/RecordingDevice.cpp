/*
 * Copies vertices, texels and clears into its own containers, so the records outlast the memory
 * the caller passed in. Binding and scissor calls only replace the current state; a draw then
 * copies both, and a clear the framebuffer, so each record shows what was in force when it was
 * made. Names come from the base class's counter, which textures and framebuffers share.
 */
#include "engine/graphics/device/RecordingDevice.h"

#include "engine/graphics/batches/CommonBatchVertexFormat.h"
#include "engine/graphics/batches/LightOverlayVertex.h"
#include "engine/graphics/batches/PrimitiveVertex.h"

namespace vek {
namespace {

// Byte size of one vertex as the program reads it. Quad and ColorOverlay leave the switch and
// share the common batch format.
size_t VertexSize(ShaderProgramType program)
{
    switch (program) {
    case ShaderProgramType::Primitive:
        return sizeof(PrimitiveVertex);
    case ShaderProgramType::LightOverlay:
        return sizeof(LightOverlayVertex);
    case ShaderProgramType::Quad:
    case ShaderProgramType::ColorOverlay:
        break;
    }
    return sizeof(CommonBatchVertexFormat);
}

} // namespace

void RecordingDevice::Draw(const DrawCommand& command)
{
    RecordedDraw draw;
    draw.command = command;
    // The caller's memory may be gone by the time the record is read, so no pointer to it is kept.
    draw.command.vertices = nullptr;
    const auto* bytes = static_cast<const uint8_t*>(command.vertices);
    if (bytes)
        draw.vertexBytes.assign(bytes, bytes + VertexSize(command.program) *
                                                   static_cast<size_t>(command.vertexCount));
    draw.scissor = m_scissor;
    draw.framebuffer = m_boundFramebuffer;
    m_draws.push_back(std::move(draw));
}

uint32_t RecordingDevice::CreateTexture(const TextureDescription& description, const void* pixels)
{
    const uint32_t name = NullGraphicsDevice::CreateTexture(description, pixels);
    RecordedTexture& texture = m_textures[name];
    texture.description = description;
    if (pixels) {
        const auto* bytes = static_cast<const uint8_t*>(pixels);
        // Four bytes per texel: a 2 x 3 texture copies 24 bytes. With null pixels the entry keeps
        // its description and an empty pixel vector.
        texture.pixels.assign(bytes, bytes + static_cast<size_t>(description.size.x) *
                                                 static_cast<size_t>(description.size.y) * 4);
    }
    return name;
}

void RecordingDevice::DeleteTexture(uint32_t texture)
{
    m_textures.erase(texture);
}

uint32_t RecordingDevice::CreateFramebuffer(uint32_t colorTexture)
{
    const uint32_t name = NullGraphicsDevice::CreateFramebuffer(colorTexture);
    m_framebuffers[name] = colorTexture;
    return name;
}

void RecordingDevice::DeleteFramebuffer(uint32_t framebuffer)
{
    m_framebuffers.erase(framebuffer);
}

void RecordingDevice::BindFramebuffer(uint32_t framebuffer, const iVector2&, bool, bool)
{
    m_boundFramebuffer = framebuffer;
}

void RecordingDevice::SetScissor(const std::optional<iRect>& pixels)
{
    m_scissor = pixels;
}

void RecordingDevice::Clear(bool color, uint32_t packedColor, bool depth, float depthValue)
{
    m_clears.push_back({m_boundFramebuffer, color, packedColor, depth, depthValue});
}

void RecordingDevice::ClearRecords()
{
    m_draws.clear();
    m_clears.clear();
}

} // namespace vek
