/*
 * Carries an object's animation state machine over to its rigid character. SyncState advances the
 * machine and, when a new state is to show, notes its name in the character record and hands on to
 * ApplyState, which stops a layer or has PlayStateAnimation start clips. SyncEveryFrame refreshes
 * what changes while a state lasts, the aim pose and the walking speed. The current state's
 * properties steer these steps, and the record's flags carry weapon and foot planting settings
 * between calls.
 */
#include "game/battle/presentation/RigidCharacterSimulator.h"

#include "engine/foundation/archive/PropertyMap.h"
#include "engine/foundation/math/Easing.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/graphics/characters/RigidCharacterDefinition.h"
#include "engine/runtime/behavior/BehaviorMachine.h"
#include "game/definitions/objects/StateMachineDefinition.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <boost/algorithm/string/predicate.hpp>

namespace vek {
namespace {

// Outlives the calls, so StateProperties can return a reference even for a machine without a
// state.
const PropertyMap kNoProperties;

// The properties of the machine's innermost current state.
const PropertyMap& StateProperties(const BehaviorMachine& machine)
{
    // The cast is unchecked: the user data must be a StateMachineDefinition::State or null.
    const auto* state = static_cast<const StateMachineDefinition::State*>(machine.GetUserData());
    return state ? state->Properties : kNoProperties;
}

bool HasClip(const RigidCharacter& character, const std::string& clip)
{
    return !clip.empty() && character.GetDefinition().FindClip(clip).has_value();
}

// The clip named like the state; a machine written in another case than the character's clips still finds
// them, since saved actors keep the state names as they are. Empty when there is none.
std::string StateClip(const RigidCharacter& character, const std::string& state)
{
    // The exact spelling goes first, so of two clips differing only in case the one written like
    // the state wins.
    if (HasClip(character, state))
        return state;
    for (const CharacterClip& clip : character.GetDefinition().GetData().clips)
        if (boost::iequals(clip.name, state))
            return clip.name;
    return {};
}

} // namespace

void RigidCharacterSimulator::SyncState(GameObject& object, CharacterRecord& record)
{
    BehaviorMachine& machine = *object.AnimationMachine;
    // A state switched to by name rather than by a step, as a walk switches to its state, shows from its
    // start too.
    const bool stepped = machine.Step();
    if (!stepped && machine.GetName() == record.syncedState)
        return;
    const PropertyMap& properties = StateProperties(machine);
    // Old events are cleared before "start" is raised, so that "start" is not cleared with them.
    if (properties.GetBool("ClearInputs", false))
        machine.ClearPendingEvents();
    machine.RaiseEvent("start");
    const std::string& name = machine.GetName();
    // Stepping back into the state shown last leaves its animation running unless the state sets
    // Restart; "start" has been raised by then either way.
    if (name.empty() || (name == record.syncedState && !properties.GetBool("Restart", false)))
        return;
    record.syncedState = name;
    ApplyState(object, record);
}

void RigidCharacterSimulator::ApplyState(GameObject& object, CharacterRecord& record)
{
    const BehaviorMachine& machine = *object.AnimationMachine;
    const std::string& name = machine.GetName();
    if (name.empty())
        return;
    // A leading colon marks a command instead of a clip name. Commands leave the weapon and foot
    // planting flags as the last animation state set them.
    if (name.front() != ':') {
        PlayStateAnimation(object, record);
        return;
    }
    const PropertyMap& properties = StateProperties(machine);
    if (name == ":Stop")
        record.character->GetAnimationPlayer().StopLayer(properties.GetInt("Channel", 0),
                                                         properties.GetFloat("FadeOut", 0.0f));
}

void RigidCharacterSimulator::PlayStateAnimation(GameObject& object, CharacterRecord& record)
{
    BehaviorMachine& machine = *object.AnimationMachine;
    const PropertyMap& properties = StateProperties(machine);
    const std::string& name = machine.GetName();
    RigidCharacter& character = *record.character;
    AnimationPlayer& player = character.GetAnimationPlayer();
    Actor* actor = object.IsActor() ? static_cast<Actor*>(&object) : nullptr;
    const int32_t mode = AnimationPlayer::ParsePlayMode(properties.GetString("PlaybackMode", "OnceStop"));
    // An aimed state blends three clips in a nested player: "Aim" puts "AimUp", "AimFront" and
    // "AimDown" on channels 0, 1 and 2. Other objects than actors have no aim angle here and take
    // the plain branch.
    if (actor && properties.Find("AimedCompound")) {
        const int32_t compound = properties.GetInt("AimedCompound", 0);
        if (AnimationPlayer* nested = player.GetSubPlayer(compound)) {
            const char* const suffixes[] = {"Up", "Front", "Down"};
            for (int32_t channel = 0; channel < 3; ++channel) {
                AnimationPlayRequest request;
                request.channel = channel;
                request.clipName = name + suffixes[channel];
                request.playMode = mode;
                nested->Play(request);
            }
            SetAimWeights(*nested, actor->AimAngle);
            AnimationPlayRequest request;
            request.subPlayer = compound;
            request.playMode = mode;
            player.Play(request);
        }
    } else {
        std::string clip = StateClip(character, name);
        // Unlike the state's name, the fallback must match a clip's case exactly, since just
        // HasClip checks it.
        if (clip.empty())
            clip = properties.GetString("FallbackAnimation", "");
        if (!HasClip(character, clip)) {
            // With no clip to play, "done" is raised in its place, so a state waiting for that
            // event can go on.
            machine.RaiseEvent("done");
        } else {
            AnimationPlayRequest request;
            request.channel = properties.GetInt("Channel", 0);
            request.clipName = clip;
            request.playMode = mode;
            // Passing the request's own values as defaults keeps them wherever the state leaves a
            // property out.
            request.startTime = properties.GetFloat("PlaybackTime", request.startTime);
            request.speed = properties.GetFloat("TimeScale", request.speed);
            request.fadeIn = properties.GetFloat("FadeIn", request.fadeIn);
            const std::string easing = properties.GetString("FadeInMethod", "");
            request.fadeInEasing = easing.empty() ? kEasingLinear : ParseEasingType(easing);
            request.alpha = properties.GetFloat("Alpha", request.alpha);
            player.Play(request);
            const std::string sound = properties.GetString("PlaySound", "");
            if (!sound.empty())
                m_world->PlaySoundAtEntity(const_string_ref(sound), object, 1.0f, 1.0f);
        }
    }
    if (!actor)
        return;
    const bool hideWeapon = properties.GetBool("HideWeapon", false);
    // The attachment is told of changes only. As flag and wish differ here, the XOR brings the
    // flag to hideWeapon.
    if (hideWeapon != ((record.flags & CharacterRecord::kWeaponHidden) != 0)) {
        character.SetAttachmentHidden("Weapon", hideWeapon);
        record.flags ^= CharacterRecord::kWeaponHidden;
    }
    // Written for either value, so a state that disables foot planting does not pass that on to
    // the next animation state.
    if (properties.GetBool("DisableFootPlanting", false))
        record.flags &= static_cast<uint8_t>(~CharacterRecord::kFootPlantingAllowed);
    else
        record.flags |= CharacterRecord::kFootPlantingAllowed;
}

void RigidCharacterSimulator::SyncEveryFrame(GameObject& object, CharacterRecord& record)
{
    const PropertyMap& properties = StateProperties(*object.AnimationMachine);
    RigidCharacter& character = *record.character;
    if (object.IsActor()) {
        Actor& actor = static_cast<Actor&>(object);
        if (actor.IsInAnimationState("Aim") == 1 || actor.Aiming)
            SetAimPose(actor, actor.AimAngle, properties.GetInt("AimedCompound", 0));
        const float movementSpeed = properties.GetFloat("MovementSpeed", 0.0f);
        const float scale = movementSpeed * character.scale.y;
        // The layer runs at speed 1 when the actor moves at MovementSpeed times the character's
        // scale. With MovementSpeed 100, scale 0.5 and MoveSpeed 75 it runs at 75 / 50 = 1.5.
        // Without a MovementSpeed the product is 0, which must not be divided by.
        if (scale != 0.0f) {
            AnimationPlayRequest request;
            request.channel = properties.GetInt("Channel", 0);
            request.speed = actor.MoveSpeed / scale;
            request.modifyFlags = AnimationPlayRequest::kModifySpeed;
            character.GetAnimationPlayer().ModifyLayer(request);
        }
    }
    object.AnimationChanged = false;
}

} // namespace vek
