#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/ui/indicators/IndicatorBarEntry.h"
#include "engine/ui/menus/MenuItem.h"

#include <memory>
#include <vector>

namespace vek {

class IndicatorBarButton;
class QuadBatch;

// The row of input-hint buttons along the bottom of a screen, the layout part "indicatorbar": screens hand
// it a list of entries, and it builds one button per shown entry at its next update or draw, sizes and
// places them, and draws its background, borders and separators. Buttons are recreated only when the
// count of small or of dynamic buttons changes; otherwise entries are applied to the buttons in order.
// Attributes "fill" ("minimal", "no", else fill) and "buttonfill" ("center", else maximise). Main thread
// only.
class IndicatorBar : public MenuItem
{
public:
    enum FillMode : int
    {
        kFill = 0,
        kMinimal = 1,
        kNoFill = 2,
    };
    static constexpr float kEdgeTolerance = 3.0f;
    static constexpr float kStripHeight = 3.0f;

    IndicatorBar(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node);
    ~IndicatorBar() override;

    void SetEntries(const IndicatorBarEntry& e1);
    void SetEntries2(const IndicatorBarEntry& e1, const IndicatorBarEntry& e2);
    void SetEntries3(const IndicatorBarEntry& e1, const IndicatorBarEntry& e2, const IndicatorBarEntry& e3);
    void SetEntries4(const IndicatorBarEntry& e1, const IndicatorBarEntry& e2, const IndicatorBarEntry& e3,
                     const IndicatorBarEntry& e4);
    void SetEntryList(const std::vector<IndicatorBarEntry>& entries);
    // An index outside the entries is logged and ignored.
    void SetEntry(size_t index, const IndicatorBarEntry& entry);
    void SetEntryHidden(size_t index, bool value);
    void SetEntryToggled(size_t index, bool value);
    void SetEntryInvisible(size_t index, bool value);
    void SetEntryFrozen(size_t index, bool value);
    // Take effect at the next layout.
    void SetDynamicButtonPadding(float padding) { m_dynamicPadding = padding; }
    void SetButtonSize(float size) { m_buttonSize = size; }

    // The union of the shown buttons' screen rectangles; zero without one.
    fpRect GetButtonsBounds() const;
    const std::vector<IndicatorBarEntry>& GetEntries() const { return m_entries; }
    const std::vector<std::shared_ptr<IndicatorBarButton>>& GetButtons() const { return m_buttons; }

    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    int fillMode = kFill;
    // Dynamic buttons share one width, centred in the bar; otherwise they share what the small ones leave.
    bool centreButtons = false;
    bool crossBackButton = false;
    // The whole row is centred in the bar.
    bool centreAsGroup = false;
    fpVector2 touchMargin;

private:
    void Rebuild();
    void ApplyEntry(IndicatorBarButton& button, const IndicatorBarEntry& entry);
    void Layout();
    // Ignores, with a log line, an index outside the entries.
    IndicatorBarEntry* FindEntry(size_t index, const char* setter);
    void SetFlag(size_t index, bool IndicatorBarEntry::*flag, bool value, const char* setter);
    void DrawBackground(QuadBatch& batch, uint32_t color) const;
    void DrawSeparators(QuadBatch& batch) const;

    std::vector<IndicatorBarEntry> m_entries;
    std::vector<std::shared_ptr<IndicatorBarButton>> m_buttons;
    bool m_dirty = false;
    fpRect m_laidOutRect;
    bool m_laidOut = false;
    Texture m_separator;
    Texture m_background;
    Texture m_strip;
    Texture m_backdropFill;
    Texture m_backdropCorner;
    int m_smallCount = -1;
    int m_dynamicCount = -1;
    float m_dynamicPadding = 0.0f;
    float m_buttonSize = 70.0f;
    Event<>::ConnectionHandle m_languageConnection;
};

} // namespace vek
