#pragma once

#include "engine/foundation/text/const_string_ref.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iRect.h"
#include "engine/foundation/math/iVector2.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>

// Tables of the plain values of a definition kind: one descriptor per value says where a row writes it and
// what a new record holds, so that defaults, reading and tests come from the same line.
namespace vek {

// The text a row gives for a child's text (attribute nullptr) or an attribute of that child; nullptr when
// the row does not give it.
const char* FindFieldText(const pugi::xml_node& row, const char* element, const char* attribute);

// The value syntax of definition files (ValueParsing.h) for each field type; a name is interned as it is.
const_string_ref ParseFieldValue(const char* text, const_string_ref);
bool ParseFieldValue(const char* text, bool);
int32_t ParseFieldValue(const char* text, int32_t);
float ParseFieldValue(const char* text, float);
fpVector2 ParseFieldValue(const char* text, const fpVector2&);
iVector2 ParseFieldValue(const char* text, const iVector2&);
fpRect ParseFieldValue(const char* text, const fpRect&);
iRect ParseFieldValue(const char* text, const iRect&);

template <class Record> struct DefinitionField
{
    using Member = std::variant<const_string_ref Record::*, bool Record::*, int32_t Record::*,
                                uint32_t Record::*, float Record::*, fpVector2 Record::*, iVector2 Record::*,
                                fpRect Record::*, iRect Record::*>;
    using Value =
        std::variant<const char*, bool, int32_t, uint32_t, float, fpVector2, iVector2, fpRect, iRect>;

    const char* element;
    const char* attribute; // nullptr: the element's text
    Member member;
    Value defaultValue;
    // An integer written as a word; unknown words are 0.
    int32_t (*word)(std::string_view text) = nullptr;
    // Every 32-bit unsigned field is a mask of flag words; unknown words add nothing.
    uint32_t (*flags)(const char* text, size_t length) = nullptr;
    // The word or flag parser runs whenever the element exists, on "" for an absent attribute.
    bool whenElementExists = false;
};

template <class Record> void SetFieldDefaults(Record& record, std::span<const DefinitionField<Record>> fields)
{
    for (const DefinitionField<Record>& field : fields) {
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(record.*member)>;
                if constexpr (std::is_same_v<T, const_string_ref>)
                    record.*member = const_string_ref(std::get<const char*>(field.defaultValue));
                else
                    record.*member = std::get<T>(field.defaultValue);
            },
            field.member);
    }
}

template <class Record>
void ReadFields(const pugi::xml_node& row, std::span<const DefinitionField<Record>> fields, Record& record)
{
    for (const DefinitionField<Record>& field : fields) {
        const char* text = FindFieldText(row, field.element, field.attribute);
        if (!text && field.whenElementExists && row.child(field.element))
            text = "";
        if (!text)
            continue;
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(record.*member)>;
                if constexpr (std::is_same_v<T, uint32_t>)
                    record.*member = field.flags(text, std::char_traits<char>::length(text));
                else if constexpr (std::is_same_v<T, int32_t>)
                    record.*member = field.word ? field.word(text) : ParseFieldValue(text, record.*member);
                else
                    record.*member = ParseFieldValue(text, record.*member);
            },
            field.member);
    }
}

} // namespace vek
