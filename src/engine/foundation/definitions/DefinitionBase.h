#pragma once

#include "engine/foundation/text/const_string_ref.h"

#include <pugixml.hpp>

namespace vek {

class DefinitionTableBase;

// The record base of every definition kind. Records are owned by their table through shared pointers and
// live for the whole run; they are changed only while their load stage loads.
class DefinitionBase
{
public:
    DefinitionBase() = default;
    DefinitionBase(const DefinitionBase&) = default;
    DefinitionBase& operator=(const DefinitionBase&) = default;
    virtual ~DefinitionBase();

    // Reads the row onto this record. Every value the row omits keeps its current value (from the
    // template, an earlier row of an override, or the constructor). An element's text is in the element
    // itself, not in a child node: read it through text() or child_value().
    virtual void Parse(const pugi::xml_node& row) = 0;
    // Runs once for each concrete record after every table of its load stage has loaded.
    virtual void PostLoad();

    const_string_ref GetName() const { return m_name; }
    // Abstract rows only serve as templates: they are never found by name and never post-loaded.
    bool IsAbstract() const { return m_abstract; }

private:
    friend class DefinitionTableBase;

    const_string_ref m_name;
    bool m_abstract = false;
};

// The per-kind base between DefinitionBase and a kind T; it adds nothing.
template <class T> class DefinitionBase_AutoDecl : public DefinitionBase
{
};

} // namespace vek
