#pragma once

#include "engine/graphics/Screen.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteSetReader.h"
#include "engine/runtime/UpdateInfo.h"

#include <memory>
#include <string>

namespace vek::test {

// A sprite tree read from set text; the definitions stay with the tree's holder.
struct LayoutTree
{
    SpriteSetData data;
    SpritePtr root;

    LayoutTree(const std::string& text, const std::string& sprite)
        : data(ReadSpriteSet(text, "test", [](const std::string&) { return Texture(); }))
    {
        root.reset(new Sprite(data.sprites[data.byName.at(sprite)], nullptr, nullptr));
        root->Update(0.0f);
    }
};

inline UpdateInfo Tick(float dt)
{
    UpdateInfo info;
    info.dt = dt;
    return info;
}

// One screen showing `visible` of a virtual area of the given size, restored afterwards.
class ScopedScreen
{
public:
    ScopedScreen(const fpRect& visible, float width, float height) : m_saved(Save())
    {
        Screen::SetScreens({Screen(visible, width, height)});
    }
    ~ScopedScreen() { Screen::SetScreens(m_saved); }
    ScopedScreen(const ScopedScreen&) = delete;
    ScopedScreen& operator=(const ScopedScreen&) = delete;

private:
    static std::vector<Screen> Save()
    {
        std::vector<Screen> screens;
        for (int32_t i = 0; i < Screen::GetCount(); ++i)
            screens.push_back(Screen::Get(i));
        return screens;
    }
    std::vector<Screen> m_saved;
};

} // namespace vek::test
