/*
 * Turns requests into shown banners and retires them. Show checks the id against the definition
 * table, appends a request and calls Refill, which moves requests whose channel is free into the
 * shown list. Update advances banners and effects, drops the closed ones and calls Refill again if
 * a channel may have come free. Remove and Clear leave shown banners in the list with no life
 * left, so their channels stay taken until they have closed.
 */
#include "game/hud/BannerQueue.h"

#include "engine/audio/ISoundPlayer.h"
#include "engine/foundation/math/fpMatrix4.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/particles/ParticleManager.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/MenuComponents.h"
#include "game/definitions/presentation/BannerDefinition.h"
#include "game/hud/BannerUI.h"
#include "game/visual/ParticleSetLoading.h"

#include <algorithm>

namespace vek {
namespace {

constexpr const char* kParticleSet = "Effects/ui.pe";

std::unique_ptr<ParticleManager> LoadParticles(MenuComponents& context)
{
    // Without an asset handler the manager stays null, and Refill then shows banners without
    // effects.
    return context.assetHandler ? LoadParticleSet(*context.assetHandler, kParticleSet, "Banners") : nullptr;
}

} // namespace

BannerQueue::BannerQueue(MenuComponents& context) : m_context(context), m_particles(LoadParticles(context)) {}

BannerQueue::~BannerQueue() = default;

void BannerQueue::Show(const std::string& id, const std::string& title, const std::string& text)
{
    const BannerDefinition* definition = BannerDefinition::GetTable().FindRecord(id);
    if (!definition) {
        // The insert succeeds the first time an id is seen, so a caller repeating a bad id each
        // frame logs a single warning.
        if (m_unknownIds.insert(id).second)
            LogHandler::Log(LogChannel::kDefinitions, LogHandler::kWarning,
                            "Banner '" + id + "' has no definition; it is not shown");
        return;
    }
    // A repeated request is dropped even if its title or text differs; the first wording stays.
    if (std::any_of(m_requests.begin(), m_requests.end(), [&id](const Request& r) { return r.id == id; }))
        return;
    for (const std::shared_ptr<BannerUI>& banner : m_shown)
        if (banner->GetId() == id) {
            // Renews the life but keeps the old title and text. A banner that Remove set to zero
            // during its intro is revived by this, because zero still counts as changeable.
            banner->SetLife(definition->life);
            return;
        }
    m_requests.push_back({id, title, text});
    Refill();
}

void BannerQueue::Refill()
{
    // Rebuilt from the shown banners on each call, so the channel of a banner that has just been
    // dropped is free again.
    m_occupiedChannels.clear();
    for (const std::shared_ptr<BannerUI>& banner : m_shown)
        if (const BannerDefinition* definition = BannerDefinition::GetTable().FindRecord(banner->GetId()))
            m_occupiedChannels.insert(definition->channel);
    const fpRect top = GetScreenRect(0);
    // Requests are tried in the order asked, and a successful insert claims the channel for the
    // rest of the pass. With A and B on one channel and C on another, A and C are shown while B
    // keeps its place in the list.
    std::erase_if(m_requests, [&](const Request& request) {
        // The lookup is dereferenced unchecked because Show queues an id only after finding its
        // definition.
        const BannerDefinition& definition = *BannerDefinition::GetTable().FindRecord(request.id);
        if (!m_occupiedChannels.insert(definition.channel).second)
            return false;
        m_shown.push_back(std::make_shared<BannerUI>(&m_context, definition, request.title, request.text));
        if (!definition.particleEffect.empty() && m_particles) {
            std::shared_ptr<ParticleEffect> effect = m_particles->CreateEffect(definition.particleEffect);
            effect->position = fpVector2(top.x + top.width / 2.0f, top.y);
            m_effects.push_back(std::move(effect));
        }
        // The flag is set even without a sound player and stays set while banners overlap or wait,
        // so a chain of them makes one sound.
        if (!definition.sound.empty() && !m_soundPlayed) {
            m_soundPlayed = true;
            if (m_context.soundPlayer)
                m_context.soundPlayer->Play(definition.sound, 0, fpVector3(), 1.0f, 1.0f);
        }
        return true;
    });
    // Reached with both lists empty once the last banner has closed; the next banner may then
    // sound again.
    if (m_requests.empty() && m_shown.empty())
        m_soundPlayed = false;
}

void BannerQueue::Remove(const std::string& id)
{
    std::erase_if(m_requests, [&id](const Request& request) { return request.id == id; });
    for (const std::shared_ptr<BannerUI>& banner : m_shown)
        if (banner->GetId() == id)
            banner->SetLife(0.0f);
}

void BannerQueue::Clear()
{
    m_requests.clear();
    // Zero life lets a banner finish its intro and play its outro instead of vanishing.
    for (const std::shared_ptr<BannerUI>& banner : m_shown)
        banner->SetLife(0.0f);
}

bool BannerQueue::Contains(const std::string& id) const
{
    return std::any_of(m_requests.begin(), m_requests.end(),
                       [&id](const Request& r) { return r.id == id; }) ||
           std::any_of(m_shown.begin(), m_shown.end(),
                       [&id](const std::shared_ptr<BannerUI>& banner) { return banner->GetId() == id; });
}

void BannerQueue::Update(float dt)
{
    UpdateInfo info;
    info.dt = dt;
    // Over a copy: a banner's update may ask for banners.
    const std::vector<std::shared_ptr<BannerUI>> shown = m_shown;
    for (const std::shared_ptr<BannerUI>& banner : shown)
        banner->Update(info);
    const size_t removed =
        std::erase_if(m_shown, [](const std::shared_ptr<BannerUI>& banner) { return banner->closed; });
    // Effects run on their own clock: one may outlast its banner or end before it.
    for (const std::shared_ptr<ParticleEffect>& effect : m_effects)
        effect->Update(dt);
    std::erase_if(m_effects,
                  [](const std::shared_ptr<ParticleEffect>& effect) { return effect->IsFinished(); });
    // Refilling comes after the updates, so a new banner gets its first time step in the next
    // frame.
    if (removed > 0)
        Refill();
}

void BannerQueue::Draw(DrawContext& context)
{
    if (context.screenIndex == 0 && !m_effects.empty() && context.quadBatch) {
        QuadBatch& batch = *context.quadBatch;
        // Effects need premultiplied blending, so the running batch is ended and alpha blending is
        // restored afterwards for the banners, which are drawn over the effects.
        batch.End();
        batch.Begin(kBlendPremultiplied, fpMatrix4::Identity());
        for (const std::shared_ptr<ParticleEffect>& effect : m_effects)
            effect->Draw(batch);
        batch.End();
        batch.Begin(kBlendAlpha, fpMatrix4::Identity());
    }
    for (const std::shared_ptr<BannerUI>& banner : m_shown)
        banner->Draw(context);
}

} // namespace vek
