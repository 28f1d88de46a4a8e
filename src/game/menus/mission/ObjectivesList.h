#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/ui/menus/MenuItem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vek {

class ObjectiveEntryItem;

// The battle HUD's running list of the mission's objectives (widgets of the type "objectives"): a row per
// objective with its icon, text and counter, stacked upwards so that the last row ends 80 units below the
// list's top. Rows slide to their places over 0.3 s, a completed row lingers and fades, and the whole list
// fades out on the frames it is asked to hide. Main thread only.
class ObjectivesList : public MenuItem
{
public:
    static constexpr float kBaseLine = 80.0f;
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kCompleteSeconds = 1.25f;
    static constexpr float kFadeAllSeconds = 0.25f;
    static constexpr float kHideAlphaPerSecond = 4.0f;

    struct Entry
    {
        std::shared_ptr<ObjectiveEntryItem> item;
        int32_t id = 0;
        int32_t row = 0;
        int32_t count = 0;
        int32_t target = 0;
        // Seconds left while completing.
        float fadeTimer = 0.0f;
        bool completing = false;
        // 1 at a slide's start, 0 in place.
        float moveProgress = 1.0f;
        // Screen units; `moved` is clear until the first slide was set up.
        fpVector2 from;
        fpVector2 to;
        bool moved = false;
        // Empty when the icon is not in the texture cache.
        Texture icon;
        std::string textId;
        std::string name;
    };

    ObjectivesList(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node);
    ~ObjectivesList() override;

    // Updates the first row of that id or name, or adds one unless there is nothing to show (count and
    // target both 0 or both 1, or a target above 1 already reached). True when a row was added.
    bool SetObjective(int32_t id, const std::string& name, const std::string& textId, const std::string& icon,
                      int32_t count, int32_t target);
    // The rows of that name fade out over 1.25 s; a row already fading keeps its timer.
    void CompleteObjective(const std::string& name);
    // Every row not already fading fades out over 0.25 s.
    void FadeOutAll();
    // The centre of the first row of that name's text (of the row without a label); false when none.
    bool GetEntryCenter(const std::string& name, fpVector2& center) const;
    // For this frame the list fades towards hidden.
    void HideThisFrame() { m_hideRequested = true; }
    // Every row is laid out again at the next update.
    void RequestRelayout() { m_relayoutRequested = true; }

    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    const std::vector<Entry>& GetEntries() const { return m_entries; }
    float GetAlpha() const { return m_alpha; }
    // A row's alpha for this frame, from the list's and its own fade.
    float GetEntryAlpha(const Entry& entry) const;
    // How many times rows were laid out, for the tests of when that happens.
    int32_t GetLayoutCount() const { return m_layoutCount; }

private:
    void LayoutEntry(Entry& entry, int32_t row);
    void LayoutAll();
    static void Slide(Entry& entry, float dt);
    void DrawIcon(DrawContext& context, const Entry& entry, float alpha) const;

    std::vector<Entry> m_entries;
    fpRect m_laidOutRect;
    bool m_hideRequested = false;
    bool m_relayoutRequested = false;
    float m_alpha = 0.0f;
    int32_t m_layoutCount = 0;
    ConnectionHandle m_languageConnection;
};

} // namespace vek
