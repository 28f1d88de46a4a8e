#pragma once

#include "engine/foundation/text/StringPool.h"
#include "engine/foundation/text/const_string_range.h"

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace vek {

// Handle to an interned text: one pointer, compared by address. Reading, copying and comparing take no
// lock; the text lives until the process exits.
class const_string_ref
{
public:
    const_string_ref() : m_text(StringPool::EmptyText()) {}
    const_string_ref(const char* text) : m_text(StringPool::Instance().Intern(text)) {}
    const_string_ref(std::string_view text)
        : m_text(StringPool::Instance().InternRange(text.data(), text.size()))
    {
    }
    const_string_ref(const std::string& text) : const_string_ref(std::string_view(text)) {}
    explicit const_string_ref(const HashedText& text) : m_text(StringPool::Instance().Intern(text)) {}
    const_string_ref(const_string_range range) : const_string_ref(range.view()) {}

    const char* c_str() const { return m_text; }
    size_t size() const { return std::strlen(m_text); }
    // Every empty handle holds the one empty text, so the test reads no characters.
    bool empty() const { return m_text == StringPool::EmptyText(); }
    std::string_view view() const { return m_text; }
    std::string str() const { return m_text; }
    const_string_range range() const { return {m_text, size()}; }

    friend bool operator==(const_string_ref a, const_string_ref b) { return a.m_text == b.m_text; }
    // Orders by address: stable within a run, not alphabetical.
    friend bool operator<(const_string_ref a, const_string_ref b)
    {
        return std::less<>()(a.m_text, b.m_text);
    }

protected:
    friend class StringPool;
    struct Canonical
    {
    };
    const_string_ref(const char* canonical, Canonical) : m_text(canonical) {}

private:
    const char* m_text;
};

// Text of static storage: made only at compile time, so the compiler refuses a local array, whose address
// is not a constant.
class static_text
{
public:
    template <size_t N> consteval static_text(const char (&literal)[N]) : m_text(literal) {}

    const char* c_str() const { return m_text; }

private:
    const char* m_text;
};

// Handle made from a string literal; the literal's own storage becomes canonical when it is the first, so
// it must outlive every handle and never change: a writable array is refused.
class mapped_const_string_ref : public const_string_ref
{
public:
    explicit mapped_const_string_ref(static_text literal)
        : const_string_ref(StringPool::Instance().InternLiteral(literal.c_str()), Canonical{})
    {
    }
    template <size_t N> mapped_const_string_ref(char (&)[N]) = delete;
};

inline std::ostream& operator<<(std::ostream& out, const_string_ref text)
{
    return out << text.c_str();
}

} // namespace vek

template <> struct std::hash<vek::const_string_ref>
{
    size_t operator()(vek::const_string_ref text) const noexcept
    {
        return std::hash<const void*>()(text.c_str());
    }
};
