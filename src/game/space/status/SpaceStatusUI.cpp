/*
 * Runs the layer drawn over the space map: quest pointers, one-off particle effects, the mission
 * description and, depending on an option, a title header. Pointers and effects are requested at
 * map positions and depend on the camera's view, so they follow the map as it moves. A requester
 * repeats ShowPointer before each Update, which drops the pointers that are no longer kept alive,
 * and Draw paints what remains. The description's accept and cancel are passed on to this menu's
 * own handlers.
 */
#include "game/space/status/SpaceStatusUI.h"

#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/particles/ParticleManager.h"
#include "engine/graphics/view/MatrixMath.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/MenuComponents.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/definitions/presentation/PointerDefinition.h"
#include "game/hud/MenuOptions.h"
#include "game/hud/PointerVisual.h"
#include "game/menus/mission/MissionDescriptionScreen.h"
#include "game/menus/mission/MissionHeader.h"
#include "game/session/game/GameSession.h"
#include "game/space/SpaceWorld.h"
#include "game/visual/ParticleSetLoading.h"

namespace vek {
namespace {

constexpr size_t kPointerBuckets = 16;

// Without a context or an asset handler the result is null, and PlayEffect then does nothing.
std::unique_ptr<ParticleManager> LoadEffects(MenuComponents* context)
{
    if (context == nullptr || context->assetHandler == nullptr)
        return nullptr;
    return LoadParticleSet(*context->assetHandler, SpaceStatusUI::kEffectsFile, "The space map");
}

} // namespace

SpaceStatusUI::SpaceStatusUI(MenuComponents* context, SpaceWorld& world)
    : Menu(context, "UI/ui", "ui_space_status"), m_world(world),
      m_description(std::make_shared<MissionDescriptionScreen>(
          context, MissionDescriptionScreen::kSpaceMapMode, world.GetSession(), &world))
{
    // The handler is looked up when the event fires, so the owner may set or replace it after
    // construction.
    m_description->onCancel = [this] {
        if (onCancel)
            onCancel();
    };
    m_description->onAccept = [this] {
        if (onAccept)
            onAccept();
    };
    // The header exists only with this option off, so each use of it tests for null first.
    if (!MenuOptions().SpaceMapBriefingDynamic)
        m_header = std::make_shared<MissionHeader>(context, world.GetSession(), nullptr);
    m_particles = LoadEffects(context);
    // One pointer per bucket on average, with at least 16 buckets, lets 16 pointers be held before
    // the table has to grow.
    m_pointers.max_load_factor(1.0f);
    m_pointers.rehash(kPointerBuckets);
}

SpaceStatusUI::~SpaceStatusUI() = default;

void SpaceStatusUI::Reset()
{
    // A pointer requested again after this counts as new, so its sound plays again. Running
    // effects are kept.
    m_pointers.clear();
    m_description->Refresh();
}

void SpaceStatusUI::Refresh()
{
    m_description->Refresh();
    if (m_header)
        m_header->SetEncounter(nullptr);
}

// The visual stays owned by the table, so the result is valid only until that pointer is dropped
// by Update or Reset.
const PointerVisual* SpaceStatusUI::FindPointer(const std::string& name) const
{
    const auto it = m_pointers.find(name);
    return it != m_pointers.end() ? it->second.get() : nullptr;
}

void SpaceStatusUI::ShowPointer(const std::string& name, const fpVector2& position,
                                const std::string& definitionName)
{
    // The lookup inserts an empty slot for a new name. It is erased again if the definition is
    // unknown, because Update and Draw use each entry without a null test. The definition name
    // matters on the first request only; later ones reuse the visual.
    std::unique_ptr<PointerVisual>& pointer = m_pointers[name];
    if (!pointer) {
        std::shared_ptr<const PointerDefinition> definition =
            PointerDefinition::GetTable().Find(definitionName);
        if (!definition) {
            m_pointers.erase(name);
            return;
        }
        pointer = std::make_unique<PointerVisual>(definition);
        // Only a new pointer sounds: its requester asks for it every frame.
        if (!definition->Sound.empty()) {
            SoundRequest request;
            request.cue = definition->Sound;
            request.global = true;
            m_world.GetSession().soundRequests.push_back(request);
        }
    }
    fpRect clamp = m_world.camera.visibleRect;
    if (m_header) {
        // Pointers keep out of the title strip.
        const float title = m_header->GetTitleHeight();
        // The top edge moves down and the height shrinks by the same amount, so the bottom edge
        // stays put: y 0 and height 1080 with a title of 60 become 60 and 1020.
        clamp.y += title;
        clamp.height -= title;
    }
    pointer->SetView(clamp, m_world.camera.view);
    pointer->KeepAlive();
    pointer->SetTarget(position);
}

fpVector2 SpaceStatusUI::ToScreen(const fpVector2& position) const
{
    return TransformPoint(m_world.camera.view, position);
}

void SpaceStatusUI::PlayEffect(const std::string& name, const fpVector2& position)
{
    if (!m_particles || !m_particles->HasEffect(name))
        return;
    std::shared_ptr<ParticleEffect> effect = m_particles->CreateEffect(name);
    effect->position = ToScreen(position);
    // The map position is stored beside the effect, whose own position is on screen and has to be
    // derived again whenever the camera moves.
    m_effects.push_back({std::move(effect), position});
}

void SpaceStatusUI::Update(const UpdateInfo& info)
{
    Menu::Update(info);
    m_description->Update(info);
    if (m_header)
        m_header->Update(info);
    for (auto it = m_pointers.begin(); it != m_pointers.end();) {
        // Read before the pointer's own update, so nothing that call does can change the decision.
        // A pointer that was not requested still gets this last update, then goes.
        const bool requested = it->second->IsKeptAlive();
        it->second->Update(info);
        it = requested ? std::next(it) : m_pointers.erase(it);
    }
    for (auto it = m_effects.begin(); it != m_effects.end();) {
        it->effect->position = ToScreen(it->position);
        it->effect->Update(info.dt);
        it = it->effect->IsFinished() ? m_effects.erase(it) : std::next(it);
    }
}

void SpaceStatusUI::Draw(DrawContext& context)
{
    ApplySafeArea();
    // Pointers, effects and the menu go to the first screen only, while the header and the
    // description are handed each screen.
    if (context.screenIndex == 0) {
        if (MenuComponents* components = GetContext();
            components != nullptr && components->assetHandler != nullptr)
            for (auto& [name, pointer] : m_pointers)
                pointer->Draw(context, *components->assetHandler);
        if (!m_effects.empty() && context.quadBatch != nullptr) {
            QuadBatch& batch = *context.quadBatch;
            // The blend mode is fixed when a batch begins, so the open batch is closed for the
            // effects and an alpha-blended one is started again for the menu drawn next.
            batch.End();
            batch.Begin(kBlendPremultiplied, fpMatrix4::Identity());
            for (const Effect& effect : m_effects)
                effect.effect->Draw(batch);
            batch.End();
            batch.Begin(kBlendAlpha, fpMatrix4::Identity());
        }
        Menu::Draw(context);
    }
    if (m_header)
        m_header->Draw(context);
    m_description->Draw(context);
}

bool SpaceStatusUI::HandleInput(UserInput& input)
{
    // A closing menu swallows all input. Otherwise the description comes first and may consume it;
    // the header sees what is left, but its answer is ignored and the base menu decides.
    if (IsClosing())
        return true;
    if (m_description->HandleInput(input))
        return true;
    if (m_header)
        m_header->HandleInput(input);
    return Menu::HandleInput(input);
}

} // namespace vek
