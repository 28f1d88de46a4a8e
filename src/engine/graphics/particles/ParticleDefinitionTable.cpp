/*
 * Loads a particle set together with the sets it includes, and finds effects by name across all of
 * them. Load checks the size, parses the text, gets each include through the asset handler and
 * then follows the child links; the table is marked loaded only after all of that has passed.
 * Lookup and listing recurse through the included tables, with the table's own effects first.
 */
#include "engine/graphics/particles/ParticleDefinitionTable.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/AssetLoadError.h"

#include <algorithm>

namespace vek {

void ParticleDefinitionTable::Load(const char* name, AssetHandler& handler)
{
    SetLoadState(kLoading);
    const std::string path = name;
    // Tested before the text is read. An unknown size counts as 0 and passes, which leaves a
    // missing file to the check below.
    if (FileHandler::GetStoredSize(path, FileHandler::kBundle).value_or(0) > ParticleSetLimits::kMaxFileSize)
        throw AssetLoadError(path + ": file size exceeds limit " + std::to_string(ParticleSetLimits::kMaxFileSize));
    std::string text;
    // A read of 0 is not an error by itself: an empty file that exists goes on to the parser.
    if (FileHandler::ReadFileToString(path, text, FileHandler::kBundle) == 0 &&
        !FileHandler::FileExists(path, FileHandler::kBundle))
        throw AssetLoadError(path + ": file missing");
    m_data = ReadParticleSet(text, path);
    for (const std::string& include : m_data.includes) {
        if (!FileHandler::FileExists(include, FileHandler::kBundle))
            throw AssetLoadError(path + ": Include '" + include + "' not found");
        auto table = handler.Get<ParticleDefinitionTable>(const_string_ref(include));
        // A file still loading further up this thread's chain includes itself.
        if (table->GetLoadState() != kLoaded)
            throw AssetLoadError(path + ": Include cycle through '" + include + "'");
        // One more than the deepest include: includes of depth 0 and 2 give 3.
        m_includeDepth = std::max(m_includeDepth, table->GetIncludeDepth() + 1);
        if (m_includeDepth > ParticleSetLimits::kMaxDepth)
            throw AssetLoadError(path + ": include depth exceeds limit " +
                                 std::to_string(ParticleSetLimits::kMaxDepth));
        m_includes.push_back(std::move(table));
    }
    // Has to wait until m_includes is filled, since a child may name an effect of an included set.
    CheckChildren(path);
    SetLoadState(kLoaded);
}

// The result points into the data of the table that holds the effect, so it is valid only while
// that table keeps its data.
const ParticleEffectDefinition* ParticleDefinitionTable::FindEffect(const std::string& name) const
{
    if (const auto it = m_data.byName.find(name); it != m_data.byName.end())
        return &m_data.effects[it->second];
    // Searched depth-first in include order, so the first include that knows the name wins.
    for (const auto& include : m_includes)
        if (const ParticleEffectDefinition* found = include->FindEffect(name))
            return found;
    return nullptr;
}

// Nothing is filtered: a set reached through two includes is listed twice, and so are effects that
// share a name.
std::vector<const ParticleEffectDefinition*> ParticleDefinitionTable::GetAllEffects() const
{
    std::vector<const ParticleEffectDefinition*> all;
    for (const ParticleEffectDefinition& effect : m_data.effects)
        all.push_back(&effect);
    for (const auto& include : m_includes)
        for (const ParticleEffectDefinition* effect : include->GetAllEffects())
            all.push_back(effect);
    return all;
}

// Starts only from this table's own effects but follows children into included sets, resolving
// each name from this table.
void ParticleDefinitionTable::CheckChildren(const std::string& label) const
{
    // Depth-first walk of each effect's children, with the chain kept for the cycle message.
    const auto walk = [&](auto& self, const ParticleEffectDefinition& effect,
                          std::vector<std::string>& chain) -> void {
        for (const ParticleChildDefinition& child : effect.children) {
            const ParticleEffectDefinition* target = FindEffect(child.effect);
            const std::string where = label + ":" + std::to_string(effect.line) + ": ";
            if (!target)
                throw AssetLoadError(where + "Child '" + child.effect + "' of '" + effect.name + "' names no effect");
            // The chain holds the names from the starting effect down, so a child already in it
            // closes a loop. For chain A, B, C and child B the message reads B -> C -> B.
            if (std::find(chain.begin(), chain.end(), child.effect) != chain.end()) {
                std::string cycle;
                for (auto it = std::find(chain.begin(), chain.end(), child.effect); it != chain.end(); ++it)
                    cycle += *it + " -> ";
                throw AssetLoadError(where + "Child cycle: " + cycle + child.effect);
            }
            // The chain counts the starting effect: with a limit of 3, an effect, its child and
            // its grandchild pass, and one level more throws.
            if (static_cast<int32_t>(chain.size()) >= ParticleSetLimits::kMaxDepth)
                throw AssetLoadError(where + "child depth exceeds limit " +
                                     std::to_string(ParticleSetLimits::kMaxDepth));
            chain.push_back(child.effect);
            self(self, *target, chain);
            // Taken off again so that siblings can name the same effect without looking like a
            // cycle.
            chain.pop_back();
        }
    };
    for (const ParticleEffectDefinition& effect : m_data.effects) {
        std::vector<std::string> chain{effect.name};
        walk(walk, effect, chain);
    }
}

} // namespace vek
