#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/ui/menus/MenuItem.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vek {

// The mission's objective list (widgets of the type "objectives"). Until it is built, it draws nothing: it
// keeps its entries by name, stacked in rows from its top, and answers the centre of each entry's row.
class ObjectivesList : public MenuItem
{
public:
    static constexpr float kRowHeight = 40.0f;

    ObjectivesList(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node)
        : MenuItem(context, parent, desc, node, kNeverFocusable)
    {
    }

    struct Entry
    {
        int32_t id = 0;
        std::string name;
        std::string textId;
        std::string icon;
        int32_t count = 0;
        int32_t target = 0;
        bool completed = false;
    };

    // Adds the entry, or updates the one of that name; true when it is new.
    bool SetObjective(int32_t id, const std::string& name, const std::string& textId, const std::string& icon,
                      int32_t count, int32_t target)
    {
        const size_t index = IndexOf(name);
        const bool added = index == m_entries.size();
        if (added)
            m_entries.emplace_back();
        m_entries[index] = Entry{id, name, textId, icon, count, target, false};
        return added;
    }
    // The built list fades the entry out over 1.25 s; here it is marked done.
    void CompleteObjective(const std::string& name)
    {
        const size_t index = IndexOf(name);
        if (index < m_entries.size())
            m_entries[index].completed = true;
    }
    // The built list fades every entry out over 0.25 s; here they go at once.
    void FadeOutAll() { m_entries.clear(); }
    void RequestRelayout() { ++relayoutRequests; }
    // False when there is no entry of that name.
    bool GetEntryCenter(const std::string& name, fpVector2& center) const
    {
        const size_t index = IndexOf(name);
        if (index == m_entries.size())
            return false;
        const fpRect& r = GetScreenRect();
        center = fpVector2(r.x + r.width * 0.5f, r.y + (float(index) + 0.5f) * kRowHeight);
        return true;
    }

    const std::vector<Entry>& GetEntries() const { return m_entries; }
    int relayoutRequests = 0;

private:
    // The entry's place; the entry count when there is none.
    size_t IndexOf(const std::string& name) const
    {
        return size_t(std::find_if(m_entries.begin(), m_entries.end(),
                                   [&name](const Entry& entry) { return entry.name == name; }) -
                      m_entries.begin());
    }

    std::vector<Entry> m_entries;
};

} // namespace vek
