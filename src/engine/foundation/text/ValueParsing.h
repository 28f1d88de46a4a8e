#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/fpVector3.h"
#include "engine/foundation/math/iRect.h"
#include "engine/foundation/math/iVector2.h"

#include <cstdint>

// The value syntax of definition files and settings. Each parser takes NUL-terminated text, never fails
// and stops at the first character it cannot use, returning what it has read (usually 0). White space is
// space, tab, line feed, vertical tab, form feed and carriage return. Pure functions: safe on any thread.
//
// Composite values separate their numbers by white space and at most one separator character (anything but
// a digit, '+', '-', '.' and the end): "1,2", "1 2", "1, 2", "1;2" and "1x2" all read as (1, 2); missing
// numbers read as 0.
namespace vek {

// True when the first character after white space is '1', 'T' or 't'.
bool ParseBool(const char* text);
// White space skipped, then ParseSignedInteger; clamped to the 32-bit range.
int32_t ParseInt(const char* text);
// An optional '+', then an optional '-', then digits; the cursor is left after the digits.
int64_t ParseSignedInteger(const char*& cursor);
// Consecutive decimal digits, saturating at INT64_MAX; 0 and the cursor unchanged when there is no digit.
int64_t ParseDigits(const char*& cursor);
// White space skipped, then ParseNumber.
float ParseFloat(const char* text);
// Optional sign, digits, optional '.' and fraction digits, optional 'e' or 'E' and a signed exponent; the
// cursor is left after the last character used.
double ParseNumber(const char*& cursor);

fpVector2 ParseVector2(const char* text);
fpVector3 ParseVector3(const char* text);
// x, y, width, height.
fpRect ParseRect(const char* text);
// r, g, b, a.
Color4 ParseColor4(const char* text);
iVector2 ParseIVector2(const char* text);
// x, y, width, height.
iRect ParseIRect(const char* text);
// Four integers r, g, b, a; the low 8 bits of each, packed with red in the lowest byte.
uint32_t ParseColor32(const char* text);

} // namespace vek
