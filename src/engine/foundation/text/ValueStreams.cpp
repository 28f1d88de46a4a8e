/*
 * Reads and writes vectors, rectangles and colours as runs of floats on standard streams. The
 * readers pass pointers to their components, in reading order, to one shared loop, so they differ
 * only in what they list.
 */
#include "engine/foundation/text/ValueStreams.h"

namespace vek {

namespace {

std::istream& ReadFloats(std::istream& in, std::initializer_list<float*> components)
{
    bool first = true;
    for (float* component : components) {
        if (!first) {
            // Takes one character, whatever it is: in "1 ; 2" the space is the separator, so the
            // next read meets ';' and fails.
            in.get();
            in >> std::ws;
        }
        first = false;
        in >> *component;
    }
    return in;
}

} // namespace

std::istream& ReadVector2(std::istream& in, fpVector2& value)
{
    return ReadFloats(in, {&value.x, &value.y});
}

std::istream& ReadVector3(std::istream& in, fpVector3& value)
{
    return ReadFloats(in, {&value.x, &value.y, &value.z});
}

std::istream& ReadRect(std::istream& in, fpRect& value)
{
    return ReadFloats(in, {&value.x, &value.y, &value.width, &value.height});
}

std::istream& ReadColor4(std::istream& in, Color4& value)
{
    return ReadFloats(in, {&value.r, &value.g, &value.b, &value.a});
}

std::ostream& WriteFloats(std::ostream& out, std::initializer_list<float> values)
{
    // Empty for the first value, so 1 and 2 give "1;2" with no leading separator.
    const char* separator = "";
    for (float value : values) {
        out << separator << value;
        separator = ";";
    }
    return out;
}

} // namespace vek
