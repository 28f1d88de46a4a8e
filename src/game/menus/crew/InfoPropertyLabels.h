#pragma once

#include <string>

namespace vek {

class Label;
class MenuItem;

// The property text of the weapon and utility panels: a single-height label with its panel, and a
// double-height pair that takes over when the text does not fit. The double pair starts hidden.
class InfoPropertyLabels
{
public:
    explicit InfoPropertyLabels(const MenuItem& panel);

    // Nothing without the single-height label.
    void Set(const std::string& text);

private:
    Label* m_single = nullptr;
    Label* m_double = nullptr;
    MenuItem* m_singlePanel = nullptr;
    MenuItem* m_doublePanel = nullptr;
};

} // namespace vek
