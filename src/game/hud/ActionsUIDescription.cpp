/*
 * Shows the highlighted action's name, text and details in the description panel and draws a frame
 * fitted around them. UpdateDescription picks the action, advances the fade and then lets
 * PlaceHeader, PlaceText and PlaceDetails fill the widgets in that order. With a frame present,
 * they add what they occupy to m_descriptionHeight, and the header sets m_descriptionOffset, the
 * blank space above its text. Those two sums first place the panel and later give
 * DrawDescriptionFrame its rectangle, so the update has to run before the frame is drawn.
 */
#include "engine/foundation/color/Color4.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/text/Font.h"
#include "engine/graphics/textures/Frame.h"
#include "engine/ui/menus/MenuItemDesc.h"
#include "engine/ui/widgets/Label.h"
#include "game/battle/Simulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/ActionsUI.h"
#include "game/hud/GameUIComponents.h"
#include "game/hud/MenuOptions.h"
#include "game/hud/UserInterface.h"
#include "game/mission/perks/PerkSimulator.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

constexpr float kDescriptionFade = 0.2f;
// More would only come from a column far too narrow for its names.
constexpr int kMaxWrapLines = 8;

// The line must take exactly one argument: boost::format throws by default when placeholders and
// arguments do not match.
std::string Format(const char* key, int32_t value)
{
    return (boost::format(LocalizationHandler::LineOrKey(key)) % value).str();
}

float TextHeight(Label& label)
{
    return label.GetTextBounds().height;
}

} // namespace

std::string ActionsUI::MakeWrapPadding(const Font* font, const std::string& text, float width)
{
    if (font == nullptr || !(width > 0.0f))
        return "";
    // The line count is estimated from the total width, without regard to where words break. Text
    // 250 wide in a column of 100 gives 3 lines and so two newlines. The cap applies to the lines,
    // which leaves at most seven newlines.
    const float lines = std::ceil(font->MeasureTextWidth(text) / width);
    const int count = std::min(static_cast<int>(lines), kMaxWrapLines);
    return count > 1 ? std::string(static_cast<size_t>(count - 1), '\n') : std::string();
}

// Runs the whole description for one update: a null panel ends it at once, and a fade-out still in
// progress ends it before any widget is touched.
void ActionsUI::UpdateDescription(bool show, float dt)
{
    if (m_description.panel == nullptr)
        return;
    const Actor* actor = FindCurrentActor();
    // An action is described only while the current actor belongs to the player's faction;
    // otherwise the description goes the same way as with no highlight.
    const Action* action = actor != nullptr && HasHighlight() &&
                                   std::string_view(actor->Faction.c_str()) == m_game->world.PlayerFaction
                               ? m_entries[static_cast<size_t>(m_highlighted)].action.get()
                               : nullptr;
    const bool visible = show && action != nullptr && !action->Definition->isBaseAction;
    if (show && MenuOptions().SelectActionHidesObjectives)
        m_game->userInterface.RelayoutObjectives();
    // While fading out the widgets must stay as they are, since the code below would hide them at
    // once. They are hidden when the fade reaches zero.
    if (!FadeDescription(visible, dt))
        return;

    // The placing methods add to these sums, so without the reset the frame would grow with every
    // update.
    m_descriptionOffset = m_descriptionHeight = 0.0f;
    m_description.panel->hidden = !visible;
    float bottom = 0.0f;
    if (Label* header = m_description.header) {
        header->hidden = !visible;
        bottom = header->GetRect().y + header->GetRect().height;
        if (visible)
            PlaceHeader(*action->Definition);
    }
    float textHeight = 0.0f;
    if (Label* text = m_description.text) {
        text->hidden = !visible;
        const fpRect& own = text->GetScreenRect();
        // The lower edge of the text's box, measured from the header's top if there is a header.
        // The panel is aligned to this edge further down.
        bottom = m_description.header != nullptr
                     ? own.y + own.height - m_description.header->GetScreenRect().y
                     : text->GetRect().y + text->GetRect().height;
        if (visible)
            textHeight = PlaceText(*actor, *action, m_description.header != nullptr);
    }
    // A null actor makes PlaceDetails hide its panels.
    PlaceDetails(visible ? actor : nullptr, action, textHeight);
    if (!m_frame || m_descriptionHeight <= 0.0f)
        return;
    MenuItem& panel = *m_description.panel;
    // Keeps the content's lower edge in place however tall it is. With a bottom of 140, no offset
    // and no height adjustment, content 90 high puts the panel at 50, and 50 + 90 is 140 again.
    const float y = m_heightAdjustment + bottom - m_descriptionOffset - m_descriptionHeight;
    if (panel.GetRect().y != y)
        panel.SetRect(fpRect(0.0f, y, panel.GetRect().width, panel.GetRect().height));
}

// Returns whether the caller may change the widgets. Without a frame or one of the two sprites
// there is no fade, and the panel switches on and off directly. The panel itself must not be null,
// which UpdateDescription checks beforehand.
bool ActionsUI::FadeDescription(bool visible, float dt)
{
    const Sprite* own = GetLayoutNode();
    Sprite* panel = m_description.panel->GetLayoutNode();
    if (!m_frame || own == nullptr || panel == nullptr)
        return true;
    // The fade is kept in seconds from 0 to kDescriptionFade: after 0.05 of 0.2 seconds the panel
    // has a quarter of the bar's own alpha.
    m_descriptionFade =
        visible ? std::min(m_descriptionFade + dt, kDescriptionFade) : std::max(m_descriptionFade - dt, 0.0f);
    Color4 color = panel->color;
    const float alpha = own->color.a * m_descriptionFade / kDescriptionFade;
    if (color.a != alpha) {
        color.a = alpha;
        panel->SetColor(color);
        panel->dirty = true;
    }
    // Fading out keeps the old content.
    return visible || m_descriptionFade <= 0.0f;
}

// Sets the name and books the header's share of the frame. In the three cases offset and height
// together grow by the full box height, so the text below lines up. For a box of 30 with text 20
// high, offset and height are 0 and 30 at the top, 10 and 20 at the bottom, 5 and 25 in the
// middle. Needs a header label.
void ActionsUI::PlaceHeader(const ActionDefinition& definition)
{
    Label& header = *m_description.header;
    header.SetTextId(definition.localizedNameId.str());
    if (!m_frame)
        return;
    const float height = header.GetRect().height;
    const float text = TextHeight(header);
    switch (header.GetAlignment()) {
    case kAlignNorth:
    case kAlignNorthEast:
    case kAlignNorthWest:
        m_descriptionHeight += height;
        break;
    case kAlignSouthEast:
    case kAlignSouth:
    case kAlignSouthWest:
        m_descriptionOffset += height - text;
        m_descriptionHeight += text;
        break;
    default: {
        const float margin = (height - text) * 0.5f;
        m_descriptionOffset += margin;
        m_descriptionHeight += height - margin;
    }
    }
}

// Joins the free-action line, the cooldown, the description and the feedback into one label and
// returns the measured height, which PlaceDetails uses to shift its panels. With hasHeader set the
// header label must exist.
float ActionsUI::PlaceText(const Actor& actor, const Action& action, bool hasHeader)
{
    const ActionDefinition& definition = *action.Definition;
    std::string text;
    if (definition.free)
        text += LocalizationHandler::LineOrKey("term_free_action") + "\n";
    // A cooldown of 1 has a text of its own for the singular; below 1 there is no line.
    if (definition.cooldown >= 1)
        text += (definition.cooldown == 1 ? Format("ability_cooldown_1", 1)
                                          : Format("ability_cooldown_n", definition.cooldown)) +
                "\n";
    // A description the language lacks is left out rather than shown as a missing line.
    std::string description;
    const LocalizationHandler* language = LocalizationHandler::Instance();
    if (!definition.localizedDescriptionId.empty() && language != nullptr &&
        language->TryGetLine(definition.localizedDescriptionId.c_str(), description) && !description.empty())
        text += description + "\n";
    if (!action.Feedback.empty() && actor.ActionsLeft >= 1) {
        // The text so far ends in a newline, so one more makes an empty line before the feedback.
        // Charge actions and feedback standing alone go without it.
        const std::string gap = m_chargeDamage || m_chargeHeal || text.empty() ? "" : "\n";
        text += gap + "{color 1,0,0,1}" + action.Feedback + "{color reset}" + gap;
    }
    Label& label = *m_description.text;
    // The space between the header's box and the text belongs to the framed area too.
    if (m_frame && hasHeader)
        m_descriptionHeight += label.GetScreenRect().y - (m_description.header->GetScreenRect().y +
                                                          m_description.header->GetScreenRect().height);
    label.SetText(text);
    // Measured after SetText, as the height depends on the new text.
    const float height = TextHeight(label);
    if (m_frame)
        m_descriptionHeight += height;
    return height;
}

void ActionsUI::ShowChargeDetails(const Actor& actor)
{
    const DescriptionWidgets& d = m_description;
    std::vector<int32_t> steps;
    int32_t current = 0;
    const int32_t level = PerkSimulator::GetChargeLevel(actor);
    const int32_t count = PerkSimulator::GetChargeStepCount(actor);
    const bool found = m_chargeHeal ? PerkSimulator::GetChargeHealSteps(actor, steps)
                                    : PerkSimulator::GetChargeBeamSteps(actor, steps);
    // Without steps the current value stays 0.
    if (found && !steps.empty())
        current = m_chargeHeal ? PerkSimulator::GetChargeHealAmount(actor)
                               : PerkSimulator::GetChargeBeamDamage(actor);
    if (d.detailNames != nullptr)
        d.detailNames->SetText(LocalizationHandler::LineOrKey("action_ghost_charge_ui_charges_title") + "\n" +
                               LocalizationHandler::LineOrKey(m_chargeHeal
                                                                  ? "action_ghost_charge_ui_heal_title"
                                                                  : "action_ghost_charge_ui_damage_title"));
    std::string values;
    // Raising a negative count to 0 before the cast keeps it from turning into a huge unsigned
    // number; the step list limits it from above.
    const size_t shown = std::min(static_cast<size_t>(std::max(count, 0)), steps.size());
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0)
            values += LocalizationHandler::LineOrKey("action_ghost_charge_ui_separator");
        // Marked by value: every step equal to the current one shows as current.
        values += Format(steps[i] == current ? "action_ghost_charge_ui_current_value"
                                             : "action_ghost_charge_ui_value",
                         steps[i]);
    }
    if (d.detailValues != nullptr)
        d.detailValues->SetText(Format("action_ghost_charge_ui_num", level) + "\n" + values);
    // Charges have no total, so whatever a damage breakdown left in these labels is cleared.
    if (d.totalName != nullptr)
        d.totalName->SetText("");
    if (d.totalValue != nullptr)
        d.totalValue->SetText("");
}

// Fills, moves and shows the detail and total panels, or hides them if the actor or action is null
// or there is nothing to detail. Charge details take precedence over the damage breakdown.
void ActionsUI::PlaceDetails(const Actor* actor, const Action* action, float textHeight)
{
    const DescriptionWidgets& d = m_description;
    const bool charge = m_chargeDamage || m_chargeHeal;
    const bool shown = actor != nullptr && action != nullptr &&
                       (charge || !action->Definition->displayDamageDetails.empty());
    if (shown) {
        if (charge)
            ShowChargeDetails(*actor);
        else
            ShowDamageDetails(*actor, action->Definition->displayDamageDetails.c_str());
        // Just the change since the last placement is applied: text growing from 40 to 60 moves
        // both panels down by 20. The height is recorded only while the details are shown, so
        // panels that were hidden catch up in one step.
        if (textHeight != m_detailTextHeight) {
            // The panels follow the text as it grows or shrinks.
            for (MenuItem* panel : {d.details, d.total})
                if (panel != nullptr) {
                    fpRect rect = panel->GetScreenRect();
                    rect.y += textHeight - m_detailTextHeight;
                    panel->SetScreenRect(rect);
                }
            m_detailTextHeight = textHeight;
        }
    }
    for (MenuItem* panel : {d.details, d.total})
        if (panel != nullptr)
            panel->hidden = !shown;
    if (!shown || !m_frame)
        return;
    // The total's row counts by its box rather than its text, so it takes up space even when its
    // label is empty.
    if (d.total != nullptr && d.totalName != nullptr)
        m_descriptionHeight += d.totalName->GetRect().height;
    // The columns stand side by side, so the taller one decides.
    if (d.details != nullptr && d.detailNames != nullptr && d.detailValues != nullptr)
        m_descriptionHeight += std::max(TextHeight(*d.detailNames), TextHeight(*d.detailValues));
}

// Draws the frame from the header's screen position and the sums of the last update, as wide as
// the text label. It needs both labels and a positive height.
void ActionsUI::DrawDescriptionFrame(DrawContext& context)
{
    const DescriptionWidgets& d = m_description;
    if (!IsTactics() || m_hidden || hidden || !m_frame || d.panel == nullptr || d.panel->hidden ||
        d.header == nullptr || d.text == nullptr || m_descriptionHeight <= 0.0f)
        return;
    const fpRect& header = d.header->GetScreenRect();
    m_frame->rect =
        fpRect(header.x, header.y + m_descriptionOffset, d.text->GetScreenRect().width, m_descriptionHeight);
    const Sprite* panel = d.panel->GetLayoutNode();
    Color4 white = Color4White();
    // The frame takes over the panel's alpha, so the two fade together.
    white.a = panel != nullptr ? panel->color.a : 1.0f;
    m_frame->color = Color4::ToPackedPremultiplied(white);
    m_frame->Draw(context);
}

} // namespace vek
