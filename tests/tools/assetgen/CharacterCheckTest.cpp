/*
 * Runs the character check on the built sample bundle and compares the problem texts it returns,
 * where an empty list means the character passes. The full actor check and the looser one are told
 * apart by the third argument, and a callback decides which texture names resolve.
 */
#include "CharacterCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Accepts every texture name, so that a test using it sees only problems with the character
// itself.
const auto kAnyTexture = [](const std::string&) { return true; };

TEST(CharacterCheck, SampleActorsHaveEveryNameTheGameLooksUp)
{
    for (const char* actor : {"Characters/Crew/gunner.kbz", "Characters/Common/grunt.kbz"})
        EXPECT_EQ(assetgen::CheckCharacter(VEK_BUNDLE_DIR, actor, true, kAnyTexture), std::vector<std::string>())
            << actor;
}

TEST(CharacterCheck, MissingNamesTexturesAndFilesAreProblems)
{
    // A rifle checked as an actor lacks the body parts, and the callback rejects just its body
    // texture.
    const std::vector<std::string> rifle =
        assetgen::CheckCharacter(VEK_BUNDLE_DIR, "Characters/Weapons/rifle.kbz", true,
                                 [](const std::string& name) { return name != "Characters/Weapons/rifle_body"; });
    // Each text is searched for in the result, so further problems and their order do not matter.
    for (const std::string expected :
         {"character 'Characters/Weapons/rifle.kbz': no bone 'Head'",
          "character 'Characters/Weapons/rifle.kbz': bone 'Foot.R' needs a knee parent and a hip grandparent",
          "character 'Characters/Weapons/rifle.kbz': no shape 'Eye.R'",
          "character 'Characters/Weapons/rifle.kbz': needs the clips 'Idle' and 'Aim' (or 'AimUp', 'AimFront' and "
          "'AimDown')",
          "character 'Characters/Weapons/rifle.kbz': shape 'Body': texture 'Characters/Weapons/rifle_body' does not "
          "resolve"})
        EXPECT_NE(std::find(rifle.begin(), rifle.end(), expected), rifle.end()) << expected;
    // The same file passes once the actor names are not demanded.
    EXPECT_EQ(assetgen::CheckCharacter(VEK_BUNDLE_DIR, "Characters/Weapons/rifle.kbz", false, kAnyTexture),
              std::vector<std::string>());
    EXPECT_EQ(assetgen::CheckCharacter(VEK_BUNDLE_DIR, "Characters/none.kbz", false, kAnyTexture).size(), 1u);
}

} // namespace
