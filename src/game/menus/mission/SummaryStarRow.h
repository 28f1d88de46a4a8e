#pragma once

#include "game/menus/mission/MissionInfoIcon.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vek {

struct DrawContext;
struct MenuComponents;
struct fpRect;

// A row of the summary's stars ("summary_stars" of "Menus/game_menus"), made from the highest count down.
// Main thread only.
class SummaryStarRow
{
public:
    // A row holds at most this many; a count below 0 makes none.
    static constexpr int32_t kMaxStars = 32;
    static constexpr const char* kLayoutFile = "Menus/game_menus";
    static constexpr const char* kSpriteName = "summary_stars";

    SummaryStarRow() = default;
    SummaryStarRow(MenuComponents* context, int32_t count);

    // Star k from the right edge of the rectangle, k star widths apart, on its middle line.
    void PlaceRightAligned(const fpRect& rect, float spacing, float dt);
    // The whole row centred in the rectangle.
    void PlaceCentred(const fpRect& rect, float spacing, float dt);
    void Draw(DrawContext& context) const;

    bool IsEmpty() const { return m_stars.empty(); }
    size_t GetCount() const { return m_stars.size(); }
    MissionInfoIcon& At(size_t index) { return *m_stars.at(index); }
    const MissionInfoIcon& At(size_t index) const { return *m_stars.at(index); }
    size_t CountLit() const;
    // The width of the first star's shape "bounds"; 0 without one.
    float GetFirstStarWidth() const;

private:
    void Advance(float dt);

    std::vector<std::shared_ptr<MissionInfoIcon>> m_stars;
};

} // namespace vek
