#pragma once

#include "engine/foundation/math/fpMatrix4.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/text/FontLayout.h"
#include "engine/graphics/textures/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

class AssetHandler;
class WorldText;

// The battle's floating texts as the renderer keeps them: each laid out once per text, centred on (0, 0),
// and placed by a transform each world pass.
class WorldTextList
{
public:
    struct Visual
    {
        // Not owned; the visual goes with the text.
        WorldText* entity = nullptr;
        FontLayoutPtr layout;
        // What the layout was made from.
        std::string laidOutText;
        fpMatrix4 transform = fpMatrix4::Identity();
        Texture icon;
        fpVector2 position;
        float scale = 1.0f;
    };

    void Add(WorldText& text) { m_visuals.emplace_back().entity = &text; }
    // Every visual of that id.
    void Remove(uint32_t entityId);
    // Lays out a text whose words changed (with its definition's font, when loaded), loads a named icon
    // and takes position and scale; a text still delayed is left alone.
    void Update(AssetHandler& assets);
    // The transforms from the positions and scales, for the world pass.
    void Prepare();

    const std::vector<Visual>& GetVisuals() const { return m_visuals; }

private:
    std::vector<Visual> m_visuals;
};

} // namespace vek
