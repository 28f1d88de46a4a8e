/*
 * Builds characters from the built bundle through a RigidCharacterFactory and checks which effects
 * come attached to them. The definitions and the asset handler are set up first, then the factory
 * makes a character per case, and the attachments' entry names are gathered into a list and
 * compared with the expected one.
 */
#include "engine/foundation/files/FileHandler.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "game/definitions/presentation/EffectDefinition.h"
#include "game/visual/HandledRigidCharacter.h"
#include "game/visual/RigidCharacterFactory.h"

#include "../../support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

// The built bundle's characters, made as the battle makes them, by the names its definitions use.
TEST(SampleCharacters, TheCrewTheEnemyTheRifleAndTheBoltCarryTheirEffects)
{
    test::LogCapture log;
    FileHandler::Init(VEK_BUNDLE_DIR, "");
    RegisterEngineAssetTypes();
    // The cast drops the const of the table GetTable returns, so that LoadFiles can fill it.
    const_cast<DefinitionTable<EffectDefinition>&>(EffectDefinition::GetTable())
        .LoadFiles("Definitions/effects.xml");
    AssetHandler assets;
    assets.LoadDefinitions();
    RigidCharacterFactory factory(assets);
    struct Case
    {
        const char* name;
        std::vector<std::string> effects;
    };
    for (const Case& c :
         {Case{"Characters/Crew/gunner", {"jetpack_idle"}}, Case{"Characters/Common/grunt", {"jetpack_idle"}},
          Case{"Characters/Weapons/rifle.kbz", {"muzzle_flash", "muzzle_smoke"}},
          Case{"Characters/Projectiles/bolt", {"bolt_trail"}}, Case{"Characters/Objects/crate.kbz", {}}}) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<RigidCharacter> character = factory.Create(c.name);
        // ASSERT rather than EXPECT, since the loop below dereferences the character.
        ASSERT_NE(character, nullptr);
        std::vector<std::string> effects;
        for (const EmitterAttachment& attachment : HandledRigidCharacter::Of(*character)->GetAttachments())
            effects.push_back(attachment.entry->name.str());
        // The vectors compare by order as well as content: the rifle must give muzzle_flash before
        // muzzle_smoke, and the crate must give no attachment.
        EXPECT_EQ(effects, c.effects);
    }
}

} // namespace
} // namespace vek
