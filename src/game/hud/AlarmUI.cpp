/*
 * Shows the alarm's countdown, its pips and a glow that flares up with each tick. Update copies
 * the world's alarm values into an AlarmState and compares three of them with those last shown; a
 * change refreshes the label and rebuilds the pips through ListAlarmRows. Glow and particle effect
 * advance on every update, whether or not anything changed. Draw packs the pips from the right
 * before the menu is drawn and puts the tick's particles on top.
 */
#include "game/hud/AlarmUI.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/particles/ParticleEffect.h"
#include "engine/graphics/particles/ParticleManager.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/widgets/Label.h"
#include "game/hud/SpriteAlpha.h"
#include "game/visual/ParticleSetLoading.h"
#include "game/world/World.h"

#include <boost/format.hpp>

#include <algorithm>
#include <string>

namespace vek {
namespace {

constexpr float kTickGlow = 0.2f;
constexpr float kBoostSeconds = 0.5f;
// Rise and fall are changes of the glow per second.
constexpr float kGlowRise = 3.0f;
constexpr float kGlowFall = 1.0f;

const char* RowSprite(AlarmRow::Kind kind)
{
    switch (kind) {
    case AlarmRow::kSelfDestruct:
        return "ui_alarm_selfdestruct";
    case AlarmRow::kTurret:
        return "ui_alarm_turret";
    case AlarmRow::kReinforcements:
        break;
    }
    return "ui_alarm_reinforcements";
}

// A pip on a sprite tree of its own, which it keeps alive.
class AlarmPip : public Panel
{
public:
    // The base class takes the raw pointer first; ownership moves in the body, since moving the
    // tree any earlier would leave get() with null.
    AlarmPip(MenuComponents* context, MenuItem* parent, SpritePtr tree)
        : Panel(context, parent, MenuItemDesc::Empty(), tree.get(), kNeverFocusable)
    {
        OwnLayoutTree(std::move(tree));
    }
};

} // namespace

// Looks up the widgets and loads the particles. Label and panels may be missing, and without an
// asset handler there are no particles; later uses check for that.
AlarmUI::AlarmUI(GameUIComponents* context)
    : Menu(context, "UI/ui", "ui_alarm"), m_world(context->world), m_label(FindChild<Label>("label_alarm")),
      m_active(FindChildByName("panel_alarm_active").get()),
      m_glowPanel(FindChildByName("panel_alarm_glow").get()),
      m_particles(context->assetHandler
                      ? LoadParticleSet(*context->assetHandler, "Effects/ui.pe", "Alarm screen")
                      : nullptr)
{
    if (m_label && m_label->GetLayoutNode())
        m_label->GetLayoutNode()->Reset();
    if (m_glowPanel)
        m_glowPanel->hidden = true;
}

AlarmUI::~AlarmUI() = default;

void AlarmUI::Update(const UpdateInfo& info)
{
    const AlarmState state{m_world.AlarmActivated, m_world.AlarmTimer, m_world.AlarmStep, m_world.TurretState,
                           m_world.ReinforcementTier};
    if (state.raised != m_shownRaised || state.countdown != m_shownCountdown || state.step != m_shownStep) {
        const bool counting = state.raised && state.countdown > 0;
        // Must compare before the shown values are overwritten below. A step change with the same
        // countdown refreshes the screen but does not tick.
        if (counting && state.countdown != m_shownCountdown)
            Tick();
        m_shownRaised = state.raised;
        m_shownStep = state.step;
        m_shownCountdown = state.countdown;
        if (m_label) {
            m_label->hidden = !counting;
            if (counting)
                m_label->SetText(std::to_string(state.countdown));
        }
        RebuildRows(state);
    }

    // From 0.2 the glow reaches its limit of 1 after about 0.27 seconds, holds until the boost's
    // 0.5 seconds are over, then fades out within about one second.
    if (m_boostTime > 0.0f) {
        m_boostTime -= info.dt;
        m_glow += kGlowRise * info.dt;
    } else {
        m_glow -= kGlowFall * info.dt;
    }
    m_glow = std::clamp(m_glow, 0.0f, 1.0f);
    if (m_glowPanel) {
        SetSpriteAlpha(*m_glowPanel, m_glow);
        m_glowPanel->hidden = m_glow <= 0.0f;
    }
    if (m_tickEffect)
        m_tickEffect->Update(info.dt);
    // The screen neither relays out nor moves a focus.
    MenuItem::Update(info);
}

// Starts the sound, the glow and the particle effect of one countdown step. Sound and glow come
// first, so they work without particles.
void AlarmUI::Tick()
{
    m_world.PlaySound("alarm_tick", 1.0f, 1.0f);
    m_glow = std::max(m_glow, kTickGlow);
    // Set rather than added, so a tick during a running boost restarts the half second.
    m_boostTime = kBoostSeconds;
    if (!m_particles)
        return;
    m_tickEffect = m_particles->CreateEffect("alarm_tick");
    if (m_tickEffect && m_label) {
        const fpRect& r = m_label->GetScreenRect();
        // The effect is centred on the label once, at its start.
        m_tickEffect->position = fpVector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    }
}

void AlarmUI::RebuildRows(const AlarmState& state)
{
    if (!m_active)
        return;
    // The pips are held both as children and in m_rows; the two are emptied and refilled together,
    // because Draw positions the pips through m_rows.
    m_active->ClearChildren();
    m_rows.clear();
    bool truncated = false;
    for (const AlarmRow& row : ListAlarmRows(m_world.CurrentEncounter.get(), state, &truncated))
        AddRow(row);
    // Reported once per screen, as the rows are rebuilt with every countdown change.
    if (truncated && !m_loggedTruncation) {
        m_loggedTruncation = true;
        LogHandler::Log(
            LogChannel::kDefinitions, LogHandler::kWarning,
            (boost::format("The alarm screen shows at most %1% pips of each kind") % kMaxAlarmRowsPerKind)
                .str());
    }
}

void AlarmUI::AddRow(const AlarmRow& row)
{
    const Sprite* root = GetLayoutNode();
    // Without a layout node or its manager the pip is made with an empty sprite pointer.
    SpritePtr tree = root && root->manager ? root->manager->CreateSprite(RowSprite(row.kind)) : SpritePtr();
    auto pip = std::make_shared<AlarmPip>(GetContext(), m_active, std::move(tree));
    if (row.active && pip->HasAnimation("active"))
        pip->PlayAnimation("active", true);
    m_rows.push_back(pip);
    m_active->AddChild(pip);
}

void AlarmUI::Draw(DrawContext& context)
{
    if (context.screenIndex != screen)
        return;
    ApplySafeArea();
    if (m_active) {
        // The first row ends up rightmost: in a panel 200 wide, pips 30 wide start at 170, 140 and
        // so on. This is done before Menu::Draw so that new pips are in place when first drawn.
        float x = m_active->GetRect().width;
        for (const std::shared_ptr<MenuItem>& row : m_rows) {
            const fpRect& r = row->GetRect();
            x -= r.width;
            row->SetRect(fpRect(x, 0.0f, r.width, r.height));
        }
    }
    Menu::Draw(context);
    if (m_tickEffect && context.quadBatch) {
        QuadBatch& batch = *context.quadBatch;
        // The particles need premultiplied blending, so the running batch is closed and an alpha
        // batch opened again for whatever is drawn next. The batch must therefore already be open
        // when Draw is called.
        batch.End();
        batch.Begin(kBlendPremultiplied, fpMatrix4::Identity());
        m_tickEffect->Draw(batch);
        batch.End();
        batch.Begin(kBlendAlpha, fpMatrix4::Identity());
    }
}

} // namespace vek
