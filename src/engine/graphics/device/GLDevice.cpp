/*
 * Carries out draw commands, texture and framebuffer creation, clears and pixel reads on OpenGL ES
 * 2.0. The constructor loads the programs and a shared quad index buffer; Draw then sets program,
 * uniforms, textures, blending and vertex data anew for each command. BindFramebuffer records the
 * size and whether a render target is bound, and Draw, ApplyScissor and ReadPixels use that record
 * to choose the row direction. Callers count rows from the top throughout, so binding a
 * framebuffer past this class would leave the record stale and turn pictures or rectangles upside
 * down.
 */
#include "engine/graphics/device/GLDevice.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/batches/CommonBatchVertexFormat.h"
#include "engine/graphics/batches/LightOverlayVertex.h"
#include "engine/graphics/view/MatrixMath.h"
#include "engine/graphics/batches/PrimitiveVertex.h"
#include "engine/graphics/device/VertexBufferPool.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace vek {
namespace {

// Quads per draw: 4 vertices each must stay addressable by 16-bit indices.
constexpr int32_t kMaxQuadsPerDraw = 16384;

// Indexes into UniformNames, so both lists must keep the same order.
enum UniformIndex : size_t
{
    kUniformMvp,
    kUniformModel,
    kUniformOverlayGen,
    kUniformOffsets,
    kUniformTexture,
    kUniformOverlay,
    kUniformLightmap,
    kUniformLut,
};

const std::vector<std::string>& UniformNames()
{
    static const std::vector<std::string> names = {"u_mvp",     "u_model",   "u_overlayGen", "u_offsets",
                                                   "u_texture", "u_overlay", "u_lightmap",   "u_lut"};
    return names;
}

// What Draw needs to know of a program: its attributes by location, the bytes per vertex, and
// whether a draw without a first texture is to be skipped.
struct ProgramLayout
{
    const char* name;
    std::vector<OGLShader::Attribute> attributes;
    size_t stride;
    bool textured;
};

// Rows stand in the order of ShaderProgramType, whose value Draw uses as the index.
const std::array<ProgramLayout, kShaderProgramCount>& ProgramLayouts()
{
    static const std::array<ProgramLayout, kShaderProgramCount> layouts = {{
        {"quad",
         {{0, "a_position"}, {1, "a_color"}, {2, "a_texcoord"}},
         sizeof(CommonBatchVertexFormat),
         true},
        {"primitive", {{0, "a_position"}, {1, "a_color"}}, sizeof(PrimitiveVertex), false},
        {"color_overlay",
         {{0, "a_position"}, {1, "a_color"}, {2, "a_texcoord"}},
         sizeof(CommonBatchVertexFormat),
         true},
        {"light_overlay",
         {{0, "a_position"}, {1, "a_color"}, {2, "a_texcoord"}, {3, "a_color2"}},
         sizeof(LightOverlayVertex),
         true},
    }};
    return layouts;
}

bool HasExtension(const char* name)
{
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions)
        return false;
    // Spaces on both sides make the search match whole names, so a name that is merely the
    // beginning of a longer extension is not found.
    const std::string all = std::string(" ") + extensions + " ";
    return all.find(std::string(" ") + name + " ") != std::string::npos;
}

// With a buffer bound, GL reads the pointer argument of glVertexAttribPointer as a byte offset
// into that buffer.
const void* Offset(size_t bytes)
{
    return reinterpret_cast<const void*>(bytes);
}

// The vertex attributes of the bound buffer, starting at vertex firstVertex.
void SetAttributes(const ProgramLayout& layout, size_t firstVertex)
{
    const auto stride = static_cast<GLsizei>(layout.stride);
    const size_t base = firstVertex * layout.stride;
    glEnableVertexAttribArray(0);
    // The vertex types share their beginning: three position floats in bytes 0 to 11, colour at
    // 12, then texture coordinates at 16 and a second colour at 24 where the program has them.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(base));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(base + 12));
    // Enabled arrays outlast a draw, so those left on by a program with more attributes are
    // switched off first.
    for (GLuint location = 2; location < 4; ++location)
        glDisableVertexAttribArray(location);
    if (layout.attributes.size() > 2) {
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(base + 16));
    }
    if (layout.attributes.size() > 3) {
        glEnableVertexAttribArray(3);
        // Not normalised, unlike the first colour: the shader receives 0 to 255 instead of 0 to 1.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, Offset(base + 24));
    }
}

// A channel of 8 bits rounded to one of the given number of levels.
unsigned Round(unsigned value, unsigned levels)
{
    // levels is the highest level, not their number. Adding 127 rounds to the nearest: 128 with 15
    // gives 2047 / 255 = 8.
    return (value * levels + 127) / 255;
}

// RGBA8 texels packed into 16 bits: 4-4-4-4, or 5-6-5 without alpha.
std::vector<uint16_t> PackTexels(const uint8_t* rgba, size_t texels, TextureFormatType format)
{
    std::vector<uint16_t> packed(texels);
    for (size_t i = 0; i < texels; ++i) {
        const uint8_t* p = rgba + i * 4;
        // Red goes into the highest bits, as GL's packed types expect; opaque red is 0xF00F in
        // 4-4-4-4 and 0xF800 in 5-6-5.
        packed[i] =
            format == kTextureFormatRgb565
                ? static_cast<uint16_t>(Round(p[0], 31) << 11 | Round(p[1], 63) << 5 | Round(p[2], 31))
                : static_cast<uint16_t>(Round(p[0], 15) << 12 | Round(p[1], 15) << 8 | Round(p[2], 15) << 4 |
                                        Round(p[3], 15));
    }
    return packed;
}

} // namespace

GLDevice::GLDevice()
{
    // glGetString returns null when no context is current, which makes it a cheap test before the
    // other GL calls.
    if (!glGetString(GL_VERSION))
        throw CheckReleaseError("No GL context: the graphics device needs a current OpenGL ES 2.0 context");
    const auto& layouts = ProgramLayouts();
    for (size_t i = 0; i < layouts.size(); ++i)
        m_programs[i] = OGLShader::Load(layouts[i].name, layouts[i].attributes, UniformNames());
    m_blendMinMax = HasExtension("GL_EXT_blend_minmax");
    if (!m_blendMinMax)
        LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                        "GL_EXT_blend_minmax missing: blend modes 9 and 10 fall back to additive");

    // The indices never change, so they are built once for the largest draw. Quad 1 gets 4, 5, 6,
    // 6, 5, 7, and the last vertex of quad 16383 is 65535, the top of the 16-bit range.
    std::vector<uint16_t> indices(static_cast<size_t>(kMaxQuadsPerDraw) * 6);
    for (size_t quad = 0; quad < static_cast<size_t>(kMaxQuadsPerDraw); ++quad) {
        const auto first = static_cast<uint16_t>(quad * 4);
        const uint16_t pattern[6] = {first,
                                     static_cast<uint16_t>(first + 1),
                                     static_cast<uint16_t>(first + 2),
                                     static_cast<uint16_t>(first + 2),
                                     static_cast<uint16_t>(first + 1),
                                     static_cast<uint16_t>(first + 3)};
        std::copy(pattern, pattern + 6, indices.begin() + static_cast<ptrdiff_t>(quad * 6));
    }
    glGenBuffers(1, &m_quadIndices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);

    // Until the first BindFramebuffer the viewport stands in for the framebuffer size, which
    // scissor and pixel reads need to flip rows.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    m_framebufferSize = iVector2(viewport[2], viewport[3]);
    glDisable(GL_DEPTH_TEST);
    // Draws into targets are mirrored, which reverses their winding; with culling off that drops
    // no triangles.
    glDisable(GL_CULL_FACE);
}

GLDevice::~GLDevice()
{
    // Needs the context to be current still.
    glDeleteBuffers(1, &m_quadIndices);
}

void GLDevice::Draw(const DrawCommand& command)
{
    const auto programIndex = static_cast<size_t>(command.program);
    const ProgramLayout& layout = ProgramLayouts()[programIndex];
    // A command with nothing to draw, or a textured program without its main texture, is passed
    // over silently before any GL state changes.
    if (command.vertexCount <= 0 || !command.vertices || (layout.textured && command.textures[0] == 0))
        return;
    const OGLShader& shader = *m_programs[programIndex];
    glUseProgram(shader.GetProgram());

    fpMatrix4 mvp = command.uniforms.mvp;
    // Targets keep their rows top first: turn the picture upside down in clip space.
    if (m_boundTarget)
        mvp = MultiplyMatrix4(mvp, MakeScale(1.0f, -1.0f, 1.0f));
    // The mirroring goes into this matrix alone; the model matrix reaches the shader as the batch
    // gave it.
    glUniformMatrix4fv(shader.GetUniform(kUniformMvp), 1, GL_FALSE, mvp.m.data());
    glUniformMatrix4fv(shader.GetUniform(kUniformModel), 1, GL_FALSE, command.uniforms.model.m.data());
    glUniformMatrix4fv(shader.GetUniform(kUniformOverlayGen), 1, GL_FALSE,
                       command.uniforms.overlayGen.m.data());
    glUniform4fv(shader.GetUniform(kUniformOffsets), 8, command.uniforms.offsets.data());
    glUniform1i(shader.GetUniform(kUniformTexture), 0);
    glUniform1i(shader.GetUniform(kUniformOverlay), 1);
    // Shares unit 1 with the overlay, so textures[1] serves as whichever of the two a program
    // samples.
    glUniform1i(shader.GetUniform(kUniformLightmap), 1);
    glUniform1i(shader.GetUniform(kUniformLut), 2);
    // Units with name 0 are unbound, so no texture of an earlier draw remains there.
    for (GLuint unit = 0; unit < command.textures.size(); ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, command.textures[unit]);
    }
    // CreateTexture binds on the active unit, so unit 0 is made active again.
    glActiveTexture(GL_TEXTURE0);
    ApplyBlendMode(command.blendMode);

    glBindBuffer(GL_ARRAY_BUFFER, VertexBufferPool::Acquire());
    // Copies the vertices into GL's own storage, which is why the batch may reuse its memory once
    // Draw returns.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(layout.stride * static_cast<size_t>(command.vertexCount)),
                 command.vertices, GL_STREAM_DRAW);
    // Attribute pointers attach to the buffer bound at this moment, so this has to follow the bind
    // above.
    SetAttributes(layout, 0);
    switch (command.primitive) {
    case PrimitiveType::Quads: {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIndices);
        // Vertices beyond the last full quad are left out: 10 vertices draw 2 quads.
        const int32_t quads = command.vertexCount / 4;
        for (int32_t first = 0; first < quads; first += kMaxQuadsPerDraw) {
            const int32_t count = std::min(kMaxQuadsPerDraw, quads - first);
            // The 16-bit indices start from 0 again in each round, so the attributes move instead.
            // 20000 quads go out as 16384 and 3616, the second round starting at vertex 65536.
            if (first > 0)
                SetAttributes(layout, static_cast<size_t>(first) * 4);
            glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, nullptr);
        }
        break;
    }
    case PrimitiveType::Lines:
        glDrawArrays(GL_LINES, 0, command.vertexCount);
        break;
    case PrimitiveType::Points:
        glDrawArrays(GL_POINTS, 0, command.vertexCount);
        break;
    }
}

// Starts from premultiplied "over" blending, which the alpha and premultiplied modes use
// unchanged, and lets the other modes replace parts of it.
void GLDevice::ApplyBlendMode(BlendModeType mode)
{
    if (mode == kBlendOpaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    GLenum colorEquation = GL_FUNC_ADD, alphaEquation = GL_FUNC_ADD;
    GLenum sourceColor = GL_ONE, destinationColor = GL_ONE_MINUS_SRC_ALPHA;
    GLenum sourceAlpha = GL_ONE, destinationAlpha = GL_ONE_MINUS_SRC_ALPHA;
    // GL's maximum ignores the blend factors. Without the extension the equation is a sum, and the
    // factors of one set below then make it additive.
    const GLenum maximum = m_blendMinMax ? GL_MAX_EXT : GL_FUNC_ADD;
    switch (mode) {
    case kBlendAdditive:
    case kBlendAdditivePremultiplied:
        destinationColor = destinationAlpha = GL_ONE;
        break;
    case kBlendSubtractive:
        // Reversed, so the source is taken from the destination and not the other way round.
        colorEquation = alphaEquation = GL_FUNC_REVERSE_SUBTRACT;
        destinationColor = destinationAlpha = GL_ONE;
        break;
    case kBlendNonPremultiplied:
        // The alpha factor stays one: source alpha 0.5 over an opaque pixel gives 0.5 + 0.5 = 1,
        // where scaling it too would leave 0.75.
        sourceColor = GL_SRC_ALPHA;
        break;
    case kBlendMultiplicative:
        sourceColor = sourceAlpha = GL_DST_COLOR;
        destinationColor = destinationAlpha = GL_ZERO;
        break;
    case kBlendMultiplicativeX2:
        // Source times destination is added twice, so a source of 0.5 leaves the destination as it
        // was.
        sourceColor = sourceAlpha = GL_DST_COLOR;
        destinationColor = destinationAlpha = GL_SRC_COLOR;
        break;
    case kBlendMax:
        colorEquation = alphaEquation = maximum;
        destinationColor = destinationAlpha = GL_ONE;
        break;
    case kBlendMaxAlpha:
        // The colour stays; only alpha takes the larger of the two.
        alphaEquation = maximum;
        sourceColor = GL_ZERO;
        destinationColor = destinationAlpha = GL_ONE;
        break;
    default:
        break;
    }
    glBlendEquationSeparate(colorEquation, alphaEquation);
    glBlendFuncSeparate(sourceColor, destinationColor, sourceAlpha, destinationAlpha);
}

// Leaves the new texture bound on the active unit. Null pixels reserve storage without filling it.
uint32_t GLDevice::CreateTexture(const TextureDescription& description, const void* pixels)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLint filter = description.linear ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = description.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Rows of 16-bit texels need not be multiples of four bytes: three texels take 6, where GL's
    // default alignment would step 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLsizei width = description.size.x, height = description.size.y;
    if (description.format == kTextureFormatRgba4 || description.format == kTextureFormatRgb565) {
        // Declared outside the condition because the upload below reads from it.
        std::vector<uint16_t> packed;
        if (pixels)
            packed = PackTexels(static_cast<const uint8_t*>(pixels), static_cast<size_t>(width) * height,
                                description.format);
        const bool opaque = description.format == kTextureFormatRgb565;
        glTexImage2D(GL_TEXTURE_2D, 0, opaque ? GL_RGB : GL_RGBA, width, height, 0, opaque ? GL_RGB : GL_RGBA,
                     opaque ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_SHORT_4_4_4_4,
                     pixels ? packed.data() : nullptr);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    return texture;
}

void GLDevice::DeleteTexture(uint32_t texture)
{
    glDeleteTextures(1, &texture);
}

// Puts the previous binding back, so the recorded size and target flag still describe what is
// bound. An incomplete framebuffer is logged and its name returned all the same.
uint32_t GLDevice::CreateFramebuffer(uint32_t colorTexture)
{
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE)
        LogHandler::Log(LogChannel::kSystem, LogHandler::kError,
                        "Render target incomplete (status " + std::to_string(status) +
                            "): draws into it are lost");
    return framebuffer;
}

void GLDevice::DeleteFramebuffer(uint32_t framebuffer)
{
    glDeleteFramebuffers(1, &framebuffer);
}

void GLDevice::BindFramebuffer(uint32_t framebuffer, const iVector2& size, bool isTarget, bool setViewport)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    m_framebufferSize = size;
    m_boundTarget = isTarget;
    if (setViewport)
        glViewport(0, 0, size.x, size.y);
    // Must come after the size and flag are stored, as the same rectangle can land on other GL
    // rows in the new framebuffer.
    ApplyScissor();
}

// The rectangle is kept in top-first pixels and outlives framebuffer changes until it is replaced;
// an empty optional turns clipping off.
void GLDevice::SetScissor(const std::optional<iRect>& pixels)
{
    m_scissor = pixels;
    ApplyScissor();
}

void GLDevice::ApplyScissor()
{
    if (!m_scissor) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const iRect& r = *m_scissor;
    // GL counts rows from the bottom of the screen; targets keep theirs top first.
    const GLint y = m_boundTarget ? r.y : m_framebufferSize.y - (r.y + r.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, y, r.width, r.height);
}

// GL applies the scissor to clears as well, so a set rectangle limits the area cleared. The colour
// has red in its lowest byte: 0xFF0000FF is opaque red.
void GLDevice::Clear(bool color, uint32_t packedColor, bool depth, float depthValue)
{
    GLbitfield mask = 0;
    if (color) {
        glClearColor(static_cast<float>(packedColor & 0xFFu) / 255.0f,
                     static_cast<float>((packedColor >> 8) & 0xFFu) / 255.0f,
                     static_cast<float>((packedColor >> 16) & 0xFFu) / 255.0f,
                     static_cast<float>(packedColor >> 24) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        glClearDepthf(depthValue);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask != 0)
        glClear(mask);
}

// Reads from the framebuffer bound at the time and returns RGBA rows top first. A zero or negative
// width or height gives an empty result.
void GLDevice::ReadPixels(const iRect& pixels, std::vector<uint8_t>& rgba)
{
    const size_t rowBytes = static_cast<size_t>(std::max(pixels.width, 0)) * 4;
    const auto rows = static_cast<size_t>(std::max(pixels.height, 0));
    rgba.assign(rowBytes * rows, 0);
    // Also keeps rows - 1 below from wrapping around at zero rows.
    if (rgba.empty())
        return;
    const GLint y = m_boundTarget ? pixels.y : m_framebufferSize.y - (pixels.y + pixels.height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(pixels.x, y, pixels.width, pixels.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // A target's rows already lie top first, so they need no reversal.
    if (m_boundTarget)
        return;
    std::vector<uint8_t> row(rowBytes);
    // Swaps rows from both ends inward; of five rows, 0 and 4 then 1 and 3 change places and the
    // middle one stays.
    for (size_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
        std::memcpy(row.data(), rgba.data() + top * rowBytes, rowBytes);
        std::memcpy(rgba.data() + top * rowBytes, rgba.data() + bottom * rowBytes, rowBytes);
        std::memcpy(rgba.data() + bottom * rowBytes, row.data(), rowBytes);
    }
}

} // namespace vek
