#pragma once

#include "engine/foundation/math/fpMatrix4.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/graphics/batches/BatchEffect.h"
#include "engine/graphics/batches/CommonBatchVertexFormat.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/device/IGraphicsDevice.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/graphics/view/Camera.h"
#include "engine/graphics/view/MatrixMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace vek {

// Quads filled on the CPU between Begin and End, drawn in texture runs by End. The quad store has room
// for the capacity plus one spare quad that takes writes once the batch is full and is never drawn; the
// quads lost so are counted until End, which hands the count over. Main thread only.
template <typename Vertex> class GenericBatch
{
public:
    using QuadType = Quad<Vertex>;

    // A run of quads from firstQuad to the next run's first quad, all on one physical texture.
    struct TextureRun
    {
        int32_t firstQuad = 0;
        std::shared_ptr<PhysicalTexture> texture;
    };

    GenericBatch(int32_t capacity, ShaderProgramType defaultProgram)
        : m_quads(static_cast<size_t>(std::max(capacity, 0)) + 1), m_capacity(std::max(capacity, 0)),
          m_defaultProgram(defaultProgram)
    {
    }
    GenericBatch(const GenericBatch&) = delete;
    GenericBatch& operator=(const GenericBatch&) = delete;
    virtual ~GenericBatch() = default;

    // Starts a new run when the texture's GL name differs from the current one; otherwise nothing.
    void SetTexture(const Texture& texture)
    {
        const uint32_t id = texture.GetGLName();
        if (id == m_currentTextureId)
            return;
        m_currentTextureId = id;
        m_commands.push_back({m_quadCount, texture.physical});
    }

    // The next quad, counted; the spare quad (never drawn) when full, without switching textures.
    // Never flushes.
    QuadType& AllocateQuad(const Texture& texture)
    {
        if (m_quadCount >= m_capacity) {
            ++m_droppedQuads;
            return m_quads[static_cast<size_t>(m_capacity)];
        }
        SetTexture(texture);
        return m_quads[static_cast<size_t>(m_quadCount++)];
    }

    // rect in batch units, texelRect in texels of the physical texture. Corners go (x, y), (x, y + h),
    // (x + w, y), (x + w, y + h).
    void AddTextureRect(const Texture& texture, const fpRect& rect, const fpRect& texelRect, uint32_t color,
                        float z)
    {
        // Non-finite positions draw nothing.
        if (!std::isfinite(rect.x + rect.y + rect.width + rect.height + z))
            return;
        QuadType& quad = AllocateQuad(texture);
        const float iw = texture.physical ? texture.physical->inverseWidth : 0.0f;
        const float ih = texture.physical ? texture.physical->inverseHeight : 0.0f;
        const float left = texelRect.x * iw, right = texelRect.Right() * iw;
        const float top = texelRect.y * ih, bottom = texelRect.Bottom() * ih;
        WriteCorner(quad.vertices[0], rect.x, rect.y, z, color, left, top);
        WriteCorner(quad.vertices[1], rect.x, rect.Bottom(), z, color, left, bottom);
        WriteCorner(quad.vertices[2], rect.Right(), rect.y, z, color, right, top);
        WriteCorner(quad.vertices[3], rect.Right(), rect.Bottom(), z, color, right, bottom);
    }

    // effect null: the batch's default program. Quads still pending are drawn first.
    void Begin(int32_t blendMode, const BatchEffect* effect, const fpMatrix4& modelView)
    {
        if (m_quadCount > 0)
            DrawRuns();
        m_blendMode = static_cast<BlendModeType>(blendMode);
        m_effect = effect;
        m_matrix = modelView;
    }

    // Draws the runs through the device and empties the batch; returns the quads dropped since the last
    // End because the batch was full.
    int32_t End()
    {
        DrawRuns();
        return std::exchange(m_droppedQuads, 0);
    }

    // Forgets the pending quads without drawing them.
    void Reset()
    {
        m_quadCount = 0;
        m_commands.clear();
        m_currentTextureId = kNoTexture;
    }

    int32_t GetQuadCount() const { return m_quadCount; }
    int32_t GetCapacity() const { return m_capacity; }
    bool IsFull() const { return m_quadCount >= m_capacity; }
    // A quad that the caller did not add because the batch was full.
    void CountDroppedQuads(int32_t count) { m_droppedQuads += count; }
    int32_t GetDroppedQuads() const { return m_droppedQuads; }
    const std::vector<TextureRun>& GetCommands() const { return m_commands; }
    const QuadType& GetQuad(int32_t index) const { return m_quads[static_cast<size_t>(index)]; }
    // The spare quad past the end.
    const QuadType& GetSpareQuad() const { return m_quads[static_cast<size_t>(m_capacity)]; }
    uint32_t GetCurrentTextureId() const { return m_currentTextureId; }
    int32_t GetBlendMode() const { return m_blendMode; }
    const fpMatrix4& GetMatrix() const { return m_matrix; }

    // Set before each draw by its owner; copied into the draws at End.
    Camera& GetCamera() { return m_camera; }
    const Camera& GetCamera() const { return m_camera; }
    void SetCamera(const Camera& camera) { m_camera = camera; }

protected:
    static void WriteCorner(Vertex& vertex, float x, float y, float z, uint32_t color, float u, float v)
    {
        vertex.x = x;
        vertex.y = y;
        vertex.z = z;
        vertex.color = color;
        vertex.u = u;
        vertex.v = v;
    }

private:
    void DrawRuns()
    {
        DrawCommand command;
        command.program = m_effect ? m_effect->GetProgram() : m_defaultProgram;
        command.blendMode = m_blendMode;
        command.primitive = PrimitiveType::Quads;
        command.uniforms.model = MultiplyMatrix4(m_matrix, m_camera.modelView);
        command.uniforms.mvp = MultiplyMatrix4(command.uniforms.model, m_camera.projection);
        if (m_effect)
            m_effect->Apply(command);
        IGraphicsDevice& device = GetGraphicsDevice();
        for (size_t i = 0; i < m_commands.size(); ++i) {
            const int32_t first = m_commands[i].firstQuad;
            const int32_t last = i + 1 < m_commands.size() ? m_commands[i + 1].firstQuad : m_quadCount;
            if (last <= first)
                continue;
            command.textures[0] = m_commands[i].texture ? m_commands[i].texture->glName : 0u;
            command.vertices = m_quads[static_cast<size_t>(first)].vertices.data();
            command.vertexCount = (last - first) * 4;
            device.Draw(command);
        }
        Reset();
    }

    // No GL name is ever this, so the first SetTexture after a reset always starts a run.
    static constexpr uint32_t kNoTexture = std::numeric_limits<uint32_t>::max();

    std::vector<QuadType> m_quads;
    int32_t m_capacity;
    int32_t m_quadCount = 0;
    int32_t m_droppedQuads = 0;
    std::vector<TextureRun> m_commands;
    uint32_t m_currentTextureId = kNoTexture;
    ShaderProgramType m_defaultProgram;
    BlendModeType m_blendMode = kBlendAlpha;
    const BatchEffect* m_effect = nullptr;
    fpMatrix4 m_matrix = fpMatrix4::Identity();
    Camera m_camera;
};

} // namespace vek
