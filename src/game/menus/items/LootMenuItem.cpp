/*
 * Draws and animates one entry of the loot row: the button, its glow, its icon and the opening
 * burst, from back to front. SetLoot picks the glow from the record and asks the loader for the
 * icon, whose answer arrives later in OnIconLoaded. Update runs the timers, which GetScale and
 * GetIconScale turn into the sizes that PlaceEffects and Draw use. The item owns its icon texture
 * and gives it back to the asset handler when the icon changes or the item dies.
 */
#include "game/menus/items/LootMenuItem.h"

#include "engine/foundation/math/fpMatrix4.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/particles/ParticleEffect.h"
#include "engine/graphics/particles/ParticleManager.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/work/WorkQueues.h"
#include "engine/ui/menus/MenuComponents.h"
#include "game/definitions/items/Rarity.h"
#include "game/menus/LayoutSprite.h"
#include "game/menus/crew/CentredTexture.h"
#include "game/menus/items/LootOpening.h"

#include <algorithm>
#include <utility>

namespace vek {
namespace {

// The most the opening adds to the icon's scale: a focused entry's icon peaks at 1.0 + 0.15 =
// 1.15.
constexpr float kIconGrowth = 0.15f;

// The returned function keeps the bare handler pointer, so the handler must outlive it. The queues
// are looked up at each call, not when the loader is made.
LootMenuItem::IconLoader BackgroundLoader(AssetHandler* assets)
{
    return [assets](const std::string& name, std::function<void(const Texture&)> onLoaded) {
        // Without the engine's queues (a menu built outside a running game) no icon shows.
        PumpedWorkQueue* mainThread = GetPumpedWorkQueue();
        if (assets == nullptr || mainThread == nullptr || GetThreadedWorkQueue() == nullptr)
            return;
        assets->LoadTextureAsync(name, std::move(onLoaded), *mainThread);
    };
}

const char* GlowEffectOf(int32_t kind)
{
    switch (kind) {
    case kRarityCommon:
        return "item_glow_common";
    case kRarityRare:
        return "item_glow_rare";
    default:
        return "item_glow_resource";
    }
}

// Empty for a single item's own kind: it opens without a burst.
const char* OpenEffectOf(int32_t kind)
{
    switch (kind) {
    case kRarityCommon:
        return "open_loot_common";
    case kRarityRare:
        return "open_loot_rare";
    case kLootKindItem:
        return "";
    default:
        return "open_loot_resource";
    }
}

// The same byte goes into all four channels, as premultiplied blending needs colour scaled along
// with alpha: 0.5 gives 127, so 0x7F7F7F7F.
uint32_t PremultipliedWhite(float alpha)
{
    const auto a = static_cast<uint32_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    return a | (a << 8) | (a << 16) | (a << 24);
}

// Blending is fixed per batch, so the running batch is ended, the effect gets one of its own, and
// an alpha-blended batch is left open for whatever draws next.
void DrawEffect(DrawContext& context, const ParticleEffect* effect)
{
    if (effect == nullptr || context.quadBatch == nullptr)
        return;
    QuadBatch& batch = *context.quadBatch;
    batch.End();
    batch.Begin(kBlendPremultiplied, fpMatrix4::Identity());
    effect->Draw(batch);
    batch.End();
    batch.Begin(kBlendAlpha, fpMatrix4::Identity());
}

} // namespace

LootMenuItem::LootMenuItem(MenuComponents* context, MenuItem* parent, ParticleManager* particles)
    : LootMenuItem(context, parent, CreateLayoutSprite(context, kLayoutFile, kLayoutName), particles)
{
}

// The button takes the bare pointer first and the body then hands over ownership. Moving the tree
// does not move the sprite, so the pointer stays valid.
LootMenuItem::LootMenuItem(MenuComponents* context, MenuItem* parent, SpritePtr tree,
                           ParticleManager* particles)
    : Button(context, parent, MenuItemDesc::Empty(), tree.get()), m_particles(particles),
      m_iconLoader(BackgroundLoader(context ? context->assetHandler : nullptr))
{
    OwnLayoutTree(std::move(tree));
    clickCue = kClickCue;
}

LootMenuItem::~LootMenuItem()
{
    ReleaseIcon();
}

// A record without children has nothing to unpack and counts as opened at once. RequestIcon may
// call shared_from_this, so this cannot run from a constructor.
void LootMenuItem::SetLoot(const LootRecord& record)
{
    m_record = record;
    opened = record.children.empty();
    RequestIcon(record.icon);
    m_kind = GetLootRarityKind(record);
    m_glow = m_particles ? m_particles->CreateEffect(GlowEffectOf(m_kind)) : nullptr;
    PlaceEffects();
}

void LootMenuItem::SetIconLoader(IconLoader loader)
{
    m_iconLoader = std::move(loader);
    if (m_iconName == m_record.icon)
        return;
    // Forgets the pending name, or RequestIcon would take the icon as already asked for and never
    // call the new loader.
    m_requestedIcon.clear();
    RequestIcon(m_record.icon);
}

void LootMenuItem::StartOpenEffect(int32_t kind, float length)
{
    // If the item's own kind is kLootKindItem too, the effect name is empty and no burst is made,
    // but the icon still grows for the given length.
    if (kind == kLootKindItem)
        kind = m_kind;
    m_openEffectName = OpenEffectOf(kind);
    m_openEffect =
        m_particles && !m_openEffectName.empty() ? m_particles->CreateEffect(m_openEffectName) : nullptr;
    m_openFlash = m_openFlashLength = length;
    PlaceEffects();
}

void LootMenuItem::RequestIcon(const std::string& name)
{
    if (name == m_requestedIcon)
        return;
    m_requestedIcon = name;
    if (name == m_iconName)
        return;
    // The old icon goes before the new one arrives, so the entry never shows a picture that
    // belongs to another record.
    ReleaseIcon();
    if (name.empty() || !m_iconLoader)
        return;
    // The request keeps the item alive until it answers.
    auto self = std::static_pointer_cast<LootMenuItem>(shared_from_this());
    m_iconLoader(name, [self, name](const Texture& texture) { self->OnIconLoaded(name, texture); });
}

void LootMenuItem::OnIconLoaded(const std::string& name, const Texture& texture)
{
    AssetHandler* assets = GetContext() ? GetContext()->assetHandler : nullptr;
    // An answer for a name the item no longer shows.
    if (name != m_requestedIcon || name == m_iconName) {
        Texture unused = texture;
        if (assets && !unused.IsEmpty())
            assets->ReleaseTexture(unused);
        return;
    }
    ReleaseIcon();
    m_icon = texture;
    m_iconName = name;
}

void LootMenuItem::ReleaseIcon()
{
    AssetHandler* assets = GetContext() ? GetContext()->assetHandler : nullptr;
    if (assets && !m_icon.IsEmpty())
        assets->ReleaseTexture(m_icon);
    m_icon = Texture();
    m_iconName.clear();
}

bool LootMenuItem::HandleInput(UserInput& input)
{
    const PointerState& pointer = input.pointer;
    const fpRect& rect = GetScreenRect();
    const bool inside = pointer.position.x >= rect.x && pointer.position.x < rect.Right() &&
                        pointer.position.y >= rect.y && pointer.position.y < rect.Bottom();
    // An opened entry falls through to Button, which brings it to Activate. The right and bottom
    // edges are outside, so touching rects never share a tap.
    if (pointer.tap && inside && !clipped && selectedInRow && !opened && !frozen) {
        if (callback)
            callback();
        return true;
    }
    return Button::HandleInput(input);
}

// Opened entries do not run the button's own activation; they only click and start the bump that
// GetScale reads.
void LootMenuItem::Activate()
{
    if (!opened) {
        Button::Activate();
        return;
    }
    PlayClickCue();
    m_bump = kBumpSeconds;
}

void LootMenuItem::Update(const UpdateInfo& info)
{
    Button::Update(info);
    const float dt = info.dt;
    m_bump = std::max(0.0f, m_bump - dt);
    // Grows twice as fast as it shrinks: the full 0.25 is reached in 0.125 seconds and lost in
    // 0.25.
    m_highlight = std::clamp(m_highlight + (selectedInRow ? 2.0f * dt : -dt), 0.0f, kHighlightSeconds);
    // The glow starts at 1 and fades out over one second, but only once the entry is both opened
    // and seen.
    if (seen && opened)
        m_glowAlpha = std::max(0.0f, m_glowAlpha - dt);
    m_openFlash = std::max(0.0f, m_openFlash - dt);
    PlaceEffects();
    if (m_glow)
        m_glow->Update(dt);
    if (m_openEffect) {
        m_openEffect->Update(dt);
        if (m_openEffect->IsFinished())
            m_openEffect.reset();
    }
}

float LootMenuItem::GetScale() const
{
    return LootItemScale(m_highlight, m_bump);
}

float LootMenuItem::GetIconScale() const
{
    return GetScale() + kIconGrowth * LootIconGrowth(m_openFlash, m_openFlashLength);
}

fpVector2 LootMenuItem::Centre() const
{
    const fpRect& rect = GetScreenRect();
    return fpVector2(rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f);
}

// The glow follows the item's scale, while the burst keeps full size even on an entry that is
// still growing.
void LootMenuItem::PlaceEffects()
{
    const float scale = GetScale();
    if (m_glow) {
        m_glow->position = Centre();
        m_glow->scale = fpVector2(scale, scale);
        m_glow->GetSettings().tint = PremultipliedWhite(m_glowAlpha);
    }
    if (m_openEffect) {
        m_openEffect->position = Centre();
        m_openEffect->scale = fpVector2(1.0f, 1.0f);
    }
}

void LootMenuItem::Draw(DrawContext& context)
{
    if (hidden || clipped)
        return;
    Button::Draw(context);
    // Placed again here, since the row may have scrolled or shaken after Update.
    PlaceEffects();
    DrawEffect(context, m_glow.get());
    DrawCentredTexture(context, m_icon, GetScreenRect(), 0xFFFFFFFFu, GetIconScale());
    DrawEffect(context, m_openEffect.get());
}

} // namespace vek
