#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/batches/CommonBatchVertexFormat.h"
#include "engine/graphics/batches/PrimitiveVertex.h"
#include "engine/graphics/device/RecordingDevice.h"

#include <cstdint>
#include <vector>

namespace vek::test {

// The draws a recording device kept, read back as the shapes they were made from.

struct RecordedLine
{
    fpVector2 from;
    fpVector2 to;
    uint32_t color = 0;
};

// An axis-aligned quad: its first vertex and the extent to its last.
struct RecordedQuad
{
    fpVector2 position;
    fpVector2 size;
    uint32_t color = 0;
    uint32_t texture = 0;
    int32_t blendMode = 0;
};

inline std::vector<RecordedLine> RecordedLines(const RecordingDevice& device)
{
    std::vector<RecordedLine> lines;
    for (const auto& draw : device.GetDraws()) {
        if (draw.command.program != ShaderProgramType::Primitive ||
            draw.command.primitive != PrimitiveType::Lines)
            continue;
        const auto vertices = draw.GetVertices<PrimitiveVertex>();
        for (size_t i = 0; i + 1 < vertices.size(); i += 2)
            lines.push_back(
                {{vertices[i].x, vertices[i].y}, {vertices[i + 1].x, vertices[i + 1].y}, vertices[i].color});
    }
    return lines;
}

// The filled rectangles of one draw of the primitive batch; none for any other draw.
inline std::vector<RecordedQuad> FillsOf(const RecordingDevice::RecordedDraw& draw)
{
    std::vector<RecordedQuad> fills;
    if (draw.command.program != ShaderProgramType::Primitive ||
        draw.command.primitive != PrimitiveType::Quads)
        return fills;
    const auto vertices = draw.GetVertices<PrimitiveVertex>();
    for (size_t i = 0; i + 3 < vertices.size(); i += 4) {
        const fpVector2 first(vertices[i].x, vertices[i].y);
        fills.push_back({first, fpVector2(vertices[i + 3].x, vertices[i + 3].y) - first, vertices[i].color, 0,
                         draw.command.blendMode});
    }
    return fills;
}

// The quads of one draw of the quad batch's programs; none for any other draw.
inline std::vector<RecordedQuad> QuadsOf(const RecordingDevice::RecordedDraw& draw)
{
    std::vector<RecordedQuad> quads;
    if (draw.command.program == ShaderProgramType::Primitive ||
        draw.command.program == ShaderProgramType::LightOverlay)
        return quads;
    const auto vertices = draw.GetVertices<CommonBatchVertexFormat>();
    for (size_t i = 0; i + 3 < vertices.size(); i += 4) {
        const fpVector2 first(vertices[i].x, vertices[i].y);
        quads.push_back({first, fpVector2(vertices[i + 3].x, vertices[i + 3].y) - first, vertices[i].color,
                         draw.command.textures[0], draw.command.blendMode});
    }
    return quads;
}

// Filled rectangles of the primitive batch.
inline std::vector<RecordedQuad> RecordedFills(const RecordingDevice& device)
{
    std::vector<RecordedQuad> fills;
    for (const auto& draw : device.GetDraws())
        for (const RecordedQuad& fill : FillsOf(draw))
            fills.push_back(fill);
    return fills;
}

// Quads of the quad batch's programs.
inline std::vector<RecordedQuad> RecordedQuads(const RecordingDevice& device)
{
    std::vector<RecordedQuad> quads;
    for (const auto& draw : device.GetDraws())
        for (const RecordedQuad& quad : QuadsOf(draw))
            quads.push_back(quad);
    return quads;
}

// Fills and quads together, in the order they reached the device.
struct RecordedShape
{
    bool fill = false;
    RecordedQuad quad;
};

inline std::vector<RecordedShape> RecordedInOrder(const RecordingDevice& device)
{
    std::vector<RecordedShape> shapes;
    for (const auto& draw : device.GetDraws()) {
        for (const RecordedQuad& fill : FillsOf(draw))
            shapes.push_back({true, fill});
        for (const RecordedQuad& quad : QuadsOf(draw))
            shapes.push_back({false, quad});
    }
    return shapes;
}

} // namespace vek::test
