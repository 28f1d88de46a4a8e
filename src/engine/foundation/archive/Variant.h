#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/fpVector3.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace vek {

class InputArchive;
class OutputArchive;

// Loosely typed value of settings and property maps: a set flag and one value of eight kinds. Reading never
// fails: every conversion goes through the value's text form (composites as components joined by ";"), and
// the Is* tests tell whether a conversion is meaningful. Conversions between kinds build a string stream,
// so per-frame readers keep the converted value.
class Variant
{
public:
    // Kind = index: 0 int (also bools), 1 characters not owned, 2 float, 3 owned string, 4 fpVector2,
    // 5 fpVector3, 6 fpRect, 7 Color4.
    using ValueType =
        std::variant<int32_t, const char*, float, std::string, fpVector2, fpVector3, fpRect, Color4>;

    // Unset, int 0.
    Variant() = default;
    Variant(int32_t value) : m_isSet(true), m_value(value) {}
    Variant(float value) : m_isSet(true), m_value(value) {}
    Variant(std::string value) : m_isSet(true), m_value(std::move(value)) {}
    // Copies the text into an owned string.
    Variant(const char* text) : Variant(std::string(text ? text : "")) {}
    Variant(ValueType value) : m_isSet(true), m_value(std::move(value)) {}

    bool IsSet() const { return m_isSet; }
    size_t Kind() const { return m_value.index(); }
    const ValueType& Value() const { return m_value; }
    void SetValue(ValueType value);

    int32_t AsInt() const;
    bool AsBool() const;
    float AsFloat() const;
    std::string AsString() const;
    fpVector2 AsVector2() const;
    Color4 AsColor4() const;

    bool IsInt() const;
    bool IsBool() const;
    bool IsFloat() const;
    bool IsString() const;
    bool IsVector2() const;

    // Whether the value equals one written as text; composites and floats must use the whole text.
    bool EqualsText(std::string_view text) const;

    // Same kind and equal values (characters by pointer); the set flag is not compared.
    friend bool operator==(const Variant& a, const Variant& b) { return a.m_value == b.m_value; }

    // The value travels as its text, so it loads back as a string.
    void Save(OutputArchive& out) const;
    void Load(InputArchive& in);

private:
    bool m_isSet = false;
    ValueType m_value{int32_t(0)};
};

} // namespace vek
