#pragma once

#include "engine/ui/menus/MenuItem.h"

#include <memory>
#include <string>

namespace vek {

class Label;

// One row of an options page, built from its own sprite of "Menus/game_menus": a header label, the text id
// the options menu shows while the row is highlighted, and one inner widget that does the work and takes
// the row's selection and activation. Rows hold no setting keys; they read and write through the functions
// their page gives them. Main thread only.
class OptionsMenuItem : public MenuItem
{
public:
    static constexpr const char* kLayoutFile = "Menus/game_menus";
    static constexpr const char* kSelectedSegment = "selected";
    static constexpr const char* kIdleSegment = "idle";

    // A missing set or sprite leaves a row without art or children, logged.
    OptionsMenuItem(MenuComponents* context, const std::string& spriteName, const std::string& labelTextId,
                    std::string descriptionTextId);

    bool IsSelected() const override;
    void Select() override;
    void Deselect() override;
    void Activate() override;
    // Pulls the value from the getter into the widget without calling the setter.
    virtual void Refresh() = 0;

    const std::string& GetDescriptionTextId() const { return m_descriptionTextId; }
    // Null when the layout has no "label_header".
    Label* GetHeader() const { return m_header; }
    // Null until the row has found it.
    MenuItem* GetInner() const { return m_inner.get(); }

protected:
    // The child of that name becomes the inner widget; null when the layout lacks it.
    template <class T> T* TakeInner(const std::string& name)
    {
        T* inner = FindChild<T>(name);
        m_inner = inner != nullptr ? FindChildByName(name) : nullptr;
        return inner;
    }

private:
    OptionsMenuItem(MenuComponents* context, SpritePtr tree, const std::string& labelTextId,
                    std::string descriptionTextId);

    std::string m_descriptionTextId;
    std::shared_ptr<MenuItem> m_inner;
    Label* m_header = nullptr;
};

} // namespace vek
