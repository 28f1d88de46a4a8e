#pragma once

#include <string>

namespace vek {

// The text a key cap shows for an input name ("Key.Space" shows "Space"): the name after its device prefix,
// or a shorter or clearer text for names that read badly. False, with `out` unchanged, for a name the
// input table does not know. Letter case of the name is ignored.
bool GetInputDisplayName(const std::string& input, std::string& out);

} // namespace vek
