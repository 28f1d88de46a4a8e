// The generated sample bundle, read back through the engine's own readers.
#include "engine/foundation/files/FileHandler.h"
#include "engine/graphics/textures/AtlasManifest.h"
#include "engine/graphics/particles/ParticleDefinitionTable.h"
#include "engine/graphics/particles/ParticleManager.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/graphics/characters/RigidCharacterDefinition.h"
#include "engine/graphics/textures/TextureHandler.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/EngineAssetTypes.h"

#include "../support/LogCapture.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vek {
namespace {

// The tests read the built bundle in place, so anything a test has to write belongs in a temporary
// folder instead.
const std::string kBundle = VEK_BUNDLE_DIR;

TEST(PackedBundle, EveryRectangleLiesInsideItsPageAndNoneOverlap)
{
    const AtlasManifest manifest = AtlasManifest::Parse(test::ReadFileText(kBundle + "/Atlases/atlases.map"));
    // An empty manifest would let both loops below run zero times and the test pass without
    // checking a rectangle.
    ASSERT_FALSE(manifest.entries.empty());
    for (size_t i = 0; i < manifest.entries.size(); ++i) {
        const AtlasManifest::Entry& a = manifest.entries[i];
        // The page is looked up by index without a range check, so this relies on the parsed
        // manifest holding valid page numbers.
        const AtlasManifest::Page& page = manifest.pages[a.page];
        // The strict comparison keeps the last column and row free. On a page 128 wide, a
        // rectangle at x = 1 may be 126 wide, since 1 + 126 < 128; it fills columns 1 to 126 and
        // leaves 0 and 127 for the edge.
        EXPECT_TRUE(a.rect.x >= 1 && a.rect.y >= 1 && a.rect.x + a.rect.width < page.width &&
                    a.rect.y + a.rect.height < page.height)
            << a.name << " leaves room for its extruded edge inside " << page.name;
        for (size_t j = i + 1; j < manifest.entries.size(); ++j) {
            // Starting at i + 1 visits each pair once. Being clear on one axis is enough: with a
            // at x = 1 and 10 wide, its edge takes column 11, so b must start at 13 or later to
            // have column 12 for its own edge.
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
    // The device is declared before its scoped installation, and the texture handler after both,
    // so that destruction in reverse order ends the textures while the device still exists.
    ScopedGraphicsDevice installed(device);
    FileHandler::Init(kBundle, user.Path().string());
    TextureHandler textures;
    textures.LoadDefinitions();
    const Texture saved = textures.GetTexture("Icons/Symbols/game_saved");
    // Stops the test here if the texture is missing, so that its size and GL name are not asked of
    // an empty one.
    ASSERT_FALSE(saved.IsEmpty());
    EXPECT_EQ(saved.GetNaturalSize(), fpVector2(64, 64));
    EXPECT_FALSE(textures.GetTexture("Textures/IngameMisc/laser_smoke").IsEmpty());
    // The texture was fetched before this call, so the check after it also shows that an upload
    // reaches a handle already given out.
    textures.UploadPending();
    EXPECT_NE(saved.GetGLName(), 0u);
    EXPECT_TRUE(SpriteManager::SpriteSetExists("Menus/loader"));
    // The message after << is evaluated only when the check fails, that is when there is at least
    // one line, so front() is not called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST(PackedBundle, SampleCharactersAndParticleSetsLoadWithEverythingTheyName)
{
    test::TempFolder user;
    test::LogCapture log;
    FileHandler::Init(kBundle, user.Path().string());
    // The asset types are registered before the handler loads its definitions and before the typed
    // Get calls below.
    RegisterEngineAssetTypes();
    AssetHandler assets;
    assets.LoadDefinitions();
    for (const char* name : {"Characters/Crew/gunner.kbz", "Characters/Common/grunt.kbz",
                             "Characters/Weapons/rifle.kbz", "Characters/Hats/cap.kbz", "Characters/Objects/door.kbz",
                             "Characters/Objects/crate.kbz", "Characters/Projectiles/bolt.kbz"}) {
        const auto definition = assets.Get<RigidCharacterDefinition>(const_string_ref(name));
        // The load state is asserted first because the shapes and clips read next mean nothing for
        // a definition that did not load.
        ASSERT_EQ(definition->GetLoadState(), Asset::kLoaded) << name;
        // Going through the definition's own shape list means a shape added to a sample character
        // is covered without changing this test.
        for (size_t shape = 0; shape < definition->GetData().shapes.size(); ++shape)
            EXPECT_FALSE(definition->GetShapeTexture(shape).IsEmpty()) << name << " shape " << shape;
        EXPECT_TRUE(definition->FindClip("Idle")) << name;
    }
    const auto gunner = assets.Get<RigidCharacterDefinition>(const_string_ref("Characters/Crew/gunner.kbz"));
    // These names are specific to the gunner; the loop above asks of every sample only its
    // textures and an "Idle" clip.
    for (const char* bone : {"Muzzle", "Foot.R", "Foot.L", "Head", "Jaw", "Hand.R"})
        EXPECT_TRUE(gunner->FindBone(bone)) << bone;
    for (const char* shape : {"Eye.R", "Eye.L", "UpperArm.R"})
        EXPECT_TRUE(gunner->FindShape(shape)) << shape;

    ParticleManager ui(assets, "Effects/ui.pe");
    // Asking for more than zero emitters also catches an effect that exists by name but would show
    // nothing.
    for (const char* effect : {"button_select", "button_cooldown_complete", "button_crew_select", "alarm_tick",
                               "button_tutorial_highlight", "new_ability", "item_glow_common", "item_glow_rare",
                               "item_glow_resource", "xp_levelup", "banner_sparks"})
        EXPECT_GT(ui.CreateEffect(effect)->GetEmitterCount(), 0u) << effect;
    ParticleManager ingame(assets, "Effects/ingame.pe");
    // "button_select" is asked of this manager as well as of the ui one, so both particle sets
    // have to provide it.
    for (const char* effect : {"speed_trail", "spacegame_node_glow", "spacegame_hostile_node_glow", "map_ping",
                               "possible_directions", "mouse_click_roam", "rep_unlock", "muzzle_flash",
                               "muzzle_smoke", "reactor_glow", "jetpack_idle", "bolt_trail", "button_select"})
        EXPECT_GT(ingame.CreateEffect(effect)->GetEmitterCount(), 0u) << effect;
    // No effect is created from this set; constructing the manager is the whole check, through
    // whatever it logs before the next line.
    ParticleManager backdrops(assets, "Effects/Backdrops/backdrops.pe");
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

} // namespace
} // namespace vek
