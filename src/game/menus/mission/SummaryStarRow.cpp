/*
 * Builds a fixed set of star sprites and lays them out along the middle line of a rectangle the
 * caller gives. Placing also advances the stars by dt, so a frame places the row once and then
 * draws it; calling both place methods in one frame would advance the stars twice.
 */
#include "game/menus/mission/SummaryStarRow.h"

#include "engine/foundation/math/fpRect.h"
#include "game/menus/LayoutSprite.h"

#include <algorithm>

namespace vek {

SummaryStarRow::SummaryStarRow(MenuComponents* context, int32_t count)
{
    // A count of -1 gives 0 and a count of 40 gives 32, so the cast below never sees a negative
    // number.
    const int32_t shown = std::clamp(count, 0, kMaxStars);
    m_stars.reserve(static_cast<size_t>(shown));
    for (int32_t i = 0; i < shown; ++i)
        m_stars.push_back(
            std::make_shared<MissionInfoIcon>(CreateLayoutSprite(context, kLayoutFile, kSpriteName)));
}

void SummaryStarRow::PlaceRightAligned(const fpRect& rect, float spacing, float dt)
{
    for (size_t k = 0; k < m_stars.size(); ++k)
        m_stars[k]->SetPosition(
            {rect.x + rect.width - static_cast<float>(k) * spacing, rect.y + rect.height / 2.0f});
    Advance(dt);
}

void SummaryStarRow::PlaceCentred(const fpRect& rect, float spacing, float dt)
{
    const float count = static_cast<float>(m_stars.size());
    // With three stars, a spacing of 10 and a rectangle from 0 to 100, the stars land at 40, 50
    // and 60; without the added half spacing they would sit 5 too far left.
    for (size_t k = 0; k < m_stars.size(); ++k)
        m_stars[k]->SetPosition({rect.x + rect.width / 2.0f + spacing / 2.0f +
                                     static_cast<float>(k) * spacing - count * spacing / 2.0f,
                                 rect.y + rect.height / 2.0f});
    Advance(dt);
}

void SummaryStarRow::Advance(float dt)
{
    for (const auto& star : m_stars)
        star->Update(dt);
}

void SummaryStarRow::Draw(DrawContext& context) const
{
    for (const auto& star : m_stars)
        star->Draw(context);
}

size_t SummaryStarRow::CountLit() const
{
    return static_cast<size_t>(
        std::ranges::count_if(m_stars, [](const auto& star) { return star->IsLit(); }));
}

float SummaryStarRow::GetFirstStarWidth() const
{
    if (m_stars.empty() || m_stars.front()->GetSprite() == nullptr)
        return 0.0f;
    fpRect bounds;
    return m_stars.front()->GetSprite()->GetShapeBounds("bounds", bounds) ? bounds.width : 0.0f;
}

} // namespace vek
