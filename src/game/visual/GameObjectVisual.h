#pragma once

#include "engine/foundation/containers/PooledObjectThreadSafe.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/text/const_string_ref.h"
#include "engine/graphics/text/FontLayout.h"
#include "engine/graphics/textures/Texture.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"

#include <vector>

namespace vek {

class GameObject;
class TextureHandler;

// A game object's record in the renderer: the box it is culled and labelled by, its health bar's shown
// value and timer, and an actor's modifier icons.
class GameObjectVisual : public PooledObjectThreadSafe
{
public:
    struct Icon
    {
        const_string_ref name;
        Texture texture;
    };

    static constexpr float kBarShowTime = 1.5f;
    static constexpr float kBarHoldTime = 0.5f;
    // Room under the object's label for its bar, pixels.
    static constexpr float kBarRoom = 40.0f;

    explicit GameObjectVisual(GameObject& object);

    // The icons (actors only) and the bounds: the character's box and the body's, with room under the body
    // for a label of lineHeight and the bar. record null: the body alone.
    void Build(const RigidCharacterSimulator::CharacterRecord* record, float lineHeight,
               const TextureHandler& textures);
    // Off screen the bar shows the true value at once; otherwise it glides at half the defined hit points a
    // second and stays up a while after; a highlighted bar is held up.
    void UpdateHealthBar(float dt, bool highlight);

    // Not owned; the record goes with the object.
    GameObject* entity;
    // Relative to the body position.
    fpRect bounds;
    bool visible = false;
    float shownHitPoints = 0.0f;
    float barTimer = 0.0f;
    std::vector<Icon> icons;
    // Kept for the overlay's label.
    FontLayoutPtr layout;

private:
    void BuildIcons(const TextureHandler& textures);
};

} // namespace vek
