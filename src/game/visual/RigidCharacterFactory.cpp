/*
 * Builds rigid characters with particle effects hung on their emitter points, then steps, collects
 * and measures them as a tree. Creation loads the definition and attaches the effects; after that
 * the static methods work on the character alone and need no factory state. Stepping moves the
 * animation before the effects, because an effect takes its place from its point's transform.
 * Updating, collecting and measuring all recurse through the child attachments, and a hidden
 * parent passes its state down when updating and measuring.
 */
#include "game/visual/RigidCharacterFactory.h"

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/characters/RigidCharacterDefinition.h"
#include "engine/graphics/particles/ParticleManager.h"
#include "engine/graphics/view/BoundingBox.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "game/definitions/presentation/EffectDefinition.h"
#include "game/visual/HandledRigidCharacter.h"
#include "game/visual/ParticleSetLoading.h"

#include <algorithm>
#include <limits>

namespace vek {

namespace {

constexpr const char* kCharacterExtension = ".kbz";

// Turns "hero" into "hero.kbz" and leaves "hero.kbz" as it is. The size test comes first because
// the subtraction would wrap for a name shorter than the extension.
std::string CharacterAssetName(const std::string& name)
{
    const std::string_view extension(kCharacterExtension);
    const bool hasExtension = name.size() >= extension.size() &&
                              name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
    return hasExtension ? name : name + kCharacterExtension;
}

// Merging an untouched box must change nothing, so an empty box has to hold plus infinity in its
// minima and minus infinity in its maxima.
void AddBox(BoundingBox& box, const BoundingBox& other)
{
    box.minX = std::min(box.minX, other.minX);
    box.minY = std::min(box.minY, other.minY);
    box.maxX = std::max(box.maxX, other.maxX);
    box.maxY = std::max(box.maxY, other.maxY);
}

// Grows the box by what the mask selects. With mask 1 the character's own shapes are skipped, a
// child with mask 3 is measured (3 & 1 is not 0) and a child with mask 2 is not. Hidden shapes add
// nothing, yet effects count even then.
void GatherBounds(const RigidCharacter& character, int32_t mask, bool hidden, BoundingBox& box)
{
    if ((mask & RigidCharacter::kOwnShapes) != 0 && !hidden) {
        // The zero rectangle stands for no visible shape.
        const fpRect own = character.GetBounds(RigidCharacter::kOwnShapes);
        if (own != fpRectZero())
            ExtendBounds(box, own);
    }
    if (const HandledRigidCharacter* handled = HandledRigidCharacter::Of(character)) {
        for (const EmitterAttachment& attachment : handled->GetAttachments()) {
            const std::array<float, 4>& bounds = attachment.effect->GetBounds();
            if (bounds[0] != std::numeric_limits<float>::infinity())
                AddBox(box, {bounds[0], bounds[1], bounds[2], bounds[3]});
        }
    }
    if ((mask & ~RigidCharacter::kOwnShapes) == 0)
        return;
    for (const RigidCharacter::Attachment& child : character.GetAttachments()) {
        if ((child.selectionMask & mask) == 0)
            continue;
        BoundingBox childBox;
        // A chosen child counts its own shapes whatever the caller asked, while the same low bits
        // go on filtering its children.
        GatherBounds(*child.child, mask | RigidCharacter::kOwnShapes, hidden || child.hidden, childBox);
        AddBox(box, childBox);
    }
}

} // namespace

RigidCharacterFactory::RigidCharacterFactory(AssetHandler& assets)
    : m_assets(assets), m_particles(LoadParticleSet(assets, kParticleSet, "Rigid characters"))
{
}

RigidCharacterFactory::~RigidCharacterFactory() = default;

std::shared_ptr<RigidCharacter> RigidCharacterFactory::Create(const std::string& name)
{
    std::shared_ptr<RigidCharacterDefinition> definition;
    try {
        definition = m_assets.Get<RigidCharacterDefinition>(const_string_ref(CharacterAssetName(name)));
    } catch (const AssetLoadError& error) {
        LogHandler::Log(LogChannel::kAssets, LogHandler::kWarning, error.what());
        return nullptr;
    }
    if (!definition || definition->GetLoadState() != Asset::kLoaded)
        return nullptr;
    auto character = std::make_shared<HandledRigidCharacter>(definition);
    if (m_particles)
        AttachEffects(*character);
    return character;
}

Texture RigidCharacterFactory::GetTexture(const std::string& path)
{
    return m_assets.GetTexture(path);
}

void RigidCharacterFactory::AttachEffects(HandledRigidCharacter& character)
{
    const std::vector<CharacterEmitterPoint>& points = character.GetDefinition().GetData().emitters;
    for (uint32_t point = 0; point < points.size(); ++point) {
        for (const auto& [key, value] : points[point].properties) {
            const std::shared_ptr<const EffectDefinition> effect =
                key == "Particle" ? EffectDefinition::GetTable().Find(value) : nullptr;
            if (!effect)
                continue;
            // Each attachment holds a pointer into this effect's entries and is given the effect
            // too, since the pointer is good only while the definition lives.
            for (const EffectParticle& entry : effect->particleEffects) {
                // The set would make an empty effect of a name it lacks: such an entry is left out.
                const std::string name = entry.name.str();
                if (m_particles->HasEffect(name))
                    character.AddAttachment({m_particles->CreateEffect(name), point, effect, &entry});
            }
        }
    }
}

void RigidCharacterFactory::Update(RigidCharacter& character, const fpVector2& offset, float dt,
                                   std::optional<float> characterDt)
{
    // A characterDt of 0 holds the animation still while the particles go on.
    character.Update(characterDt.value_or(dt));
    UpdateEmitters(character, offset, dt, false);
}

void RigidCharacterFactory::UpdateEmitters(RigidCharacter& character, const fpVector2& offset, float dt,
                                           bool inheritedHidden)
{
    if (HandledRigidCharacter* handled = HandledRigidCharacter::Of(character)) {
        const size_t shapeCount = character.GetDefinition().GetData().shapes.size();
        const uint32_t tint = Color4::ToPackedPremultiplied(character.tint);
        for (const EmitterAttachment& attachment : handled->GetAttachments()) {
            ParticleEffect& effect = *attachment.effect;
            ParticleEmitterSettings& settings = effect.GetSettings();
            const uint8_t flags = attachment.entry->flags;
            // The mask numbers the shapes first and the emitter points after them: with 5 shapes,
            // point 2 is bit 7.
            if (inheritedHidden || character.GetHiddenMask().test(shapeCount + attachment.point)) {
                settings.stopped = true;
            } else {
                if (settings.stopped) {
                    // An effect hidden only briefly resumes with the particles it still has; it
                    // starts over when it has finished or its entry forces a restart.
                    if (effect.IsFinished() || (flags & EffectParticle::kForceRestart) != 0) {
                        effect.Reset();
                        effect.Rebuild();
                    }
                    settings.stopped = false;
                }
                settings.tint = tint;
                const AffineTransform point = character.GetEmitterTransform(attachment.point);
                settings.spawnOffset = fpVector2(point.translation.x, point.translation.y);
                effect.position = offset;
                const std::array<float, 9>& m = point.linear;
                // When the flag is set the angle stays as it was. Otherwise it comes from the
                // first row, so an unturned point, (1, 0), gives 0.
                if ((flags & EffectParticle::kIgnoreRotation) == 0)
                    settings.angle = fpVector2(m[0], m[1]).Angle();
                // A negative determinant means the point is flipped: scaling x by -1 gives -1 * 1
                // - 0 * 0 = -1, so mirrored is set, while a plain turn keeps it positive.
                if ((flags & EffectParticle::kDontMirror) == 0)
                    settings.mirrored = m[0] * m[4] - m[1] * m[3] < 0.0f;
            }
            // Particles in flight live out their time while their point is hidden.
            effect.Update(dt);
        }
    }
    for (const RigidCharacter::Attachment& child : character.GetAttachments())
        UpdateEmitters(*child.child, offset, dt, inheritedHidden || child.hidden);
}

void RigidCharacterFactory::CollectEmitters(const RigidCharacter& character,
                                            std::vector<CollectedEmitter>& list)
{
    if (const HandledRigidCharacter* handled = HandledRigidCharacter::Of(character)) {
        list.reserve(list.size() + handled->GetAttachments().size());
        for (const EmitterAttachment& attachment : handled->GetAttachments()) {
            const bool hides = (attachment.entry->flags & EffectParticle::kHideOnDisable) != 0;
            // A stopped effect without that flag still goes in, so that its particles in flight
            // can be drawn to their end.
            if (!(hides && attachment.effect->GetSettings().stopped))
                list.push_back({attachment.effect.get(), attachment.entry});
        }
    }
    for (const RigidCharacter::Attachment& child : character.GetAttachments())
        CollectEmitters(*child.child, list);
}

fpRect RigidCharacterFactory::GetRigidCharacterBounds(const RigidCharacter& character, int32_t mask)
{
    BoundingBox box;
    GatherBounds(character, mask, false, box);
    // If minX is still infinite nothing was added, and subtracting infinities below would give no
    // usable size.
    if (box.minX == std::numeric_limits<float>::infinity())
        return fpRect(character.position.x, character.position.y, 0.0f, 0.0f);
    return fpRect(box.minX, box.minY, box.maxX - box.minX, box.maxY - box.minY);
}

bool RigidCharacterFactory::HasLightEmitter(const RigidCharacter& character)
{
    const HandledRigidCharacter* handled = HandledRigidCharacter::Of(character);
    return handled && handled->HasLightEmitter();
}

} // namespace vek
