#pragma once

#include <filesystem>
#include <ostream>

namespace assetgen {

// Compiles every "Characters/**/<name>.kbz.xml" of the bundle to "<name>.kbz" beside it, checked by the
// engine's reader, and removes the source from the bundle. False, with the problem on standard error,
// when one does not compile.
bool CompileCharacters(const std::filesystem::path& bundle);
// Writes a ".kbz" file back as its source. False when it does not read.
bool DumpCharacterFile(const std::filesystem::path& file, std::ostream& out);

} // namespace assetgen
