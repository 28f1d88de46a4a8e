#pragma once

#include <functional>

namespace vek::test {

// A loaded row changed for one test and put back after it.
template <class T> class ScopedRow
{
public:
    ScopedRow(const char* name, const std::function<void(T&)>& change)
        : m_row(const_cast<T&>(*T::GetTable().FindRecord(name))), m_saved(m_row)
    {
        change(m_row);
    }
    ~ScopedRow() { m_row = m_saved; }
    ScopedRow(const ScopedRow&) = delete;
    ScopedRow& operator=(const ScopedRow&) = delete;

private:
    T& m_row;
    T m_saved;
};

} // namespace vek::test
