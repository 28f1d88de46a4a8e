#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Portal ids name the openings ("slots") of room templates and level patches: one bit per slot character
// of "1"-"9", "a"-"z", "A"-"Z" (bits 0 to 60), written as characters joined by "+". 0 is no slot.
namespace vek::PortalId {

// " " and "0" give 0; any character outside the alphabet throws CheckReleaseError.
uint64_t FromChar(char character);
// "" gives 0, one character its FromChar; a longer text must be single characters separated by "+"
// (throws CheckReleaseError otherwise). Repeats and "0" parts add nothing.
uint64_t Parse(std::string_view text);
// "0" for 0, else the characters of the set bits in alphabet order joined by "+"; for messages.
std::string ToString(uint64_t id);

} // namespace vek::PortalId
