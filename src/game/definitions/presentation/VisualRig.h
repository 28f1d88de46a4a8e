#pragma once

#include "engine/foundation/text/const_string_ref.h"
#include "engine/foundation/math/fpVector2.h"

#include <pugixml.hpp>

#include <cstdint>
#include <vector>

namespace vek {

class InputArchive;
class OutputArchive;

// How a thing of the battle looks: the rigid character that draws it and how, read from the "Visuals"
// child of game objects, physical objects and projectiles, and kept in the saved state of game objects.
struct VisualRig
{
    // The character part `Part` is drawn with `Texture`.
    struct TextureReplace
    {
        const_string_ref Part;
        const_string_ref Texture;

        friend bool operator==(const TextureReplace&, const TextureReplace&) = default;
    };
    using TextureSet = std::vector<TextureReplace>;
    using TextureDeck = std::vector<TextureSet>;

    const_string_ref RigidCharacter; // empty: none
    fpVector2 Offset{0.0f, 0.0f};
    fpVector2 Scale{1.0f, 1.0f};
    float Depth = 0.0f;
    float Rotation = 0.0f;
    int32_t RenderPriority = 0;
    const_string_ref Animation; // an animation state machine the owner instantiates; empty: none
    const_string_ref SimpleAnimation;
    bool PlayOnce = false; // the simple animation plays once instead of looping
    bool HoverEffect = false;
    std::vector<TextureDeck> TextureDecks;

    // Reads the "Visuals" element (possibly an empty handle) onto the rig; absent values keep theirs. A
    // "TextureDeck" with "Inherit" false drops every deck held before it. Throws "Missing attribute: " for
    // a "Replace" without "Part" or "Texture".
    void Parse(const pugi::xml_node& visuals);

    void Save(OutputArchive& out) const;
    // Throws InputArchive::CorruptData; the rig is unchanged when it does.
    void Load(InputArchive& in);

    friend bool operator==(const VisualRig&, const VisualRig&) = default;
};

} // namespace vek
