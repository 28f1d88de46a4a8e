#pragma once

#include "engine/foundation/files/FileHandler.h"
#include "engine/graphics/view/Screen.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/sprites/SpriteSetReader.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/runtime/system/UpdateInfo.h"

#include "../../support/TempFolder.h"

#include <memory>
#include <string>

namespace vek::test {

// Every image name gives an image of that size on one shared page.
inline SpriteTextureResolver SizedImages(float width, float height)
{
    auto page = std::make_shared<PhysicalTexture>();
    return [page, width, height](const std::string&) {
        Texture texture;
        texture.physical = page;
        texture.region = fpRect(0.0f, 0.0f, width, height);
        return texture;
    };
}

// A sprite tree read from set text; the definitions stay with the tree's holder. Images are empty unless a
// resolver is given.
struct LayoutTree
{
    SpriteSetData data;
    SpritePtr root;

    LayoutTree(const std::string& text, const std::string& sprite,
               const SpriteTextureResolver& images = [](const std::string&) { return Texture(); })
        : data(ReadSpriteSet(text, "test", images))
    {
        root.reset(new Sprite(data.sprites[data.byName.at(sprite)], nullptr, nullptr));
        root->Update(0.0f);
    }
};

// A bundle holding one layout set, for menus loaded by file name. Mount it before each test, since other
// suites point the file index elsewhere.
class LayoutBundle
{
public:
    LayoutBundle(const std::string& folder, const std::string& text)
    {
        m_folder.Write("Bundle/" + folder + "/spriteset.dat", text);
        RegisterEngineAssetTypes();
    }
    void Mount() const
    {
        FileHandler::Init(m_folder / "Bundle", m_folder / "user");
        FileHandler::ScanBundle();
        RecordMainThreadAndCpuCount();
    }

private:
    TempFolder m_folder;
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
