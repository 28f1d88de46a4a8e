/*
 * Loads a compiled character from the bundle and gathers what the game would miss in it as a list
 * of messages. A character that cannot be read gives that one error alone; otherwise texture
 * problems come first, then, for actors, missing names. An empty list means that nothing was
 * found.
 */
#include "CharacterCheck.h"

#include "Files.h"

#include "engine/foundation/files/PathUtils.h"
#include "engine/graphics/characters/RigidCharacterDefinition.h"
#include "engine/graphics/characters/RigidCharacterReader.h"

#include <algorithm>

namespace assetgen {
namespace {

// Adds one message for each thing missing instead of stopping at the first, so a single run shows
// all that is left to do.
void CheckActorNames(const vek::RigidCharacterDefinition& definition, std::vector<std::string>& problems)
{
    const vek::RigidCharacterData& data = definition.GetData();
    for (const char* bone : {"Muzzle", "Head", "Jaw", "Hand.R"})
        if (!definition.FindBone(bone))
            problems.push_back(std::string("no bone '") + bone + "'");
    for (const char* foot : {"Foot.R", "Foot.L"}) {
        const std::optional<int32_t> index = definition.FindBone(foot);
        // A missing foot and a foot without a parent both give -1 and share one message. The knee
        // is tested before it serves as an index, so -1 never reaches the bones array.
        const int16_t knee = index ? data.bones[static_cast<size_t>(*index)].parent : -1;
        if (knee < 0 || data.bones[static_cast<size_t>(knee)].parent < 0)
            problems.push_back(std::string("bone '") + foot + "' needs a knee parent and a hip grandparent");
    }
    for (const char* shape : {"Eye.R", "Eye.L", "UpperArm.R"})
        if (!definition.FindShape(shape))
            problems.push_back(std::string("no shape '") + shape + "'");
    // The three aim clips replace "Aim" only as a full set.
    const bool compounds = definition.FindClip("AimUp") && definition.FindClip("AimFront") &&
                           definition.FindClip("AimDown");
    if (!definition.FindClip("Idle") || !(definition.FindClip("Aim") || compounds))
        problems.push_back("needs the clips 'Idle' and 'Aim' (or 'AimUp', 'AimFront' and 'AimDown')");
    // One emitter with the property is enough; its value is not looked at.
    const bool particle = std::any_of(data.emitters.begin(), data.emitters.end(), [](const auto& point) {
        return std::any_of(point.properties.begin(), point.properties.end(),
                           [](const auto& property) { return property.first == "Particle"; });
    });
    if (!particle)
        problems.push_back("no emitter point with the property 'Particle'");
    if (data.hitBoxes.empty())
        problems.push_back("no hit boxes");
}

} // namespace

std::vector<std::string> CheckCharacter(const std::filesystem::path& bundle, const std::string& name, bool actor,
                                        const std::function<bool(const std::string&)>& textureExists)
{
    std::vector<std::string> problems;
    vek::RigidCharacterDefinition definition;
    try {
        const std::string bytes = ReadWholeFile(bundle / name);
        definition.SetData(
            vek::ReadRigidCharacter(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), name), name);
    } catch (const std::exception& error) {
        return {error.what()};
    }
    // Shape textures are named relative to the character's own folder. An empty texture name is
    // allowed and skipped.
    const std::string folder = vek::GetDirectoryWithSlash(name);
    for (const vek::CharacterShape& shape : definition.GetData().shapes)
        if (!shape.texture.empty() && !textureExists(folder + shape.texture))
            problems.push_back("shape '" + shape.name + "': texture '" + folder + shape.texture + "' does not resolve");
    if (actor)
        CheckActorNames(definition, problems);
    // The prefix is added at the end so that the checks above need not know the character's name.
    for (std::string& problem : problems)
        problem = "character '" + name + "': " + problem;
    return problems;
}

} // namespace assetgen
