/*
 * Keeps a game object's box, modifier icons and gliding health bar in step with its entity. Build
 * works out the icons and the box afresh from the entity and the character record, while
 * UpdateHealthBar carries the shown value and the timer from one call to the next. The visible
 * flag is only read here, so it has to be set before the bar is updated.
 */
#include "game/visual/GameObjectVisual.h"

#include "engine/graphics/textures/TextureHandler.h"
#include "game/definitions/actors/ModifierDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/world/entities/Actor.h"

#include <algorithm>

namespace vek {

GameObjectVisual::GameObjectVisual(GameObject& object)
    : entity(&object), shownHitPoints(static_cast<float>(object.HitPoints))
{
}

void GameObjectVisual::Build(const RigidCharacterSimulator::CharacterRecord* record, float lineHeight,
                             const TextureHandler& textures)
{
    if (entity->IsActor())
        BuildIcons(textures);
    const PhysicsBody& body = entity->Body;
    const fpRect own(body.BoxOrigin.x, body.BoxOrigin.y, body.BoxSize.x, body.BoxSize.y);
    const fpRect& character = record ? record->bounds : own;
    const float left = std::min(character.x, own.x);
    // The body's bottom, not its top, competes with the character's top.
    const float top = std::min(character.y, own.Bottom());
    const float right = std::max(character.Right(), own.Right());
    // With the body's bottom at 10 and a lineHeight of 20, the box reaches down to at least 10 +
    // 20 + 40 = 70.
    const float bottom = std::max(character.Bottom(), own.Bottom() + lineHeight + kBarRoom);
    bounds = fpRect(left, top, right - left, bottom - top);
}

void GameObjectVisual::BuildIcons(const TextureHandler& textures)
{
    const Actor& actor = static_cast<const Actor&>(*entity);
    // One slot per entry is the upper limit, so the loop never grows the vector and the reference
    // to a slot stays valid.
    icons.resize(actor.Modifiers.size());
    size_t used = 0;
    for (const auto& [kind, applied] : actor.Modifiers) {
        if (applied.empty())
            continue;
        Icon& icon = icons[used++];
        const const_string_ref name =
            applied.front().Definition ? applied.front().Definition->icon : const_string_ref();
        // Slots are reused by position; an unchanged name keeps its texture and saves the lookup.
        if (icon.name == name)
            continue;
        icon.name = name;
        icon.texture = name.empty() ? Texture() : textures.FindTexture(std::string(name.view()));
    }
    // Kinds whose lists ran empty leave no stale icon behind.
    icons.resize(used);
}

void GameObjectVisual::UpdateHealthBar(float dt, bool highlight)
{
    const float hitPoints = static_cast<float>(entity->HitPoints);
    if (!visible) {
        shownHitPoints = hitPoints;
        barTimer = 0.0f;
        return;
    }
    if (barTimer > 0.0f)
        barTimer -= dt;
    if (shownHitPoints == hitPoints) {
        if (barTimer < kBarHoldTime && highlight)
            barTimer = kBarHoldTime;
        return;
    }
    const float maximum = entity->Definition ? static_cast<float>(entity->Definition->hitPoints) : 0.0f;
    // Without a maximum to glide by, the bar shows the value at once.
    const float step = maximum > 0.0f ? maximum / 2.0f * dt : std::abs(hitPoints - shownHitPoints);
    // The clamp lands exactly on hitPoints, which lets the equality test above end the glide. With
    // a maximum of 200 and a dt of 0.1 the step is 10, so 100 falls to 85 by way of 90.
    shownHitPoints = shownHitPoints < hitPoints ? std::min(shownHitPoints + step, hitPoints)
                                                : std::max(shownHitPoints - step, hitPoints);
    barTimer = kBarShowTime;
}

} // namespace vek
