/*
 * Creates, replaces and removes the drawn characters of game objects and physical objects. The
 * entity's type selects a creation path; both go through AddCharacter, which registers a fresh
 * record under the entity's id and connects its frame markers, and then apply textures and start
 * the first animation. Game objects also receive attached parts and a placement, and actors end
 * with the blink, foot and aim setup that the per-frame passes build on.
 */
#include "game/battle/presentation/RigidCharacterSimulator.h"

#include "engine/foundation/math/Random.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/graphics/characters/RigidCharacterDefinition.h"
#include "engine/runtime/behavior/BehaviorMachine.h"
#include "engine/runtime/debug/DebugOption.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/PhysicalObjectDefinition.h"
#include "game/visual/RigidCharacterFactory.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/PhysicalObject.h"

#include <algorithm>

namespace vek {
namespace {

constexpr int32_t kAimedCompoundPlayers = 3;

const VisualRig& RigOf(const GameObject& object)
{
    return object.OwnVisualRig ? *object.OwnVisualRig : object.Definition->visuals;
}

// Turns a missing shape into -1, which callers have to check before using it as an index.
int32_t ShapeIndex(const RigidCharacter& character, std::string_view shape)
{
    return character.GetDefinition().FindShape(shape).value_or(-1);
}

void PlaySimpleAnimation(RigidCharacter& character, const VisualRig& rig)
{
    if (rig.SimpleAnimation.empty())
        return;
    AnimationPlayRequest request;
    request.clipName = rig.SimpleAnimation.str();
    request.playMode = rig.PlayOnce ? kPlayOnceStop : kPlayLoop;
    character.GetAnimationPlayer().Play(request);
}

} // namespace

RigidCharacterSimulator::RigidCharacterSimulator(RigidCharacterFactory& factory, World& world,
                                                 Simulator& simulator)
    : m_factory(&factory), m_world(&world), m_simulator(&simulator)
{
    DebugOption(DebugOption::kToggle, "showAnimations", "visualizer");
    DebugOption(DebugOption::kToggle, "noFootPlanting", "rigid char");
    DebugOption(DebugOption::kToggle, "debugFootPlanting", "rigid char");
    DebugOption(DebugOption::kToggle, "disableActorDarkening", "visualizer");
}

RigidCharacterSimulator::~RigidCharacterSimulator() = default;

// The static local makes one set of flags shared by all simulators, created at the first call.
RigidCharacterSimulator::DebugFlags& RigidCharacterSimulator::GetDebugFlags()
{
    static DebugFlags flags;
    return flags;
}

void RigidCharacterSimulator::CreateCharacter(Entity& entity)
{
    if (!m_factory)
        return;
    if (entity.Type == EntityType::PhysicalObject)
        CreatePhysicalObjectCharacter(static_cast<PhysicalObject&>(entity));
    else if (entity.Type == EntityType::GameObject)
        CreateGameObjectCharacter(static_cast<GameObject&>(entity));
}

void RigidCharacterSimulator::RemoveCharacter(Entity& entity)
{
    Registry.erase(entity.Id);
}

// The record goes with the old character, so blink, talk, grey and marker state start over. Visual
// parts belong to the object and survive.
void RigidCharacterSimulator::RecreateCharacter(Entity& entity)
{
    RemoveCharacter(entity);
    CreateCharacter(entity);
}

// Returns null for an empty name or when the factory makes nothing; a record already registered
// under the id is then left untouched.
RigidCharacterSimulator::CharacterRecord* RigidCharacterSimulator::AddCharacter(Entity& entity,
                                                                                const std::string& name)
{
    if (name.empty())
        return nullptr;
    std::shared_ptr<RigidCharacter> character = m_factory->Create(name);
    if (!character)
        return nullptr;
    const uint32_t id = entity.Id;
    // Captures the id rather than the record: OnFrameMarker looks it up again, so a marker for a
    // removed record is ignored. The simulator itself has to outlive every call of this callback.
    character->onFrameMarker = [this, id](const std::string& marker) { OnFrameMarker(marker, id); };
    CharacterRecord& record = Registry[id];
    // Clears what an earlier character under the same id may have left.
    record = CharacterRecord();
    record.character = std::move(character);
    // Without this the first update would take the whole clock as its step: a character made at 60
    // s would jump ahead by up to 60 s.
    record.lastUpdateTime = m_clock;
    record.attached = m_world->Attachments.contains(id);
    return &record;
}

void RigidCharacterSimulator::ApplyTextureDeck(const Entity& entity, const VisualRig& rig,
                                               RigidCharacter& character) const
{
    // The same entity always draws the same alternatives.
    Random random(entity.RandomValue, entity.Id);
    const std::string& folder = character.GetDefinition().GetFolder();
    for (const VisualRig::TextureDeck& group : rig.TextureDecks) {
        // An empty deck consumes no random number, while every other deck takes exactly one.
        // Adding or reordering decks therefore changes what the later ones draw for existing
        // entities.
        if (group.empty())
            continue;
        const VisualRig::TextureSet& alternative =
            group[static_cast<size_t>(random.NextInt(static_cast<int>(group.size())))];
        for (const VisualRig::TextureReplace& replace : alternative) {
            // The alternative is already drawn by now, so a shape missing from this character does
            // not shift the following draws.
            const int32_t shape = ShapeIndex(character, replace.Part.view());
            if (shape >= 0)
                character.SetShapeTexture(shape, m_factory->GetTexture(folder + replace.Texture.str()));
        }
    }
}

void RigidCharacterSimulator::CreatePhysicalObjectCharacter(PhysicalObject& object)
{
    const VisualRig& rig = object.Definition->visuals;
    // A name set on the object itself takes precedence over the one in its definition.
    const std::string name = object.VisualName.empty() ? rig.RigidCharacter.str() : object.VisualName.str();
    CharacterRecord* record = AddCharacter(object, name);
    if (!record)
        return;
    RigidCharacter& character = *record->character;
    character.scale = rig.Scale;
    character.depth = rig.Depth;
    PlaySimpleAnimation(character, rig);
    ApplyTextureDeck(object, rig, character);
    // A zero step, so that the character has been updated once with its scale and animation before
    // the passes reach it.
    character.Update(0.0f);
}

// Parts from the definition go onto the object first, because AttachVisualParts builds the
// children from the object's list. They are added even if no character can be made afterwards.
void RigidCharacterSimulator::CreateGameObjectCharacter(GameObject& object)
{
    const GameObjectDefinition& definition = *object.Definition;
    for (const GameObjectDefinition::Attachment& attachment : definition.attachments) {
        // A character made again keeps the parts it was given the first time.
        const bool present = std::ranges::any_of(object.VisualParts, [&](const GameObject::VisualPart& part) {
            return part.Name == attachment.name;
        });
        if (!present)
            object.AddVisualPart({attachment.name, attachment.character, attachment.bone,
                                  attachment.drawBehindPart, attachment.kind, attachment.depth});
    }
    const VisualRig& rig = RigOf(object);
    CharacterRecord* record = AddCharacter(object, rig.RigidCharacter.str());
    if (!record)
        return;
    RigidCharacter& character = *record->character;
    ApplyTextureDeck(object, rig, character);
    Actor* actor = object.IsActor() ? static_cast<Actor*>(&object) : nullptr;
    // Actors that name no bone for simple aiming get the extra players.
    if (actor && actor->ActorDef->simpleAimRotateBone.empty())
        character.GetAnimationPlayer().AddSubPlayers(kAimedCompoundPlayers);
    AttachVisualParts(object, character);
    character.depth = definition.visuals.Depth;
    if (!object.AnimationMachine) {
        PlaySimpleAnimation(character, definition.visuals);
    } else {
        // Raised before the state is read, so that the recorded state and its animation are the
        // ones the machine is in after starting.
        object.AnimationMachine->RaiseEvent("start");
        record->syncedState = object.AnimationMachine->GetName();
        PlayStateAnimation(object, *record);
    }
    // No shake yet; later passes place the object again with the current one.
    PlaceGameObject(object, *record, fpVector2());
    if (!actor) {
        character.Update(0.0f);
        return;
    }
    StartBlinking(*record);
    MeasureIdleFeet(*record);
    MeasureAimCurve(*actor);
}

// Rebuilds the children from the object's part list, at creation and again whenever
// UpdateGameObject finds the visuals dirty. Clearing first keeps repeated calls from doubling the
// parts.
void RigidCharacterSimulator::AttachVisualParts(GameObject& object, RigidCharacter& character)
{
    character.RemoveAttachments();
    for (const GameObject::VisualPart& part : object.VisualParts) {
        if (part.Character.empty())
            continue;
        // A part whose character cannot be made is left out, and the remaining ones are still
        // attached.
        std::shared_ptr<RigidCharacter> child = m_factory->Create(part.Character.str());
        if (!child)
            continue;
        AnimationPlayRequest request;
        request.clipName = "Idle";
        request.playMode = kPlayLoop;
        child->GetAnimationPlayer().Play(request);
        // Ownership of the child passes on here, so its animation has to be started beforehand.
        character.Attach(part.Name.str(), part.Bone.view(), part.DrawBehind.view(), part.SelectionMask,
                         std::move(child), part.Depth);
    }
}

} // namespace vek
