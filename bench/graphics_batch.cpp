// 1,000 textured 64-pixel quads at 1024 x 768 on Mesa's software rasteriser: through the quad batch
// (fill, upload, draw) against a bare GL loop drawing the same quads from one buffer prepared once. The
// ratio is the batch's overhead. Then filling 16,000 quads on the CPU alone, per quad.
#include "OffscreenGL.h"
#include "engine/foundation/color/PackedColor.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/OGLShader.h"
#include "engine/graphics/device/VertexBufferPool.h"
#include "engine/graphics/textures/DynamicTexture.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kQuads = 1000;
constexpr float kQuadSize = 64.0f;

// One offscreen GL context and device for the whole program.
struct GLSetup
{
    // Declared first, so the GL context exists before the constructor body creates the texture,
    // and it is destroyed after the texture and camera.
    vek::bench::OffscreenGL gl{kWidth, kHeight, std::string(VEK_SOURCE_DIR) + "/content/Bundle", "vek-bench"};
    vek::Texture texture;
    vek::Camera camera;

    GLSetup()
    {
        // Every channel of every pixel is 200, alpha included, so the quads are translucent and
        // blending has real work to do.
        std::vector<uint8_t> pixels(64 * 64 * 4, 200);
        texture = vek::DynamicTexture::Create(vek::kTextureFormatRgba8, vek::iVector2(64, 64), true, 0,
                                              pixels.data());
        // The view rectangle has the size of the offscreen surface, so quad positions can be given
        // in pixels.
        camera = vek::Camera::CreateOrtho(vek::fpMatrix4::Identity(),
                                          vek::fpRect(0.0f, 0.0f, kWidth, kHeight), true, -1.0f, 1.0f);
    }
};

GLSetup& Setup()
{
    static GLSetup setup;
    return setup;
}

// Scatters quads in a fixed pattern, so both drawing benchmarks get the same layout. The
// remainders keep each 64-pixel quad inside the surface: x stays below 960 and y below 704. Quad
// 30, for example, lands at 1110 % 960 = 150 and 1590 % 704 = 182.
vek::fpVector2 QuadPosition(int i)
{
    return {static_cast<float>((i * 37) % (kWidth - 64)), static_cast<float>((i * 53) % (kHeight - 64))};
}

void BM_QuadBatchDraw(benchmark::State& state)
{
    GLSetup& gl = Setup();
    vek::QuadBatch batch(2047);
    batch.SetCamera(gl.camera);
    for (auto _ : state) {
        vek::VertexBufferPool::NextFrame();
        batch.Begin(vek::kBlendAlpha, vek::fpMatrix4::Identity());
        for (int i = 0; i < kQuads; ++i)
            batch.AddTexture(gl.texture, QuadPosition(i));
        batch.End();
        // Waits until GL has carried out the commands; without it the loop could time little more
        // than queueing them.
        glFinish();
    }
}
BENCHMARK(BM_QuadBatchDraw)->Unit(benchmark::kMicrosecond);

// The yardstick: the same quads, prepared once in a static buffer, drawn with the same program.
void BM_BareGLDraw(benchmark::State& state)
{
    GLSetup& gl = Setup();
    // Never begun or drawn: this batch only lays out the vertices, so the bare loop draws the same
    // quad data as the batch does.
    vek::QuadBatch filler(kQuads);
    for (int i = 0; i < kQuads; ++i)
        filler.AddTexture(gl.texture, QuadPosition(i));
    std::vector<vek::CommonQuad> quads;
    for (int i = 0; i < kQuads; ++i)
        quads.push_back(filler.GetQuad(i));
    std::vector<uint16_t> indices;
    for (int q = 0; q < kQuads; ++q) {
        // Quad q owns vertices 4q to 4q + 3 and becomes two triangles sharing an edge: quad 1
        // gives 4, 5, 6 and 6, 5, 7. The highest index, 3999, fits the 16-bit type passed to
        // glDrawElements.
        const auto f = static_cast<uint16_t>(q * 4);
        for (const uint16_t k :
             {f, uint16_t(f + 1), uint16_t(f + 2), uint16_t(f + 2), uint16_t(f + 1), uint16_t(f + 3)})
            indices.push_back(k);
    }
    // The attribute numbers must agree with the glVertexAttribPointer calls below, and GetUniform
    // takes positions in the uniform list: 0 for u_mvp, 1 for u_texture.
    const auto shader = vek::OGLShader::Load("quad", {{0, "a_position"}, {1, "a_color"}, {2, "a_texcoord"}},
                                             {"u_mvp", "u_texture"});
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(vek::CommonQuad)),
                 quads.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(),
                 GL_STATIC_DRAW);
    const vek::fpMatrix4 mvp = gl.camera.GetViewProjection();
    for (auto _ : state) {
        glUseProgram(shader->GetProgram());
        glUniformMatrix4fv(shader->GetUniform(0), 1, GL_FALSE, mvp.m.data());
        glUniform1i(shader->GetUniform(1), 0);
        glBindTexture(GL_TEXTURE_2D, gl.texture.GetGLName());
        glEnable(GL_BLEND);
        // Source colour is added unscaled, the blend for premultiplied alpha.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glEnableVertexAttribArray(0);
        // With a buffer bound, the last argument is a byte offset. A 24-byte vertex holds three
        // position floats at 0, four normalised colour bytes at 12 and two texture floats at 16.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 24, reinterpret_cast<const void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(16));
        glDrawElements(GL_TRIANGLES, kQuads * 6, GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }
    glDeleteBuffers(2, buffers);
}
BENCHMARK(BM_BareGLDraw)->Unit(benchmark::kMicrosecond);

// Filling only: no device work, so the batch's CPU cost per quad.
void BM_FillQuads(benchmark::State& state)
{
    constexpr int kFill = 16000;
    auto physical = std::make_shared<vek::PhysicalTexture>("page", 1024, 1024);
    // The name is set by hand instead of by an upload, since this benchmark fills vertices and
    // never draws.
    physical->glName = 1;
    const vek::Texture texture{physical, vek::fpRect(64.0f, 64.0f, 64.0f, 64.0f), vek::const_string_ref("t")};
    vek::QuadBatch batch(kFill);
    for (auto _ : state) {
        for (int i = 0; i < kFill; ++i)
            batch.AddTexture(texture, QuadPosition(i), vek::ColorWhite());
        benchmark::DoNotOptimize(batch.GetQuad(kFill - 1));
        // Empties the batch, whose capacity is exactly one pass of kFill quads, before the next
        // pass refills it.
        batch.Reset();
    }
    state.SetItemsProcessed(state.iterations() * kFill);
}
BENCHMARK(BM_FillQuads)->Unit(benchmark::kMicrosecond);

} // namespace
