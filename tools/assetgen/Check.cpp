/*
 * Checks a finished asset bundle against a list of what must be in it. CheckBundle reads the list
 * line by line and asks a BundleChecker, which holds the atlas manifest, the texture rules and the
 * sprite sets read so far. It then reads the remaining sprite sets and tests textures against
 * their rules. Problems are printed as they turn up and counted, and the count alone decides the
 * result, so one run reports as much as it can.
 */
#include "Check.h"

#include "CharacterCheck.h"
#include "Files.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/sprites/SpriteDefinition.h"
#include "engine/graphics/sprites/SpriteSetReader.h"
#include "engine/graphics/textures/AtlasManifest.h"
#include "engine/graphics/textures/TextureFile.h"
#include "engine/graphics/textures/TextureName.h"
#include "engine/graphics/textures/TextureRules.h"

#include <boost/format.hpp>

#include <cstdio>
#include <map>
#include <sstream>

namespace assetgen {
namespace {

namespace fs = std::filesystem;

class BundleChecker
{
public:
    // Both files are optional, and a missing one leaves its default-made object. An error in
    // either is counted as a problem, not thrown; one in the manifest also leaves the rules
    // unread, as they share the try block.
    explicit BundleChecker(const fs::path& bundle) : m_bundle(bundle)
    {
        try {
            const fs::path map = bundle / vek::AtlasManifest::kPath;
            if (fs::exists(map))
                m_manifest = vek::AtlasManifest::Parse(ReadWholeFile(map));
            const fs::path rules = bundle / vek::TextureRules::kPath;
            if (fs::exists(rules))
                m_rules = vek::TextureRules::Parse(ReadWholeFile(rules));
        } catch (const std::exception& error) {
            Problem(error.what());
        }
    }

    void Problem(const std::string& text)
    {
        std::fprintf(stderr, "assetgen check: %s\n", text.c_str());
        ++m_problems;
    }
    int Problems() const { return m_problems; }

    bool TextureExists(const std::string& name) const
    {
        const auto key = vek::NormaliseTextureName(name);
        // A texture counts as present when it is packed in an atlas or lies as a PNG under its
        // normalised name or the name as given; the last matters where normalising changes the
        // spelling. A name that cannot be normalised never exists.
        return key && (m_manifest.Find(*key) || fs::exists(m_bundle / (*key + ".png")) ||
                       fs::exists(m_bundle / (name + ".png")));
    }

    // A missing texture comes back with no physical texture, which is how the sprite set reader
    // learns of it.
    vek::Texture Resolve(const std::string& name) const
    {
        vek::Texture texture;
        if (TextureExists(name))
            texture.physical = m_placeholder;
        return texture;
    }

    // Reads the set, turning every warning of the reader into a problem.
    const vek::SpriteSetData* ReadSet(const std::string& folder)
    {
        // Sets are kept after a successful read, so warnings of a set named on several lines are
        // reported once. Map nodes stay in place when others are added, so pointers returned
        // earlier remain valid.
        if (const auto it = m_sets.find(folder); it != m_sets.end())
            return &it->second;
        const fs::path path = m_bundle / folder / "spriteset.dat";
        if (!fs::exists(path)) {
            Problem(folder + ": no spriteset.dat");
            return nullptr;
        }
        // The listener lives only for this read. It is removed after the catch block, so it also
        // goes when the reader throws; left in place, it would report the warnings of later reads
        // twice.
        const int id = vek::LogHandler::Instance()->AddListener(
            vek::LogChannel::kAll, vek::LogHandler::kWarning, boost::format("%1%"),
            [this](const std::string& line, vek::LogHandler::LevelType) { Problem(line); });
        try {
            m_sets.emplace(folder,
                           vek::ReadSpriteSet(ReadWholeFile(path), folder + "/spriteset.dat",
                                              [this](const std::string& name) { return Resolve(name); }));
        } catch (const std::exception& error) {
            Problem(error.what());
        }
        vek::LogHandler::Instance()->RemoveListener(id);
        // Looked up again because a reader that threw has stored nothing; the caller then gets
        // null, with the problem already reported.
        const auto it = m_sets.find(folder);
        return it != m_sets.end() ? &it->second : nullptr;
    }

    // Checks both directions: loose PNGs that repeat or have mipmaps need power-of-two sides, and
    // textures packed in an atlas must not have such rules.
    void CheckStandAloneRules()
    {
        for (const fs::path& file : ListFiles(m_bundle, ".png")) {
            const std::string relative = fs::relative(file, m_bundle).generic_string();
            const auto key = vek::NormaliseTextureName(relative);
            // Atlas pages and font images are left out, as are names that cannot be normalised,
            // which have no key to look rules up by.
            if (!key || relative.starts_with("Atlases/") || relative.starts_with("Fonts/"))
                continue;
            const vek::TextureSettings s = m_rules.Resolve(*key);
            if (!s.repeat && !s.mipmaps)
                continue;
            vek::RgbaImage image;
            std::string error;
            // A 64x48 image fails because of its height alone: each side is tested by itself.
            if (!ReadPng(file, *key, image, error))
                Problem(error);
            else if (!vek::IsPowerOfTwo(image.size.x) || !vek::IsPowerOfTwo(image.size.y))
                Problem("texture '" + *key + "': repeat/mipmaps need power-of-two size, got " +
                        std::to_string(image.size.x) + "x" + std::to_string(image.size.y));
        }
        // A packed texture shares its page with neighbours, so repeating it would sample them
        // instead of wrapping round.
        for (const vek::AtlasManifest::Entry& entry : m_manifest.entries) {
            const vek::TextureSettings s = m_rules.Resolve(entry.name);
            if (s.repeat || s.mipmaps || !s.atlas)
                Problem("texture '" + entry.name + "' must be stand-alone but is on page " +
                        m_manifest.pages[entry.page].name);
        }
    }

private:
    fs::path m_bundle;
    vek::AtlasManifest m_manifest;
    vek::TextureRules m_rules;
    std::map<std::string, vek::SpriteSetData> m_sets;
    // Stands for every texture that exists: the reader only asks whether one does.
    std::shared_ptr<vek::PhysicalTexture> m_placeholder = std::make_shared<vek::PhysicalTexture>();
    int m_problems = 0;
};

// A node of that name, parameters after "__" left out, anywhere under the sprite.
bool HasPart(const vek::SpriteNodeDefinition& node, const std::string& part)
{
    // Searches depth first and leaves out the name of the node passed in. "Door__x" counts as
    // "Door"; without "__", find gives npos and substr keeps the whole name.
    for (const auto& child : node.children)
        if (child->name.substr(0, child->name.find("__")) == part || HasPart(*child, part))
            return true;
    return false;
}

} // namespace

bool CheckBundle(const std::string& requiredFile, const std::string& bundleFolder)
{
    // ReadSet adds its listener through Instance(), so a handler must exist before the first set
    // is read. One that is already there is kept.
    if (!vek::LogHandler::Instance())
        vek::LogHandler::Create();
    BundleChecker checker(bundleFolder);
    std::istringstream lines(ReadWholeFile(requiredFile));
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream fields(line);
        std::string kind, first, second;
        // Reading the first word skips leading spaces, so blank lines and indented comments are
        // passed over too.
        if (!(fields >> kind) || kind[0] == '#')
            continue;
        // Missing words leave the strings empty, and the tests for empty below then send the line
        // to the message about the expected forms.
        fields >> first >> second;
        const std::string where = requiredFile + ":" + std::to_string(number) + ": ";
        if (kind == "texture" && !first.empty()) {
            if (!checker.TextureExists(first))
                checker.Problem(where + "texture '" + first + "' does not resolve");
        } else if (kind == "sprite" && !second.empty()) {
            // Null means that ReadSet has reported the set itself, so neither branch adds a second
            // message for the sprite.
            const vek::SpriteSetData* set = checker.ReadSet(first);
            if (set && !set->byName.contains(second)) {
                checker.Problem(where + "sprite set '" + first + "' has no sprite '" + second + "'");
            } else if (set) {
                // Further names are parts the screen cannot do without.
                const vek::SpriteNodeDefinition& sprite = *set->sprites[set->byName.at(second)];
                // Goes on in the same stream after the sprite's name, so the loop takes whatever
                // words are left and runs zero times when there are none.
                for (std::string part; fields >> part;)
                    if (!HasPart(sprite, part))
                        checker.Problem(where + "sprite '" + second + "' has no part '" + part + "'");
            }
        } else if ((kind == "actor" || kind == "character") && !first.empty()) {
            // Both kinds share the reading and texture checks; only "actor" also asks for the
            // names the game looks up.
            for (const std::string& problem :
                 CheckCharacter(bundleFolder, first, kind == "actor",
                                [&](const std::string& name) { return checker.TextureExists(name); }))
                checker.Problem(where + problem);
        } else if (kind == "file" && !first.empty()) {
            if (!fs::exists(fs::path(bundleFolder) / first))
                checker.Problem(where + "file '" + first + "' missing");
        } else {
            checker.Problem(where + "expected texture <name>, sprite <set> <name> [<part>...], actor "
                                    "<character>, character <character> or file <path>");
        }
    }
    // Sets that no line names are read too, for the sake of their warnings. Those already read
    // come from the cache and are not reported again.
    for (const fs::path& set : ListFiles(bundleFolder, "spriteset.dat"))
        checker.ReadSet(fs::relative(set.parent_path(), bundleFolder).generic_string());
    checker.CheckStandAloneRules();
    return checker.Problems() == 0;
}

} // namespace assetgen
