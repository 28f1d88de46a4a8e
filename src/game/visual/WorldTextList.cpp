/*
 * Keeps the layout, icon and placement of each floating text in step with its entity. Update
 * refreshes changed words and copies position and scale, and Prepare turns those copies into
 * transforms, so it must run after Update. Both pass over a text whose delay is above 0. The
 * visuals only borrow their entities, and Remove reads the id through them, so it must be called
 * before the entity is destroyed.
 */
#include "game/visual/WorldTextList.h"

#include "engine/graphics/text/TextLayout.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "game/definitions/presentation/WorldTextDefinition.h"
#include "game/world/entities/WorldText.h"

#include <algorithm>

namespace vek {

namespace {

// A box this large around (0, 0) with centred alignment centres a line on the origin.
const fpRect kLayoutBox(-1000.0f, -1000.0f, 2000.0f, 2000.0f);
constexpr int kCentred = 0;

} // namespace

void WorldTextList::Remove(uint32_t entityId)
{
    std::erase_if(m_visuals, [entityId](const Visual& visual) { return visual.entity->Id == entityId; });
}

void WorldTextList::Update(AssetHandler& assets)
{
    for (Visual& visual : m_visuals) {
        WorldText& text = *visual.entity;
        if (text.delay > 0.0f)
            continue;
        if (!visual.layout || visual.laidOutText != text.text) {
            // Dropped first, so old words do not linger when no font is found; the empty layout
            // then makes every later Update try again.
            visual.layout.reset();
            visual.laidOutText = text.text;
            const std::shared_ptr<Font> font =
                text.definition ? assets.FindFont(text.definition->Font) : std::shared_ptr<Font>();
            if (font)
                visual.layout = LayoutTextLine(assets, *font, text.text, kLayoutBox, kCentred);
        }
        if (visual.icon.IsEmpty() && !text.iconName.empty())
            visual.icon = assets.GetTexture(text.iconName);
        visual.position = text.Body.GetPosition();
        visual.scale = text.currentScale;
    }
}

void WorldTextList::Prepare()
{
    for (Visual& visual : m_visuals) {
        if (visual.entity->delay > 0.0f)
            continue;
        // Elements 0 and 5 scale x and y; 12 and 13 hold the translation. The rest stays as in the
        // identity.
        visual.transform.m[0] = visual.scale;
        visual.transform.m[5] = visual.scale;
        visual.transform.m[12] = visual.position.x;
        visual.transform.m[13] = visual.position.y;
    }
}

} // namespace vek
