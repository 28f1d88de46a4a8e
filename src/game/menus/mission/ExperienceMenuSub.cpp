/*
 * Fills the crew's experience bars one row after another. The constructor makes a row for each
 * party member that has a persona state; AdvanceBars then moves only the numbers of the current
 * row, and Layout, run from Update, puts them on screen with the fade and the effects. A row stops
 * at a level threshold with gain left over, and the owner has to raise its level and call
 * RefreshRow before advancing again, because a row without room counts as done. The gain must be
 * stored before a row ends, since its last step snaps the bar to the stored experience.
 */
#include "game/menus/mission/ExperienceMenuSub.h"

#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/particles/ParticleEffect.h"
#include "engine/graphics/particles/ParticleManager.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/menus/MenuComponents.h"
#include "game/definitions/actors/ExperienceDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/menus/mission/ContinueBar.h"
#include "game/menus/mission/ExperienceRow.h"
#include "game/mission/crew/CrewExperience.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/visual/ParticleSetLoading.h"
#include "game/world/World.h"

#include <algorithm>

namespace vek {
namespace {

// Null without an asset handler; StartEffect then leaves the rows without effects and the filling
// runs on.
std::unique_ptr<ParticleManager> LoadEffects(MenuComponents* context)
{
    if (context == nullptr || context->assetHandler == nullptr)
        return nullptr;
    return LoadParticleSet(*context->assetHandler, ExperienceMenuSub::kEffectsFile, "The experience menu");
}

// An unknown category gives an empty list. MinOf and NextOf are then both 0 at any level, so
// RefreshRow shows such rows as full.
std::vector<int32_t> Thresholds(const std::string& category)
{
    const auto definition = ExperienceDefinition::GetTable().Find(category);
    return definition ? definition->GetAmounts() : std::vector<int32_t>();
}

} // namespace

// The thresholds are looked up with m_category, not with the parameter, which has been moved from
// by then. This relies on m_category being declared before m_thresholds.
ExperienceMenuSub::ExperienceMenuSub(MenuComponents* context, World& world, std::string category,
                                     int32_t share)
    : Menu(context, kLayoutFile, kLayoutName), m_world(world), m_particles(LoadEffects(context)),
      m_area(FindChild<MenuItem>("panel_exp_area")), m_category(std::move(category)),
      m_thresholds(Thresholds(m_category))
{
    if (m_area)
        m_area->hidden = true;
    // In points per second: at this pace alone the whole share would take three seconds. A share
    // of 0 gives speed 0, which AdvanceBars handles by ending each row at once.
    m_baseSpeed = m_speed = static_cast<float>(share) / 3.0f;
    const MenuDefinition* options = MenuDefinition::GetDefault();
    m_topAligned = options && options->TopCenterAdjustExpCrewList;
    BuildRows(share);
    // Needs the rows and m_topAligned. With no time passed it places the rows and sets their
    // opacity to 0, ready for the fade.
    Layout(0.0f);
    SetUpBar();
}

ExperienceMenuSub::~ExperienceMenuSub() = default;

int32_t ExperienceMenuSub::MinOf(int32_t level) const
{
    return level >= 0 && static_cast<size_t>(level) < m_thresholds.size()
               ? m_thresholds[static_cast<size_t>(level)]
               : 0;
}

// For the last level this gives 0, which RefreshRow takes as a sign that no further level exists.
int32_t ExperienceMenuSub::NextOf(int32_t level) const
{
    return MinOf(level + 1);
}

int32_t ExperienceMenuSub::StoredExperience(const std::string& name) const
{
    const PersonaState* state = m_world.GetSession().GetPersistent().PersonaStates.Find(name);
    if (!state)
        return 0;
    const auto found = state->Experience.find(m_category);
    return found == state->Experience.end() ? 0 : found->second;
}

void ExperienceMenuSub::BuildRows(int32_t share)
{
    const Persistent& persistent = m_world.GetSession().GetPersistent();
    for (const uint32_t id : persistent.Items.Party) {
        const std::string& name = ItemCollection::GetName(persistent.Items.Crew, id);
        // AddRow dereferences this lookup without a check, so a party member without a state must
        // be left out here.
        if (!persistent.PersonaStates.Find(name))
            continue;
        const CrewGain gain = GetCrewGain(m_world, name, share);
        AddRow(name, gain.present, gain.gain);
    }
}

void ExperienceMenuSub::AddRow(const std::string& name, bool present, int32_t gain)
{
    const PersonaState& state = *m_world.GetSession().GetPersistent().PersonaStates.Find(name);
    ExperienceRowItem item;
    item.row = std::make_shared<ExperienceRow>(GetContext(), m_area ? m_area : this, state, present);
    (m_area ? m_area : static_cast<MenuItem*>(this))->AddChild(item.row);
    item.name = name;
    item.present = present;
    item.level = state.GetLevel(m_category);
    item.shownExperience = static_cast<float>(StoredExperience(name));
    item.remainingGain = gain;
    // Comes after the level is set, since the row's level decides whether its bar can move.
    RefreshRow(item);
    m_rows.push_back(std::move(item));
}

void ExperienceMenuSub::RefreshRow(ExperienceRowItem& item) const
{
    item.canLevel = false;
    const PersonaState* state = m_world.GetSession().GetPersistent().PersonaStates.Find(item.name);
    if (!state)
        return;
    // Judged by the row's own level, not by the stored experience: the gain is stored before the bar
    // fills, and a row that reaches the cap still levels up at every threshold on its way. Past the last
    // threshold, or with thresholds that do not rise, the bar has nowhere to go.
    const int32_t capLevel = state->GetLevelForExperience(m_category, state->GetExperienceCap(m_category));
    // With thresholds 0, 100 and 250, level 2 has a minimum of 250 and a next of 0, so the row is
    // capped.
    const bool capped = item.level >= capLevel || NextOf(item.level) <= MinOf(item.level);
    if (capped)
        item.row->SetMaxLevel(state->GetLevel(m_category));
    else
        item.canLevel = true;
}

void ExperienceMenuSub::SetUpBar()
{
    m_bar = SetUpContinueBar(*this, [this] { Close(); });
}

void ExperienceMenuSub::ShowContinue()
{
    // Lets the owner call this repeatedly without running the reveal again.
    if (m_continueShown)
        return;
    m_continueShown = true;
    RevealContinue(m_bar);
}

void ExperienceMenuSub::ShowArea()
{
    if (m_area)
        m_area->hidden = false;
}

void ExperienceMenuSub::SkipFade()
{
    // Set to the end of the fade, not past it: Layout still takes its fade branch and computes the
    // same full opacity.
    m_fade = kFadeTime;
    for (ExperienceRowItem& item : m_rows)
        item.row->SetFade(1.0f);
}

// Replaces the row's earlier effect, and clears it even when no new one can be made.
void ExperienceMenuSub::StartEffect(ExperienceRowItem& item, const std::string& name)
{
    item.effect = m_particles ? m_particles->CreateEffect(name) : nullptr;
    if (!item.effect)
        return;
    item.effect->position = item.row->GetBarCentre();
    item.effect->Update(0.0f);
}

void ExperienceMenuSub::Update(const UpdateInfo& info)
{
    Menu::Update(info);
    // Follows the base update so that the rows are placed by the area's rectangle as that update
    // leaves it.
    Layout(info.dt);
}

void ExperienceMenuSub::Layout(float dt)
{
    const MenuItem& area = m_area ? *m_area : *this;
    const fpRect& bounds = area.GetRect();
    const float count = static_cast<float>(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i) {
        ExperienceRow& row = *m_rows[i].row;
        const fpRect own = row.GetRect();
        const float x = (bounds.width - own.width) / 2.0f;
        const float index = static_cast<float>(i);
        // Centred rows spread evenly about the middle: three rows 60 high in an area 300 high
        // start at 60, 120 and 180; top-aligned they start at 0, 60 and 120.
        const float y =
            m_topAligned ? index * own.height
                         : (index - (count - 1.0f) / 2.0f) * own.height + (bounds.height - own.height) / 2.0f;
        row.SetRect(fpRect(x, y, own.width, own.height));
    }
    // The fade's clock stands still until ShowArea. The opacity rises fast and then eases out: 0
    // at the start, 0.75 at 0.15 seconds and 1 at 0.3. Once past the end the branch is skipped.
    if (m_fade <= kFadeTime) {
        if (m_area && !m_area->hidden)
            m_fade += dt;
        const float t = std::clamp(m_fade / kFadeTime, 0.0f, 1.0f) - 1.0f;
        for (ExperienceRowItem& item : m_rows)
            item.row->SetFade(1.0f - t * t);
    }
    for (ExperienceRowItem& item : m_rows) {
        if (item.canLevel)
            item.row->SetProgress(MinOf(item.level), NextOf(item.level), item.level, item.shownExperience);
        else
            item.row->SetMaxLevel(item.level);
        if (!item.effect)
            continue;
        // The effect rides the moving end of the fill, but sits at the bar's centre while the row
        // rests exactly on its next threshold.
        item.effect->position = static_cast<float>(NextOf(item.level)) != item.shownExperience
                                    ? item.row->GetBarFillEnd()
                                    : item.row->GetBarCentre();
        item.effect->Update(dt);
    }
}

// The call that ends the last row still returns true; only the next one finds no row left and
// returns false.
bool ExperienceMenuSub::AdvanceBars(float dt)
{
    if (m_current >= m_rows.size())
        return false;
    if (m_pause > 0.0f) {
        m_pause -= dt;
        return true;
    }
    bool done = false;
    if (m_speed > 0.0f) {
        done = FillRow(m_speed * dt);
        // The speed itself grows: with a share of 300 it starts at 100 and gains 1500 each second,
        // so 300 points take about 0.57 seconds instead of three. It is kept across a level-up and
        // reset only for the next row.
        m_speed += m_baseSpeed * 15.0f * dt;
    } else {
        // Nothing to fill with: the row cannot move.
        done = true;
    }
    if (done) {
        StartEffect(m_rows[m_current], "xp_barglint");
        ++m_current;
        m_pause = kRowPause;
        m_speed = m_baseSpeed;
        m_tick = 0.0f;
        return true;
    }
    // The tick starts at 0, so a row's first moving step sounds at once and later ones about every
    // 0.1 seconds. A long frame plays one sound and leaves the rest of its time to the following
    // calls.
    m_tick -= dt;
    if (m_tick <= 0.0f) {
        m_tick += kTickTime;
        m_world.PlaySound(const_string_ref("gain_experience"), 1.0f, 1.0f);
    }
    return true;
}

bool ExperienceMenuSub::FillRow(float amount)
{
    if (m_current >= m_rows.size())
        return true;
    ExperienceRowItem& item = m_rows[m_current];
    if (!item.canLevel)
        return true;
    if (item.remainingGain > 0) {
        // The step is cut at the threshold: at 240 of 250 with 40 to gain, an amount of 25 moves
        // 10, leaves 30 and returns false, so the row goes on after the level-up.
        const float room = static_cast<float>(NextOf(item.level)) - item.shownExperience;
        const float x = std::min({amount, static_cast<float>(item.remainingGain), room});
        // A step that moves nothing ends the row instead of waiting on it forever.
        if (x <= 0.0f)
            return true;
        const float before = static_cast<float>(item.remainingGain);
        // Dropping the fraction makes the remaining gain shrink a little faster than the bar
        // grows: 10 less 2.5 leaves 7. It also makes sure that the count reaches 0.
        item.remainingGain = static_cast<int32_t>(std::max(before - x, 0.0f));
        if (item.present) {
            item.shownExperience += x;
            // Removes the drift from the dropped fractions, so the bar ends on the exact stored
            // value.
            if (item.remainingGain == 0)
                item.shownExperience = static_cast<float>(StoredExperience(item.name));
        }
    }
    // A crew member who was not in the battle is done on the first call, with the bar unmoved.
    return !(item.present && item.remainingGain > 0);
}

// Still stops at the next threshold, so gain may be left for after the level-up. The row itself is
// closed by a later AdvanceBars, which finds nothing remaining and moves on.
void ExperienceMenuSub::FinishCurrentRow()
{
    if (m_current < m_rows.size())
        FillRow(static_cast<float>(m_rows[m_current].remainingGain));
}

void ExperienceMenuSub::Draw(DrawContext& context)
{
    if (context.screenIndex != screen)
        return;
    Menu::Draw(context);
    if (!context.quadBatch)
        return;
    QuadBatch& batch = *context.quadBatch;
    // The batch is open on entry. Blending changes only between batches, so it is ended for the
    // effects, which lie over the rows, and reopened with alpha blending for whatever is drawn
    // next.
    batch.End();
    batch.Begin(kBlendPremultiplied, fpMatrix4::Identity());
    for (const ExperienceRowItem& item : m_rows)
        if (item.effect)
            item.effect->Draw(batch);
    batch.End();
    batch.Begin(kBlendAlpha, fpMatrix4::Identity());
}

} // namespace vek
