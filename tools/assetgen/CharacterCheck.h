#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// The problems of a compiled character of the bundle ("Characters/Crew/gunner.kbz"): it must read and
// every shape texture must resolve; an actor also needs the bones, shapes, clips, emitter property and hit
// boxes the game looks up by name.
std::vector<std::string> CheckCharacter(const std::filesystem::path& bundle, const std::string& name, bool actor,
                                        const std::function<bool(const std::string&)>& textureExists);

} // namespace assetgen
