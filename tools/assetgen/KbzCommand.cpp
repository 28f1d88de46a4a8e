/*
 * Converts rigid characters between their XML source and the binary ".kbz" form. CompileCharacters
 * takes each source through the compiler, the writer and the reader before it replaces the source
 * with the result; DumpCharacterFile goes the other way. Both turn exceptions into a message and
 * false.
 */
#include "KbzCommand.h"

#include "Files.h"
#include "KbzCompiler.h"

#include "engine/graphics/characters/RigidCharacterReader.h"
#include "engine/graphics/characters/RigidCharacterWriter.h"

#include <cstdio>
#include <stdexcept>

namespace assetgen {

bool CompileCharacters(const std::filesystem::path& bundle)
{
    constexpr std::string_view kSuffix = ".xml";
    // The list is complete before the loop starts, so removing sources inside it does not disturb
    // the walk.
    for (const std::filesystem::path& source : ListFiles(bundle / "Characters", ".kbz.xml")) {
        const std::string label = std::filesystem::relative(source, bundle).generic_string();
        try {
            const std::vector<uint8_t> bytes = vek::WriteRigidCharacter(CompileCharacter(ReadWholeFile(source), label));
            std::string target = source.string();
            // Only the last suffix goes: "hero.kbz.xml" becomes "hero.kbz".
            target.resize(target.size() - kSuffix.size());
            // The result is read for its checks alone. A throw here comes before the write, so no
            // target is written and the source stays.
            vek::ReadRigidCharacter(bytes.data(), bytes.size(), label.substr(0, label.size() - kSuffix.size()));
            if (!WriteWholeFile(target, std::string(bytes.begin(), bytes.end())))
                throw std::runtime_error(target + ": cannot write");
            std::filesystem::remove(source);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "assetgen kbz: %s\n", error.what());
            return false;
        }
    }
    return true;
}

bool DumpCharacterFile(const std::filesystem::path& file, std::ostream& out)
{
    try {
        const std::string bytes = ReadWholeFile(file);
        out << DumpCharacter(vek::ReadRigidCharacter(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                                     file.generic_string()));
        return true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "assetgen kbz --dump: %s\n", error.what());
        return false;
    }
}

} // namespace assetgen
