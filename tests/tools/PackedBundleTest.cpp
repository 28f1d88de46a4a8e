// The generated sample bundle, read back through the engine's own readers.
#include "engine/foundation/FileHandler.h"
#include "engine/graphics/AtlasManifest.h"
#include "engine/graphics/RecordingDevice.h"
#include "engine/graphics/SpriteManager.h"
#include "engine/graphics/TextureHandler.h"

#include "../support/LogCapture.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vek {
namespace {

const std::string kBundle = VEK_BUNDLE_DIR;

TEST(PackedBundle, EveryRectangleLiesInsideItsPageAndNoneOverlap)
{
    const AtlasManifest manifest = AtlasManifest::Parse(test::ReadFileText(kBundle + "/Atlases/atlases.map"));
    ASSERT_FALSE(manifest.entries.empty());
    for (size_t i = 0; i < manifest.entries.size(); ++i) {
        const AtlasManifest::Entry& a = manifest.entries[i];
        const AtlasManifest::Page& page = manifest.pages[a.page];
        EXPECT_TRUE(a.rect.x >= 1 && a.rect.y >= 1 && a.rect.x + a.rect.width < page.width &&
                    a.rect.y + a.rect.height < page.height)
            << a.name << " leaves room for its extruded edge inside " << page.name;
        for (size_t j = i + 1; j < manifest.entries.size(); ++j) {
            const AtlasManifest::Entry& b = manifest.entries[j];
            // Rectangles grown by their one-pixel edge must still not touch.
            const bool apart = a.page != b.page || a.rect.x + a.rect.width + 1 <= b.rect.x - 1 ||
                               b.rect.x + b.rect.width + 1 <= a.rect.x - 1 ||
                               a.rect.y + a.rect.height + 1 <= b.rect.y - 1 ||
                               b.rect.y + b.rect.height + 1 <= a.rect.y - 1;
            EXPECT_TRUE(apart) << a.name << " and " << b.name;
        }
    }
}

TEST(PackedBundle, TexturesAndStubSpritesLoadFromTheBundle)
{
    test::TempFolder user;
    test::LogCapture log;
    RecordingDevice device;
    ScopedGraphicsDevice installed(device);
    FileHandler::Init(kBundle, user.Path().string());
    TextureHandler textures;
    textures.LoadDefinitions();
    const Texture saved = textures.GetTexture("Icons/Symbols/game_saved");
    ASSERT_FALSE(saved.IsEmpty());
    EXPECT_EQ(saved.GetNaturalSize(), fpVector2(64, 64));
    EXPECT_FALSE(textures.GetTexture("Textures/IngameMisc/laser_smoke").IsEmpty());
    textures.UploadPending();
    EXPECT_NE(saved.GetGLName(), 0u);
    EXPECT_TRUE(SpriteManager::SpriteSetExists("Menus/loader"));
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

} // namespace
} // namespace vek
