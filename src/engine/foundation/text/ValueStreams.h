#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/fpVector3.h"

#include <initializer_list>
#include <istream>
#include <ostream>

// Stream forms of the composite values, as the text forms of loosely typed values use them. A reader takes
// a float, then for each further float exactly one character of any kind (the separator), white space and
// the float; so "1;2", "1,2" and "1 2" read alike. The stream's fail state tells whether all were read; after
// a failure, the components from the first unread one on hold no meaningful value.
namespace vek {

std::istream& ReadVector2(std::istream& in, fpVector2& value);
std::istream& ReadVector3(std::istream& in, fpVector3& value);
std::istream& ReadRect(std::istream& in, fpRect& value);
std::istream& ReadColor4(std::istream& in, Color4& value);

// Each value with the stream's own float formatting, joined by ';' with no spaces.
std::ostream& WriteFloats(std::ostream& out, std::initializer_list<float> values);

} // namespace vek
