/*
 * Switches one property text between two label sizes, so that at most one pair is visible after
 * Set.
 */
#include "game/menus/crew/InfoPropertyLabels.h"

#include "engine/ui/widgets/Label.h"

namespace vek {
namespace {

void Show(MenuItem* item, bool shown)
{
    if (item)
        item->hidden = !shown;
}

} // namespace

InfoPropertyLabels::InfoPropertyLabels(const MenuItem& panel)
    : m_single(panel.FindChild<Label>("label_properties_single")),
      m_double(panel.FindChild<Label>("label_properties_double")),
      m_singlePanel(panel.FindChild<MenuItem>("panel_properties_single")),
      m_doublePanel(panel.FindChild<MenuItem>("panel_properties_double"))
{
    Show(m_double, false);
    Show(m_doublePanel, false);
}

void InfoPropertyLabels::Set(const std::string& text)
{
    if (m_single == nullptr)
        return;
    // FitsText is asked about the label's current text, so the new text has to be set first; the
    // single label therefore holds it even when it ends up hidden.
    m_single->SetText(text);
    const bool fits = m_single->FitsText();
    Show(m_single, fits);
    Show(m_singlePanel, fits);
    Show(m_double, !fits);
    Show(m_doublePanel, !fits);
    if (!fits && m_double)
        m_double->SetText(text);
}

} // namespace vek
