#pragma once

#include "BenchTexture.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/sprites/SpriteSetReader.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/MenuItem.h"

#include <cstdint>
#include <memory>
#include <string>

// The set-up of the benchmarks that set a widget tree beside the bare sprite tree of its layout.
namespace vek::bench {

// Part i of a layout: an 80 x 60 image with its "bounds" shape, placed in rows of 20, 90 x 70 apart.
inline std::string GridPart(const std::string& name, int i)
{
    const std::string x = std::to_string(i % 20 * 90), y = std::to_string(i / 20 * 70);
    return "<Node Name=\"" + name + "\" Image=\"img\"><Key Frame=\"0\" X=\"" + x + "\" Y=\"" + y +
           "\"/><Shape Name=\"bounds\" Rect=\"0,0,80,60\"/></Node>";
}

// Every image of the layout is the uploaded bench texture.
inline SpriteSetData ReadLayout(const std::string& text)
{
    static const Texture texture = MakeUploadedTexture();
    return ReadSpriteSet(text, "bench", [](const std::string&) { return texture; });
}

// The layout's first sprite as a tree, updated once.
inline SpritePtr MakeTree(const SpriteSetData& layout)
{
    SpritePtr tree(new Sprite(layout.sprites[0], nullptr, nullptr));
    tree->Update(0.0f);
    return tree;
}

// The root widget of a 1920 x 1080 screen over the tree.
inline std::shared_ptr<MenuItem> MakeWidgets(Sprite& tree)
{
    return std::make_shared<MenuItem>(nullptr, nullptr, MenuItemDesc::Empty(), &tree, 0,
                                      fpRect(0, 0, 1920, 1080));
}

// One frame of 1/60 s drawn into a quad batch on the CPU, through the widgets or the bare tree.
class BenchFrame
{
public:
    explicit BenchFrame(int32_t quads) : m_batch(quads)
    {
        m_context.quadBatch = &m_batch;
        m_info.dt = kDt;
    }

    // The quads drawn.
    int32_t Run(MenuItem& root)
    {
        root.Update(m_info);
        m_batch.Reset();
        root.Draw(m_context);
        return m_batch.GetQuadCount();
    }
    int32_t Run(Sprite& tree)
    {
        tree.Update(kDt);
        m_batch.Reset();
        tree.Draw(m_batch);
        return m_batch.GetQuadCount();
    }

private:
    static constexpr float kDt = 1.0f / 60.0f;

    QuadBatch m_batch;
    DrawContext m_context;
    UpdateInfo m_info;
};

} // namespace vek::bench
