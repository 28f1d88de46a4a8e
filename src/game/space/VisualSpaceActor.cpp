/*
 * Builds and animates the figure of one ship on the map. Make looks up the look through the
 * actor's definition and poses the figure once; Update then copies the ship's heading, facing and
 * position into it each time it is called. Both end by storing bounds relative to the ship, which
 * GetPlacedBounds puts back at its current position.
 */
#include "game/space/VisualSpaceActor.h"

#include "engine/graphics/characters/AnimationPlayer.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "game/space/SpaceActor.h"
#include "game/space/SpaceActorDefinition.h"
#include "game/space/SpaceCharacterDefinition.h"
#include "game/space/SpaceMapView.h"
#include "game/visual/RigidCharacterFactory.h"

#include <cmath>

namespace vek {

VisualSpaceActor VisualSpaceActor::Make(SpaceActor& actor, RigidCharacterFactory& characters)
{
    VisualSpaceActor visual;
    visual.actor = &actor;
    if (actor.definition && !actor.definition->character.empty())
        visual.definition = SpaceCharacterDefinition::GetTable().Find(actor.definition->character);
    if (visual.definition && !visual.definition->rigidCharacter.empty())
        visual.character = characters.Create(visual.definition->rigidCharacter.str());
    // A missing definition, look or figure ends here, with the actor set and the bounds left at
    // zero size.
    if (!visual.character)
        return visual;
    visual.character->scale = visual.definition->scale;
    visual.character->depth = visual.definition->depth;
    visual.character->position = actor.position + visual.definition->offset;
    // A step of zero seconds poses the figure at its new place, so that the bounds can be taken
    // from it.
    RigidCharacterFactory::Update(*visual.character, fpVector2(), 0.0f);
    visual.TakeBounds();
    return visual;
}

void VisualSpaceActor::Update(float time, float dt)
{
    if (!character)
        return;
    const SpaceCharacterDefinition& look = *definition;
    character->rotation = actor->angle;
    character->scale = fpVector2(actor->facing.x < 0.0f ? -look.scale.x : look.scale.x, look.scale.y);
    const char* wanted = actor->moving ? kMove : kIdle;
    // Play is called just on a change; calling it every frame would keep restarting the loop. The
    // name starts empty, so the first update starts a clip.
    if (animation != wanted) {
        animation = wanted;
        AnimationPlayRequest request;
        request.clipName = animation;
        request.playMode = kPlayLoop;
        character->GetAnimationPlayer().Play(request);
    }
    const fpVector2 hover(0.0f, std::sin(time * look.hoverSpeed) * look.hoverMax);
    character->position = actor->position + actor->jumpOffset + hover + look.offset;
    RigidCharacterFactory::Update(*character, fpVector2(), dt);
    TakeBounds();
}

void VisualSpaceActor::TakeBounds()
{
    const fpRect box = RigidCharacterFactory::GetRigidCharacterBounds(*character, -1);
    // A box at x 110 with the ship at 100 is stored at 10. The hover and jump offset stay
    // included.
    bounds = SpaceMapView::Moved(box, fpVector2(-actor->position.x, -actor->position.y));
}

fpRect VisualSpaceActor::GetPlacedBounds() const
{
    // Follows a moving ship even while its figure is not updated, so a ship outside the view can
    // be noticed when it comes back.
    return SpaceMapView::Moved(bounds, actor->position);
}

} // namespace vek
